/*
 * Checks the swatch grid first as plain arithmetic on indexes and points, then as a live widget
 * driven by mouse and scroll events. The fixture connects the grid to a scroll bar, a pair of tool
 * colours and a Page that records the messages sent to it. Clicks change the tool colours or add
 * to the palette, while drags are reported to the Page. A test that edits Palette() directly calls
 * PaletteChanged() before it uses the grid again.
 */
#include "panels/CPaletteGrid.h"
#include "panels/PaletteGridLayout.h"
#include "panels/ToolColors.h"
#include "platform/ProfileSandbox.h"
#include "platform/UserMessages.h"
#include "platform/widgets/ModalDialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace palettegrid;

// Converts to CPoint so that whole outlines can be compared with a literal list.
std::vector<CPoint> Points(const std::vector<POINT>& points)
{
    return std::vector<CPoint>(points.begin(), points.end());
}

TEST(PaletteGridLayout, SixteenColoursFillARowAndTheSeventeenthStartsAnother)
{
    // Sixteen columns of 11 pixels make the width of 176. A seventeenth colour adds a step: the
    // second row is occupied only as far as x = 11.
    EXPECT_EQ(Points(OccupiedOutline(16, 0)), (std::vector<CPoint>{{0, 0}, {0, 11}, {176, 11}, {176, 0}}));
    EXPECT_EQ(Points(OccupiedOutline(17, 0)),
              (std::vector<CPoint>{{0, 0}, {0, 23}, {11, 23}, {11, 11}, {176, 11}, {176, 0}}));
    // Without colours the outline keeps its four points and full width but has no height.
    EXPECT_EQ(Points(OccupiedOutline(0, 0)), (std::vector<CPoint>{{0, 0}, {0, 0}, {176, 0}, {176, 0}}));
    EXPECT_EQ(Rows(16), 1);
    EXPECT_EQ(Rows(17), 2);
    // Index 17 is row 1, column 1. Cells start every 11 pixels but are 12 wide, so neighbours
    // share a border line. With first row 1 the same cell moves up by 11.
    EXPECT_EQ(CellRect(17, 0), CRect(11, 11, 23, 23));
    EXPECT_EQ(CellRect(17, 1), CRect(11, 0, 23, 12));
    EXPECT_EQ(IndexAt({0, 0}, 0), 0);
    // 12 / 11 is 1 both ways, so the point is in row 1, column 1: 16 + 1 = 17. Two rows scrolled
    // away add 32, which gives 49.
    EXPECT_EQ(IndexAt({12, 12}, 0), 17);
    EXPECT_EQ(IndexAt({12, 12}, 2), 49);
}

class Page : public CMessageTarget {
public:
    LRESULT OnUserMessage(UINT msg, WPARAM, LPARAM lParam) override
    {
        // Keeps the message and its lParam, where the drag position is; wParam is dropped.
        messages.push_back({msg, lParam});
        return 0;
    }
    std::vector<std::pair<UINT, LPARAM>> messages;
};

class PaletteGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        grid.setGeometry(0, 0, 184, 60);
        scrollBar.setGeometry(184, 0, 15, 60);
        window.resize(200, 60);
        grid.SetOwner(&page, &scrollBar);
        grid.SetPaintColors(&colors);
        grid.InitPalette();
        grid.PaletteChanged();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The middle of a swatch.
    static QPoint Cell(int index, int firstRow = 0)
    {
        // For index 2 the cell is (22, 0, 34, 12) and the point is (28, 6).
        return QPoint(CellRect(index, firstRow).CenterPoint().x, CellRect(index, firstRow).CenterPoint().y);
    }

    ProfileSandbox sandbox;
    QWidget window;
    // The grid and the scroll bar are children of the window and also members. Declared after it,
    // they are destroyed first and leave its child list, so the window does not delete them.
    CPaletteGrid grid{&window};
    QScrollBar scrollBar{Qt::Vertical, &window};
    ToolColors colors;
    Page page;
};

TEST_F(PaletteGridTest, ButtonsTakeSwatchesAsForegroundAndBackground)
{
    QTest::mouseClick(&grid, Qt::LeftButton, {}, Cell(2));
    EXPECT_EQ(colors.GetForegroundColor(), RGB(0, 255, 0));
    QTest::mouseClick(&grid, Qt::RightButton, {}, Cell(17));
    EXPECT_EQ(colors.GetBackgroundColor(), RGB(249, 244, 0));
    EXPECT_EQ(grid.Palette().Count(), 64);
}

TEST_F(PaletteGridTest, EmptySpaceAddsAColourThroughThePickerOnly)
{
    // Frees the last cell, so a click at 63 hits empty space instead of a swatch.
    grid.Palette().RemoveAt(63);
    grid.PaletteChanged();
    colors.SetForegroundColor(RGB(9, 8, 7));
    // Accepts the picker without choosing anything, so the colour added is the one it opened with:
    // the foreground for the left button, the background for the right.
    ModalDialogHook hook([](QDialog*) { return IDOK; });
    QTest::mouseClick(&grid, Qt::LeftButton, {}, Cell(63));
    EXPECT_EQ(hook.Count(), 1);
    EXPECT_EQ(grid.Palette().Colors().back(), RGB(9, 8, 7));
    EXPECT_EQ(grid.GetHoverIndex(), 63);
    // A swatch never opens it.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, Cell(10));
    EXPECT_EQ(hook.Count(), 1);
    colors.SetBackgroundColor(RGB(1, 1, 1));
    grid.Palette().RemoveAt(63);
    grid.PaletteChanged();
    QTest::mouseClick(&grid, Qt::RightButton, {}, Cell(63));
    EXPECT_EQ(grid.Palette().Colors().back(), RGB(1, 1, 1));
}

TEST_F(PaletteGridTest, ADragTellsThePageWhereTheSwatchIs)
{
    QTest::mousePress(&grid, Qt::LeftButton, {}, Cell(5));
    EXPECT_EQ(grid.GetDragSource(), 5);
    QTest::mouseMove(&grid, QPoint(30, 40));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(30, 40));
    ASSERT_EQ(page.messages.size(), 2u);
    EXPECT_EQ(page.messages[0].first, UM_SWATCH_DRAG_OVER);
    // The drop position is packed with y in the high word and x in the low word: (40 << 16) | 30
    // is 2621470.
    EXPECT_EQ(page.messages[1], (std::pair<UINT, LPARAM>{UM_SWATCH_DROP, (40 << 16) | 30}));
    EXPECT_EQ(grid.GetDragSource(), -1);
}

TEST_F(PaletteGridTest, ScrollingStopsAtTheLastRowAndTheHoverKeepsItsOutline)
{
    QTest::mouseMove(&grid, Cell(20));
    EXPECT_EQ(grid.GetHoverIndex(), 20);
    // Carries out the pending painting, since the back buffer is read next.
    grid.UpdateWindow();
    const CRect hover = CellRect(20, 0);
    // Cell 20 starts at (44, 11), so this is pixel (45, 14), on the red hover outline.
    EXPECT_EQ(grid.BackBuffer().pixel(hover.left + 1, hover.top + 3), qRgb(255, 0, 0));
    // 64 colours make four rows, so the first row can go no further than 3 and the last three
    // steps change nothing. Scrolling goes that far even though four rows fit into the 60 pixels.
    for (int i = 0; i < 6; ++i)
        grid.OnParentVScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(grid.GetFirstRow(), 3);
    EXPECT_EQ(scrollBar.value(), 3);
    // With row 3 on top, the first cell shows colour 48.
    EXPECT_EQ(grid.ColorAt({Cell(0).x(), Cell(0).y()}), RGB(234, 107, 72));
    EXPECT_EQ(grid.GetHoverIndex(), 20);
    grid.OnParentVScroll(SB_THUMBPOSITION, 1);
    EXPECT_EQ(grid.GetFirstRow(), 1);
}

TEST_F(PaletteGridTest, RemovingEveryColourLeavesAnEmptyGrid)
{
    while (grid.Palette().Count() > 0)
        grid.RemoveAt(grid.Palette().Count() - 1);
    EXPECT_EQ(grid.GetHoverIndex(), -1);
    EXPECT_FALSE(grid.IsInside({5, 5}));
    EXPECT_EQ(grid.ColorAt({5, 5}), std::nullopt);
}

} // namespace
