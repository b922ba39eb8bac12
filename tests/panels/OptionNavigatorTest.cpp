// The tool options page against the tool settings, and the navigator's
// zoom arithmetic and rectangle.

#include "panels/CNavigatorBarDlg.h"
#include "panels/CNavigatorPreview.h"
#include "panels/COptionBarDlg.h"
#include "panels/CRadioBitmapButton.h"
#include "panels/PanelMenu.h"

#include "app/ToolSettings.h"
#include "model/document/DocumentEdit.h"
#include "model/document/CPhotoDoc.h"
#include "platform/ProfileSandbox.h"
#include "tools/ToolTable.h"
#include "view/ViewTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

const QString kBrush = QStringLiteral("Tool Section\\Brush Tool\\");
const QString kRegion = QStringLiteral("Tool Section\\Region Tool\\");

class OptionPage : public testing::Test {
protected:
    void SetUp() override
    {
        page.setParent(&holder);
        page.resize(204, 128);
        holder.show();
        page.show();
        page.OnInitDialog();
    }
    // isVisibleTo asks whether the control would show if the page did, so the answer doesn't
    // depend on the window's own state.
    bool Shown(UINT id) const { return page.Control(id)->isVisibleTo(&page); }
    // setText doesn't emit editingFinished, which Qt sends when the user leaves the field or
    // presses Enter, so it is raised by hand to make the page take the value.
    void Type(UINT id, const char* text)
    {
        auto* edit = static_cast<QLineEdit*>(page.Control(id));
        edit->setText(QString::fromLatin1(text));
        Q_EMIT edit->editingFinished();
    }

    // The page is built with these settings, so they are declared first and outlive it.
    ToolSettings settings;
    QWidget holder;
    COptionBarDlg page{nullptr, settings};
};

TEST_F(OptionPage, PaintingToolsWriteOpacityAndModeIntoTheirSettings)
{
    page.ShowToolOptions(TOOL_BRUSH, 0);
    EXPECT_TRUE(Shown(COptionBarDlg::IDC_OPACITY));
    EXPECT_TRUE(page.GetModeButton().isEnabled());
    page.OnUserMessage(UM_SLIDER_CHANGED, 35, 1);
    EXPECT_EQ(settings.Get(kBrush, QStringLiteral("Opacity")), 35);
    // The hook stays in place for ShowModeMenu below. The command chosen lies two after the one
    // ticked as Normal and is stored as 102, the number the layers page uses for Multiply too.
    PanelMenuHook menu([](const PanelMenuHook::Items& items, CPoint) {
        EXPECT_TRUE(items.at(32910).checked) << "Normal, the brush's mode, is ticked";
        return UINT(32912);
    });
    page.ShowModeMenu();
    EXPECT_EQ(settings.Get(kBrush, QStringLiteral("Merge Mode")), 102);
    EXPECT_EQ(page.GetModeButton().GetMode(), QStringLiteral("Multiply"));
    // The eraser family shows the mode greyed and keeps its own opacity.
    for (int tool : {TOOL_ERASER, TOOL_BLUR, TOOL_SHARPEN, TOOL_SMUDGE, TOOL_DODGE, TOOL_BURN}) {
        page.ShowToolOptions(tool, 0);
        EXPECT_FALSE(page.GetModeButton().isEnabled()) << tool;
        EXPECT_TRUE(page.GetOpacityButton().isEnabled()) << tool;
    }
    // Back on the brush the button must show the brush's own 35, after six other tools have used
    // the same button.
    page.ShowToolOptions(TOOL_BRUSH, 0);
    EXPECT_EQ(page.GetOpacityButton().GetValue(), 35);
}

TEST_F(OptionPage, TheSameToolAndSubToolLayOutOnce)
{
    page.ShowToolOptions(TOOL_RGN, SUBTOOL_ELLIPSE);
    // A baseline, since the first call may have laid the page out already. A change of sub tool
    // alone is enough to force a new layout.
    const int layouts = page.GetLayoutCount();
    page.ShowToolOptions(TOOL_RGN, SUBTOOL_ELLIPSE);
    EXPECT_EQ(page.GetLayoutCount(), layouts);
    page.ShowToolOptions(TOOL_RGN, SUBTOOL_RECTANGLE);
    EXPECT_EQ(page.GetLayoutCount(), layouts + 1);
}

TEST_F(OptionPage, SelectionFeatherIsClampedAndKeptPerShape)
{
    page.ShowToolOptions(TOOL_RGN, SUBTOOL_RECTANGLE);
    EXPECT_TRUE(Shown(COptionBarDlg::IDC_FEATHER));
    EXPECT_FALSE(page.Control(COptionBarDlg::IDC_ANTIALIAS)->isEnabled());
    // 300 is cut to 250, and the field itself is rewritten along with the setting.
    Type(COptionBarDlg::IDC_FEATHER, "300");
    EXPECT_EQ(static_cast<QLineEdit*>(page.Control(COptionBarDlg::IDC_FEATHER))->text(), QStringLiteral("250"));
    EXPECT_EQ(settings.Get(kRegion, QStringLiteral("Rectagle Feather Value")), 250);
    page.ShowToolOptions(TOOL_RGN, SUBTOOL_LASSO);
    EXPECT_TRUE(page.Control(COptionBarDlg::IDC_ANTIALIAS)->isEnabled());
    // The click turns the box off for the lasso, under the Free key; the ellipse keeps its 1.
    static_cast<QCheckBox*>(page.Control(COptionBarDlg::IDC_ANTIALIAS))->click();
    EXPECT_EQ(settings.Get(kRegion, QStringLiteral("Free Anti-Aliasing")), 0);
    EXPECT_EQ(settings.Get(kRegion, QStringLiteral("Ellipse Anti-Aliasing")), 1);
}

TEST_F(OptionPage, TheWandAndTheBucketKeepTheirOwnTolerance)
{
    page.ShowToolOptions(TOOL_MAGIC, 0);
    // The wand's tolerance stops at 0. The bucket then shows 32, so the same field is filled from
    // another section.
    Type(COptionBarDlg::IDC_TOLERANCE, "-4");
    EXPECT_EQ(settings.Get(QStringLiteral("Tool Section\\Magic Tool\\"), QStringLiteral("Value")), 0);
    page.ShowToolOptions(TOOL_BUCKET, 0);
    EXPECT_EQ(static_cast<QLineEdit*>(page.Control(COptionBarDlg::IDC_TOLERANCE))->text(), QStringLiteral("32"));
    static_cast<QCheckBox*>(page.Control(COptionBarDlg::IDC_ALL_LAYERS))->click();
    EXPECT_EQ(settings.Get(QStringLiteral("Tool Section\\Pour Tool\\"), QStringLiteral("All Layers")), 1);
}

TEST_F(OptionPage, TheTypeToolsTwoButtonsChooseItsTypeInTheSettings)
{
    const QString section = QStringLiteral("Tool Section\\Type Tool\\");
    // Set before the options are shown, because the page takes the buttons' state from it; 1 means
    // the region button is down.
    settings.Set(section, QStringLiteral("Type Tool Type"), 1);
    page.ShowToolOptions(TOOL_TYPE, 0);
    EXPECT_FALSE(Shown(COptionBarDlg::IDC_UNAVAILABLE));
    auto& normal = static_cast<CRadioBitmapButton&>(*page.Control(COptionBarDlg::IDC_TYPE_NORMAL));
    auto& region = static_cast<CRadioBitmapButton&>(*page.Control(COptionBarDlg::IDC_TYPE_REGION));
    ASSERT_TRUE(Shown(COptionBarDlg::IDC_TYPE_NORMAL));
    EXPECT_FALSE(normal.IsDown());
    EXPECT_TRUE(region.IsDown());
    QTest::mouseClick(&normal, Qt::LeftButton);
    EXPECT_EQ(settings.Get(section, QStringLiteral("Type Tool Type")), 0);
    EXPECT_TRUE(normal.IsDown());
    EXPECT_FALSE(region.IsDown());
}

TEST_F(OptionPage, MeasurementsShowWithTheirUnitAndConvert)
{
    CPhotoDoc doc;
    {
        DocumentEdit edit(doc);
        edit.SetResolution(100);
        // Works on a copy that has to be handed back through SetMeasurement; -1 means no
        // measurement and shows as two dashes.
        CPhotoDoc::Measurement m = doc.GetMeasurement();
        m.values[0] = 200;  // pixels
        m.values[1] = -1.0;
        m.values[2] = 45;
        edit.SetMeasurement(m);
    }
    page.ShowToolOptions(TOOL_RULER, 0);
    page.ShowRulerValues(&doc, 3);
    auto text = [&](UINT id) { return static_cast<QLabel*>(page.Control(id))->text(); };
    EXPECT_EQ(text(COptionBarDlg::IDC_LENGTH1), QStringLiteral("200.00"));
    EXPECT_EQ(text(COptionBarDlg::IDC_UNIT1), QStringLiteral("pixel"));
    EXPECT_EQ(text(COptionBarDlg::IDC_LENGTH2), QStringLiteral("--"));
    EXPECT_EQ(text(COptionBarDlg::IDC_ANGLE), QStringLiteral("45.00"));
    page.ShowRulerValues(&doc, 2);
    EXPECT_EQ(text(COptionBarDlg::IDC_UNIT1), QString());
    // Pixels to inches and on to points; "no measurement" stays as it is.
    COptionBarDlg::ConvertRulerUnit(&doc, 3, 1);
    // At 100 pixels per inch, 200 / 100 = 2 inches; then 2 * 72 = 144 points; then 144 / 72 * 2.54
    // = 5.08 centimetres. The arguments are the old unit and the new: 3 pixels, 1 inches, 2
    // points, 0 centimetres.
    EXPECT_DOUBLE_EQ(doc.GetMeasurement().values[0], 2.0);
    COptionBarDlg::ConvertRulerUnit(&doc, 1, 2);
    EXPECT_DOUBLE_EQ(doc.GetMeasurement().values[0], 144.0);
    COptionBarDlg::ConvertRulerUnit(&doc, 2, 0);
    EXPECT_NEAR(doc.GetMeasurement().values[0], 5.08, 1e-9);
    // Were the marker scaled as well, it would no longer read as no measurement; the angle has no
    // length unit to convert.
    EXPECT_EQ(doc.GetMeasurement().values[1], -1.0);
    EXPECT_EQ(doc.GetMeasurement().values[2], 45);
}

TEST(NavigatorZoom, SliderTextAndZoomAgree)
{
    int pos = -1;
    EXPECT_DOUBLE_EQ(CNavigatorBarDlg::ZoomFromText(QStringLiteral("50"), &pos), 50.0);
    EXPECT_EQ(pos, 54);
    // 5 is below the smallest zoom and is raised to 12.5, position 0.
    EXPECT_DOUBLE_EQ(CNavigatorBarDlg::ZoomFromText(QStringLiteral("5"), &pos), 12.5);
    EXPECT_EQ(pos, 0);
    EXPECT_DOUBLE_EQ(CNavigatorBarDlg::ZoomFromText(QString(), &pos), 100.0);
    EXPECT_EQ(pos, 127);
    EXPECT_DOUBLE_EQ(CNavigatorBarDlg::ZoomFromSlider(191), 855.0);
    // 100 percent sits at 127, so the lower half of the slider covers 12.5 to 100 and the upper
    // half 100 to 1600.
    EXPECT_DOUBLE_EQ(CNavigatorBarDlg::ZoomFromSlider(0), 12.5);
    EXPECT_DOUBLE_EQ(CNavigatorBarDlg::ZoomFromSlider(255), 1600.0);
    EXPECT_EQ(CNavigatorBarDlg::SliderFromZoom(200), 142);
    EXPECT_EQ(CNavigatorBarDlg::SliderFromZoom(100), 127);
    EXPECT_EQ(CNavigatorBarDlg::SliderFromZoom(12.5), 0);
    EXPECT_EQ(CNavigatorBarDlg::ZoomText(855), QStringLiteral("855.0 %"));
}

// The red rectangle over a 400 x 300 document seen through a 200 x 150 view.
TEST(NavigatorPreview, TheRectangleFollowsTheZoom)
{
    struct Case {
        double zoom;
        // True when the whole image fits the view. At 0.125 the 400 x 300 image is 50 x 37.5
        // pixels; at 1.0 the 200 x 150 view holds at most half of each side.
        bool whole;
    } cases[] = {{0.125, true}, {1.0, false}, {16.0, false}};
    viewtest::ViewWindow window(400, 300, 200, 150);
    window.Init();
    QWidget holder;
    CNavigatorPreview preview;
    preview.setParent(&holder);
    preview.resize(195, 99);
    holder.show();
    int lastWidth = 1 << 30;
    // Each width is compared with the one before, so the cases have to stay in order of rising
    // zoom.
    for (const Case& c : cases) {
        window.view->SetZoomAt(c.zoom, 0, 0);
        preview.SetView(window.view);
        const CNavigatorPreview::Layout& layout = preview.GetLayout();
        CRect framed = layout.thumbnail;
        // The rectangle is expected one pixel inside the thumbnail's left and top edges, with
        // right and bottom unchanged.
        framed.left += 1, framed.top += 1;
        if (c.whole) {
            EXPECT_EQ(layout.viewRect, framed) << c.zoom;
        } else {
            EXPECT_LT(layout.viewRect.Width(), lastWidth) << c.zoom;
            EXPECT_TRUE(CRect(layout.viewRect & layout.thumbnail) == layout.viewRect) << c.zoom;
            // The top-left corner of the image is in view.
            EXPECT_EQ(layout.viewRect.TopLeft(), framed.TopLeft()) << c.zoom;
        }
        lastWidth = layout.viewRect.Width();
    }
    // At 16x a drag to the bottom-right corner scrolls the view to the image's corner.
    preview.OnLButtonDown(MK_LBUTTON, preview.GetLayout().thumbnail.BottomRight());
    // The release carries the point 0, 0, yet the corner must stay in view: the press decides the
    // position.
    preview.OnLButtonUp(0, CPoint());
    const CRect visible = window.view->GetVisibleImageRect();
    EXPECT_GE(visible.right, 399);
    EXPECT_GE(visible.bottom, 299);
}

} // namespace
