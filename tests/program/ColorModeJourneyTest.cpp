// A picture made with fills and deletes, then reduced to 16 colours through
// the dither dialog, its palette recoloured and turned grey, all of it
// undone and redone, saved and reopened.

#include "ProgramDriver.h"

#include "imageops/CDitherDlg.h"
#include "imageops/CFillDlg.h"
#include "imageops/CPaletteEditDlg.h"
#include "imageops/CPaletteTableButton.h"
#include "model/dialogs/DialogItems.h"
#include "model/document/CPhotoDoc.h"
#include "model/layers/CLayer.h"
#include "panels/CColorPickerDlg.h"
#include "panels/ColorPickerModes.h"
#include "tools/ToolTable.h"

#include <QComboBox>
#include <QTest>

namespace journey {
namespace {

constexpr UINT kSelectNone = 32793;
constexpr UINT kFill = 32936;
constexpr UINT kSixteenColours = 32958;
constexpr UINT kGreyMode = 32959;
constexpr UINT kEditPalette = 32976;

class ColorModeJourney : public ProgramDriver {
protected:
    // Takes canvas coordinates and moves them into the current layer by subtracting its origin. A
    // pixel is three bytes stored blue, green, red, hence p[2] for red: in a layer at (0, 0),
    // Pixel(50, 40) reads row 40 from byte 150. The point must lie inside the layer.
    COLORREF Pixel(int x, int y) const
    {
        const CLayer* l = Doc().GetCurrentLayer();
        const BYTE* p = l->GetImage()->Row(y - l->GetY()) + 3 * (x - l->GetX());
        return RGB(p[2], p[1], p[0]);
    }
};

TEST_F(ColorModeJourney, APictureIsFilledReducedRecolouredTurnedGreyUndoneAndReopened)
{
    ASSERT_TRUE(NewImage(200, 150));
    // Kept for the undo check: taking back each step must lead to exactly this state.
    const DocumentState start = StateOf(Doc());
    {
        SCOPED_TRACE("a selection filled with black from Edit > Fill");
        ToolKey(Qt::Key_M);
        Drag({{20, 20}, {80, 60}});
        ASSERT_TRUE(Choose(kFill, [](QDialog* dialog) {
            GetDlgItem<QComboBox>(dialog, imageops::CFillDlg::IDC_SOURCE)->setCurrentIndex(imageops::CFillDlg::kBlack);
            return int(IDOK);
        }));
        Settle();
        // (50, 40) lies inside the dragged 20..80 by 20..60 rectangle and (100, 40) to the right
        // of it.
        EXPECT_EQ(Pixel(50, 40), RGB(0, 0, 0));
        EXPECT_EQ(Pixel(100, 40), RGB(255, 255, 255));
    }
    {
        SCOPED_TRACE("part of it deleted with the Delete key");
        // From outside the filled part, so the drag makes a new selection.
        ToolKey(Qt::Key_M);
        Drag({{120, 50}, {60, 30}});
        // The drag ran left and upwards, yet the rectangle must come out with left below right and
        // top below bottom.
        ASSERT_EQ(Doc().GetSelectionRect(), CRect(60, 30, 120, 50));
        Key(Qt::Key_Delete);
        Settle();
        // (70, 40) is where the filled part and the new selection overlap, so it was black before;
        // (30, 30) is filled but left of the selection, so it must stay black.
        EXPECT_EQ(Pixel(70, 40), RGB(255, 255, 255)) << "the white background takes white";
        EXPECT_EQ(Pixel(30, 30), RGB(0, 0, 0));
        ASSERT_TRUE(Choose(kSelectNone));
    }
    {
        SCOPED_TRACE("16 colours through the dither dialog");
        EXPECT_FALSE(MenuItem(kEditPalette)->isEnabled()) << "no palette to edit in RGB";
        ASSERT_TRUE(Choose(kSixteenColours, [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("16色"));
            GetDlgItem<QComboBox>(dialog, imageops::CDitherDlg::IDC_DITHER)->setCurrentIndex(2);
            return int(IDOK);
        }));
        Settle();
        // Mode 3 is the 16-colour mode; the grey step below expects 2.
        EXPECT_EQ(Doc().GetColorMode(), 3);
        EXPECT_TRUE(MenuItem(kSixteenColours)->isChecked());
        EXPECT_EQ(Doc().GetLayerCount(), 1);
        EXPECT_EQ(Pixel(30, 30), RGB(0, 0, 0)) << "black is in the fixed sixteen";
    }
    {
        SCOPED_TRACE("black recoloured red in the palette edit");
        ASSERT_TRUE(Choose(kEditPalette, [](QDialog* dialog) {
            // This function answers two dialogs. The palette editor comes first, and the double
            // click on its table opens the colour picker, which brings a second call while the
            // first is still running.
            if (auto* picker = dynamic_cast<CColorPickerDlg*>(dialog)) {
                picker->TakeValues(CompletePickerValues({0, 0, 0, 255, 0, 0}, true));
                return int(IDOK);
            }
            auto* edit = dynamic_cast<imageops::CPaletteEditDlg*>(dialog);
            EXPECT_TRUE(edit);
            if (edit)
                QTest::mouseDClick(edit->GetTable(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
            return int(IDOK);
        }));
        Settle();
        EXPECT_EQ(Pixel(30, 30), RGB(255, 0, 0));
        // RGBQUAD holds blue, green, red in that order, so this is pure red. The double click at
        // (12, 12) therefore has to land on entry 0.
        EXPECT_EQ(Doc().GetPalette()[0], (RGBQUAD{0, 0, 255, 0}));
    }
    {
        SCOPED_TRACE("grey");
        ASSERT_TRUE(Choose(kGreyMode));
        Settle();
        EXPECT_EQ(Doc().GetColorMode(), 2);
        // Red's weight in the usual luma formula gives 0.299 * 255 = 76.2, so pure red becomes
        // grey 76.
        EXPECT_EQ(Pixel(30, 30), RGB(76, 76, 76));
    }
    const DocumentState grey = StateOf(Doc());
    {
        SCOPED_TRACE("undo to the start and redo to the end");
        const int undone = UndoAll();
        // The two selections, the fill, the delete, the deselection, the 16 colours, the palette
        // edit and the grey mode make eight steps.
        EXPECT_EQ(undone, 8);
        EXPECT_EQ(StateOf(Doc()), start);
        EXPECT_EQ(RedoAll(), undone);
        EXPECT_EQ(StateOf(Doc()), grey);
    }
    {
        SCOPED_TRACE("saved, closed and reopened");
        const QString native = Path("modes.kpt");
        ASSERT_TRUE(Choose(ID_FILE_SAVE_AS, ChooseFile(native)));
        ASSERT_TRUE(Choose(ID_FILE_CLOSE));
        ASSERT_TRUE(Choose(ID_FILE_OPEN, ChooseFile(native)));
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(StateOf(Doc()), grey);
    }
    // No message box may have come up on the way; the text of the last one is printed if it did.
    EXPECT_EQ(boxes.Count(), 0u) << qPrintable(boxes.Last().text);
}

} // namespace
} // namespace journey
