// A user's first picture, from File > New to the exported files: painting
// tools, a gradient, selections with levels and brightness on them, layer
// properties from the layers panel, a text and a 3-D text layer, all of it
// undone and redone, saved, reopened and exported.

#include "ProgramDriver.h"

#include "app/CNewImageDlg.h"
#include "app/PhotoShellDocument.h"
#include "model/dialogs/CTiffOptionDlg.h"
#include "model/dialogs/DialogItems.h"
#include "model/document/CPhotoDoc.h"
#include "imageops/CHueSatDlg.h"
#include "imageops/CLevelsDlg.h"
#include "model/layers/C3DTextLayer.h"
#include "model/layers/CTextLayer.h"
#include "text/CRichEditCtrl20.h"
#include "text/CTextInputDlg.h"
#include "text/gl3d/C3DTextDlg.h"
#include "text/gl3d/CText3D.h"
#include "model/layers/CLayer.h"
#include "panels/CLayerBarDlg.h"
#include "panels/PanelMenu.h"
#include "platform/CommandIds.h"
#include "tools/ToolTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>

namespace journey {
namespace {

constexpr UINT kSelectNone = 32793;
constexpr UINT kLevels = 32980;
constexpr UINT kHueSaturation = 32817;

class PaintingJourney : public ProgramDriver {
protected:
    // A layer's colour and coverage at a canvas point (a transparent layer
    // keeps only the rectangle it covers); coverage 0 outside the layer.
    COLORREF LayerPixel(int layer, int x, int y) const
    {
        const CLayer* l = Doc().GetUserLayerAt(layer);
        // PtInRect leaves out the right and bottom edges, so the row and column below stay inside
        // the image. The black returned outside looks the same as black paint; only the coverage
        // tells them apart.
        if (!l->GetRect().PtInRect(CPoint(x, y)))
            return RGB(0, 0, 0);
        const BYTE* p = l->GetImage()->Row(y - l->GetY()) + 3 * (x - l->GetX());
        return RGB(p[2], p[1], p[0]);
    }
    int LayerCoverage(int layer, int x, int y) const
    {
        const CLayer* l = Doc().GetUserLayerAt(layer);
        if (!l->GetRect().PtInRect(CPoint(x, y)))
            return 0;
        // The mask has one byte a pixel, against three in the image. In a layer at (100, 420), the
        // canvas point (104, 424) is row 4, column 4.
        return l->GetMask()->Row(y - l->GetY())[x - l->GetX()];
    }
    CLayerBarDlg& LayersPage() { return *Find<CLayerBarDlg>(); }
};

// One picture goes through all the blocks, each relying on the paint, selection or layers left by
// those before it. Adding or removing an edit also changes the number of undo steps expected near
// the end.
TEST_F(PaintingJourney, ANewPictureIsPaintedUndoneRedoneSavedReopenedAndExported)
{
    // A transparent 800 x 600 picture, so the exports carry alpha.
    ASSERT_TRUE(Choose(ID_FILE_NEW, [](QDialog* dialog) {
        TypeInto(dialog, CNewImageDlg::IDC_WIDTH, "800");
        TypeInto(dialog, CNewImageDlg::IDC_HEIGHT, "600");
        GetDlgItem<QRadioButton>(dialog, CNewImageDlg::IDC_TRANSPARENT)->click();
        return int(IDOK);
    }));
    ASSERT_NE(View(), nullptr) << "File > New opened no window";
    ASSERT_EQ(Doc().GetWidth(), 800);
    const DocumentState start = StateOf(Doc());
    // Declared out here because the 3-D text block fills it and both the redo and the reopening
    // are compared with it.
    DocumentState painted;

    {
        SCOPED_TRACE("brush");
        ToolKey(Qt::Key_B);
        ASSERT_EQ(Frame().GetCurrentToolIndex(), TOOL_BRUSH);
        Drag({{50, 50}, {400, 50}});
        // (200, 50) is in the middle of the stroke, where the brush must cover fully.
        EXPECT_EQ(LayerCoverage(0, 200, 50), 255) << "the brush left no paint";
        EXPECT_EQ(LayerPixel(0, 200, 50), RGB(0, 0, 0));
    }
    {
        SCOPED_TRACE("airbrush");
        ToolKey(Qt::Key_A);
        ASSERT_EQ(Frame().GetCurrentToolIndex(), TOOL_AIRBRUSH);
        Drag({{50, 120}, {400, 120}});
        // Any coverage will do here, while the brush had to reach the full 255.
        EXPECT_GT(LayerCoverage(0, 200, 120), 0) << "the airbrush left no paint";
    }
    {
        SCOPED_TRACE("eraser");
        ToolKey(Qt::Key_E);
        ASSERT_EQ(Frame().GetCurrentToolIndex(), TOOL_ERASER);
        // Runs down across both strokes at column 200. The brush stroke must be gone at (200, 50)
        // and still whole at (300, 50), 100 pixels aside.
        Drag({{200, 20}, {200, 150}});
        EXPECT_EQ(LayerCoverage(0, 200, 50), 0) << "the eraser left the brush's paint";
        EXPECT_EQ(LayerCoverage(0, 300, 50), 255) << "the eraser took paint off its path";
    }
    {
        SCOPED_TRACE("gradient");
        // Chosen from the tool palette's flyout, which ends in the frame's choice.
        Frame().SetCurrentTool(TOOL_GRADATION);
        // Dragged across the full width, so the colour changes from left to right. The checks at
        // row 580 are 80 rows below the drag, which shows that the gradient fills the layer and
        // not just the line.
        Drag({{0, 500}, {799, 500}});
        EXPECT_EQ(LayerCoverage(0, 10, 580), 255) << "the gradient did not cover the layer";
        EXPECT_NE(LayerPixel(0, 10, 580), LayerPixel(0, 790, 580)) << "the gradient has one colour";
    }
    {
        SCOPED_TRACE("rectangle selection");
        ToolKey(Qt::Key_M);
        ASSERT_EQ(Frame().GetCurrentToolIndex(), TOOL_RGN);
        Drag({{100, 200}, {300, 350}});
        ASSERT_TRUE(Doc().HasSelection());
        EXPECT_EQ(Doc().GetSelectionRect(), CRect(100, 200, 300, 350));
    }
    {
        SCOPED_TRACE("lasso added with Shift");
        ToolKey(Qt::Key_L);
        ASSERT_EQ(Frame().GetCurrentToolIndex(), TOOL_RGN);
        Drag({{400, 200}, {500, 200}, {500, 300}, {400, 300}}, Qt::ShiftModifier);
        // The bounds of 100..300 by 200..350 joined with 400..500 by 200..300. Columns 300 to 400
        // lie within these bounds but are not selected.
        EXPECT_EQ(Doc().GetSelectionRect(), CRect(100, 200, 500, 350)) << "the lasso was not added";
    }
    {
        SCOPED_TRACE("levels on the selection");
        // (150, 250) is in the rectangle and (350, 250) in the gap between the two parts. The gap
        // is inside the selection's bounds, so a change that went by the bounds alone would show
        // up there.
        const COLORREF inside = LayerPixel(0, 150, 250), outside = LayerPixel(0, 350, 250);
        ASSERT_TRUE(Choose(kLevels, [](QDialog* dialog) {
            // Output black 255 and white 0, applied: the selected colours turn over.
            TypeInto(dialog, imageops::CLevelsDlg::IDC_OUTPUT_BLACK, "255");
            TypeInto(dialog, imageops::CLevelsDlg::IDC_OUTPUT_WHITE, "0");
            // Applied with the button and then closed with OK; the undo count below has room for
            // only one step from the two.
            GetDlgItem<QPushButton>(dialog, imageops::CLevelsDlg::IDC_APPLY)->click();
            return int(IDOK);
        }));
        const COLORREF turned = LayerPixel(0, 150, 250);
        // With the output ends swapped each channel v becomes 255 - v, so 40 turns into 215.
        EXPECT_EQ(turned, RGB(255 - GetRValue(inside), 255 - GetGValue(inside), 255 - GetBValue(inside)));
        EXPECT_EQ(LayerPixel(0, 350, 250), outside) << "levels reached outside the selection";
    }
    {
        SCOPED_TRACE("hue, saturation and brightness on the selection");
        // The gradient is grey: only the brightness shows.
        const COLORREF inside = LayerPixel(0, 450, 250), outside = LayerPixel(0, 350, 250);
        ASSERT_TRUE(Choose(kHueSaturation, [](QDialog* dialog) {
            TypeInto(dialog, imageops::CHueSatDlg::IDC_BRIGHTNESS, "50");
            return int(IDOK);
        }));
        const COLORREF lighter = LayerPixel(0, 450, 250);
        EXPECT_GT(GetGValue(lighter), GetGValue(inside)) << "brightness +50 left the lasso as it was";
        // Red and green must still be equal: brightness may not tint a grey.
        EXPECT_EQ(GetRValue(lighter), GetGValue(lighter));
        EXPECT_EQ(LayerPixel(0, 350, 250), outside);
        // Dropping the selection is a step of its own in the undo count.
        ASSERT_TRUE(Choose(kSelectNone));
        EXPECT_FALSE(Doc().HasSelection());
    }
    {
        SCOPED_TRACE("a layer from the layers panel with its opacity and blend mode");
        CLayerBarDlg& page = LayersPage();
        // Checked first because the clicks below must reach this picture's layers.
        ASSERT_EQ(page.GetView(), View()) << "the layers page does not follow the window";
        QTest::mouseClick(&page.GetButton(CLayerBarDlg::IDC_NEW), Qt::LeftButton);
        Settle();
        ASSERT_EQ(Doc().GetLayerCount(), 2);
        ToolKey(Qt::Key_B);
        // Paints on the layer just made. The points compared after the export stay clear of this
        // stroke.
        Drag({{600, 100}, {700, 400}});
        QLineEdit* opacity = page.GetOpacityButton().GetEdit();
        opacity->setFocus();
        // Selected so that the typed 40 replaces the old number instead of joining it; Return then
        // commits it.
        opacity->selectAll();
        QTest::keyClicks(opacity, QStringLiteral("40"));
        QTest::keyClick(opacity, Qt::Key_Return);
        Settle();
        EXPECT_EQ(Doc().GetCurrentLayer()->GetOpacity(), 40);
        {
            // Answers the mode button's menu with a command ID, so no menu waits for the user. It
            // has to be there before the click and goes away at the end of the block.
            PanelMenuHook multiply([](const PanelMenuHook::Items&, CPoint) { return UINT(32837); });
            QTest::mouseClick(&page.GetModeButton(), Qt::LeftButton);
        }
        Settle();
        // 102 is the blend mode that command 32837 sets.
        EXPECT_EQ(Doc().GetCurrentLayer()->GetBlendMode(), 102);
    }
    {
        SCOPED_TRACE("a text layer");
        const int layers = Doc().GetLayerCount();
        ToolKey(Qt::Key_T);
        ASSERT_EQ(Frame().GetCurrentToolIndex(), TOOL_TYPE);
        {
            // Set up before the click, because the dialog opens and is answered while the click is
            // still being handled.
            ModalDialogHook dialog([](QDialog* shown) {
                auto* input = dynamic_cast<CTextInputDlg*>(shown);
                // EXPECT with an if, since ASSERT returns without a value and this lambda has to
                // return an int.
                EXPECT_NE(input, nullptr) << "the click opened no text dialog";
                if (input)
                    input->Edit().insertPlainText(QStringLiteral("絵の題 Title"));
                return int(IDOK);
            });
            Click({560, 40});
        }
        ASSERT_EQ(Doc().GetLayerCount(), layers + 1) << "the text made no layer";
        const auto* text = dynamic_cast<const CTextLayer*>(Doc().GetCurrentLayer());
        ASSERT_NE(text, nullptr);
        // The layer starts at the clicked point and takes its name from the typed text.
        EXPECT_EQ(text->GetRect().TopLeft(), CPoint(560, 40));
        EXPECT_EQ(text->GetName(), QStringLiteral("絵の題 Title"));
    }
    {
        SCOPED_TRACE("a 3-D text layer");
        const int layers = Doc().GetLayerCount();
        Frame().SetCurrentTool(TOOL_3DTEXT);
        {
            ModalDialogHook dialog([](QDialog* shown) {
                auto* text = dynamic_cast<C3DTextDlg*>(shown);
                EXPECT_NE(text, nullptr) << "the box opened no 3-D text dialog";
                if (text)
                    text->Model().SetText(QStringLiteral("MerPhoto"));
                return int(IDOK);
            });
            // Unlike the plain text tool this one takes a box, and the layer must get exactly its
            // rectangle.
            Drag({{100, 420}, {500, 560}});
        }
        ASSERT_EQ(Doc().GetLayerCount(), layers + 1) << "the 3-D text box made no layer";
        const auto* text = dynamic_cast<const C3DTextLayer*>(Doc().GetCurrentLayer());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetRect(), CRect(100, 420, 500, 560));
        // Counts covered points on a grid with a step of 4: 35 rows of 100 points, 3500 in all.
        // More than 50 have to be covered, which shows that letters were drawn without fixing
        // their shape. The new layer is the topmost, hence the last index.
        int drawn = 0;
        for (int y = 420; y < 560; y += 4)
            for (int x = 100; x < 500; x += 4)
                drawn += LayerCoverage(Doc().GetLayerCount() - 1, x, y) > 0;
        EXPECT_GT(drawn, 50) << "the 3-D text drew nothing";
        // Taken after the last edit, so it holds all layers with their opacity, blend mode and
        // text.
        painted = StateOf(Doc());
    }
    {
        SCOPED_TRACE("undo to the start and redo to the end");
        const int undone = UndoAll();
        // Fifteen steps: brush, airbrush, eraser, gradient, two selections, levels, brightness,
        // deselection, new layer, its stroke, opacity, blend mode, text and 3-D text.
        EXPECT_EQ(undone, 15);
        EXPECT_EQ(StateOf(Doc()), start);
        // Redone fully before the save, since the file has to hold the finished picture.
        EXPECT_EQ(RedoAll(), undone);
        EXPECT_EQ(StateOf(Doc()), painted);
    }
    {
        SCOPED_TRACE("saved, closed and reopened");
        const QString native = Path("journey.kpt");
        ASSERT_TRUE(Choose(ID_FILE_SAVE_AS, ChooseFile(native)));
        // Saving must clear the modified mark, so that closing next has nothing to ask about.
        EXPECT_FALSE(Doc().IsModified());
        ASSERT_TRUE(Choose(ID_FILE_CLOSE));
        // No view may be left, so the one found after opening belongs to the file just read.
        EXPECT_EQ(View(), nullptr);
        ASSERT_TRUE(Choose(ID_FILE_OPEN, ChooseFile(native)));
        ASSERT_NE(View(), nullptr) << "the saved picture did not open";
        EXPECT_EQ(StateOf(Doc()), painted);
    }
    {
        SCOPED_TRACE("exported");
        for (const char* name : {"journey.png", "journey.jpg"}) {
            SCOPED_TRACE(name);
            const QString path = Path(name);
            ASSERT_TRUE(Choose(PhotoShellDocument::ID_FILE_SAVE_COPY, ChooseFile(path)));
            const QImage exported(path);
            ASSERT_FALSE(exported.isNull()) << "nothing readable was written";
            EXPECT_EQ(exported.size(), QSize(800, 600));
            // Away from the upper layer the picture is the gradient's layer.
            const int tolerance = QByteArray(name).endsWith(".png") ? 0 : 8;
            // PNG keeps each pixel, so its tolerance is 0; JPEG is lossy and may be off by 8 in a
            // channel. The points avoid the stroke between (600, 100) and (700, 400), the text
            // starting at (560, 40) and the 3-D text's box, so the bottom layer alone gives the
            // expected colour.
            for (CPoint p : {CPoint(20, 300), CPoint(350, 250), CPoint(780, 590)}) {
                const COLORREF want = LayerPixel(0, p.x, p.y);
                const QRgb got = exported.pixel(p.x, p.y);
                EXPECT_LE(std::abs(qRed(got) - int(GetRValue(want))), tolerance) << p.x << "," << p.y;
                EXPECT_LE(std::abs(qGreen(got) - int(GetGValue(want))), tolerance) << p.x << "," << p.y;
                EXPECT_LE(std::abs(qBlue(got) - int(GetBValue(want))), tolerance) << p.x << "," << p.y;
            }
        }
        // TIFF at 32 bits with the alpha taken from the (empty) mask channel.
        const QString tiff = Path("journey.tif");
        // One function answers two dialogs in turn, told apart by type: first the file dialog,
        // which gets the name, then the TIFF options.
        ASSERT_TRUE(Choose(PhotoShellDocument::ID_FILE_SAVE_COPY, [tiff](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                files->selectFile(tiff);
                return int(IDOK);
            }
            // The depth comes first, because the alpha box is expected to be enabled once 32 bits
            // are chosen.
            GetDlgItem<QRadioButton>(dialog, CTiffOptionDlg::IDC_DEPTH_32)->click();
            QCheckBox* alpha = GetDlgItem<QCheckBox>(dialog, CTiffOptionDlg::IDC_SAVE_ALPHA);
            EXPECT_TRUE(alpha->isEnabled()) << "no alpha at 32 bits";
            alpha->setChecked(true);
            return int(IDOK);
        }));
        const QImage exported(tiff);
        ASSERT_FALSE(exported.isNull()) << "no readable TIFF was written";
        EXPECT_TRUE(exported.hasAlphaChannel());
        // The gradient covers this point, so it must be fully opaque; the check before only shows
        // that the file has an alpha channel.
        EXPECT_EQ(qAlpha(exported.pixel(350, 250)), 255);
    }
    // The whole journey, exports included, must have passed without a message box.
    EXPECT_EQ(boxes.Count(), 0u) << qPrintable(boxes.Last().text);
}

} // namespace
} // namespace journey
