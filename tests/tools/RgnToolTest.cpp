// The selection tool: each shape and combine mode against the selection mask,
// the moves and clicks that deselect, the open polygon, and the undo steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "platform/MessageBoxHook.h"
#include "platform/VirtualKey.h"
#include "tools/CRgnTool.h"
#include "tools/ToolTable.h"

using namespace tooltest;

namespace {

// Drives the selection tool with hand-made mouse and key calls on a 60 by 60 document, then reads
// the outcome from the region, the undo records and the view. The subclass turns the choice of
// shape into a plain field, which a test sets before its gesture. RgnFixture joins one document to
// one tool; its Drag and Click send complete gestures, while Selected and LastCode look at what
// they left. Table cases run through RgnShapes, and the tests after it cover moves, open polygons,
// keys, undo and cursors.
class TestRgnTool : public CRgnTool {
public:
    int subTool = SUBTOOL_RECTANGLE;

protected:
    int CurrentSubTool() const override { return subTool; }
};

struct RgnFixture {
    RgnFixture() : f(60, 60) {}

    // Writes the modifiers straight into the tool's flags before the press, since no key message
    // is sent. The defaults clear both flags again on a plain drag, whereas Click leaves them as
    // they were.
    void Drag(POINT from, POINT to, BOOL shift = FALSE, BOOL alt = FALSE)
    {
        tool.m_bShift = shift;
        tool.m_bAlt = alt;
        POINT p = from;
        tool.OnLButtonDown(&f.view, MK_LBUTTON, &p);
        // Through the corner (to.x, from.y), so that a lasso encloses a triangle.
        p = POINT{to.x, from.y};
        // From (10,10) to (40,40) the path goes by (40,10). The lasso then holds (35,20) but not
        // (15,35), which lies on the other side of the diagonal.
        tool.OnMouseMove(&f.view, MK_LBUTTON, &p);
        p = to;
        tool.OnMouseMove(&f.view, MK_LBUTTON, &p);
        tool.OnLButtonUp(&f.view, 0, &p);
    }
    void Click(POINT p)
    {
        tool.OnLButtonDown(&f.view, MK_LBUTTON, &p);
        tool.OnLButtonUp(&f.view, 0, &p);
    }
    // HasSelection comes first, so the region is only asked about a point when there is a
    // selection.
    bool Selected(int x, int y) const { return f.doc.HasSelection() && f.doc.GetRegion().PtInRegion(x, y); }
    // The newest record sits at count minus one, so the history must hold at least one record
    // here.
    int LastCode() const { return f.manager.GetRecord(f.manager.GetUndoCount() - 1)->m_nAction; }

    PaintDocument f;
    TestRgnTool tool;
};

struct ShapeCase {
    const char* name;
    int subTool;
    std::vector<CRect> before;  // rectangles selected first
    POINT from, to;
    BOOL shift, alt;
    // Right and bottom edges are exclusive: a drag from (5,5) to (15,20) selects (14,19), but
    // neither (15,10) nor (10,20).
    std::vector<POINT> inside, outside;
    // Expected m_nAction of the newest record. In the table it follows the shape and not the
    // combine mode: a rectangle gives 29 whether it replaces, adds, subtracts or intersects, and a
    // deselecting click gives 36.
    int code;
};

class RgnShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RgnShapes, GestureCombinesWithTheSelectionAndRecordsItsStep)
{
    const ShapeCase& c = GetParam();
    RgnFixture t;
    for (const CRect& r : c.before)
        DocumentEdit(t.f.doc).Region().CreateRect(r.left, r.top, r.right, r.bottom, 0.0, REGION_ADD);
    t.tool.subTool = c.subTool;
    // Counted after the starting selection is in place, so that only the gesture's own step shows
    // in the difference.
    const int steps = t.f.manager.GetUndoCount();
    t.Drag(c.from, c.to, c.shift, c.alt);
    for (POINT p : c.inside) {
        EXPECT_TRUE(t.Selected(p.x, p.y)) << p.x << "," << p.y;
    }
    for (POINT p : c.outside) {
        EXPECT_FALSE(t.Selected(p.x, p.y)) << p.x << "," << p.y;
    }
    // Fatal on failure, because LastCode would otherwise read a record that the gesture did not
    // make.
    ASSERT_EQ(t.f.manager.GetUndoCount(), steps + 1);
    EXPECT_EQ(t.LastCode(), c.code);
    // A modifier's mode lasts for one gesture; after the release the tool is back at MODE_NEW even
    // in the Shift and Alt cases.
    EXPECT_EQ(t.tool.GetMode(), CRgnTool::MODE_NEW);
    EXPECT_FALSE(t.f.view.capture);
}

// Shift depends on the selection. Without one, a drag 10 wide and 25 high is cut to the shorter
// side and ends at (15,15), so (10,16) stays out. With one, Shift adds and the shape stays free:
// (35,45) is selected only because the 10 by 20 drag was not squared. A drag whose start and end
// are equal counts as a click and deselects, inside the selection or outside it.
INSTANTIATE_TEST_SUITE_P(
    Modes, RgnShapes,
    ::testing::Values(
        ShapeCase{"NewRectangle", SUBTOOL_RECTANGLE, {}, {5, 5}, {15, 20}, FALSE, FALSE,
                  {{5, 5}, {14, 19}}, {{15, 10}, {10, 20}, {30, 30}}, 29},
        ShapeCase{"ShiftWithoutSelectionIsASquare", SUBTOOL_RECTANGLE, {}, {5, 5}, {15, 30}, TRUE, FALSE,
                  {{14, 14}}, {{10, 16}}, 29},
        ShapeCase{"OutsideDragReplaces", SUBTOOL_RECTANGLE, {{10, 10, 20, 20}}, {30, 30}, {40, 40}, FALSE, FALSE,
                  {{35, 35}}, {{15, 15}}, 29},
        ShapeCase{"ShiftAddsUnconstrained", SUBTOOL_RECTANGLE, {{10, 10, 20, 20}}, {30, 30}, {40, 50}, TRUE, FALSE,
                  {{15, 15}, {35, 45}}, {{25, 25}}, 29},
        ShapeCase{"AltSubtracts", SUBTOOL_RECTANGLE, {{10, 10, 30, 30}}, {20, 0}, {40, 40}, FALSE, TRUE,
                  {{15, 15}}, {{25, 25}}, 29},
        ShapeCase{"AltShiftIntersects", SUBTOOL_RECTANGLE, {{10, 10, 30, 30}}, {20, 20}, {40, 40}, TRUE, TRUE,
                  {{25, 25}}, {{15, 15}, {35, 35}}, 29},
        ShapeCase{"Ellipse", SUBTOOL_ELLIPSE, {}, {10, 10}, {30, 30}, FALSE, FALSE, {{20, 20}}, {{11, 11}}, 30},
        ShapeCase{"LassoOfThreePoints", SUBTOOL_LASSO, {}, {10, 10}, {40, 40}, FALSE, FALSE, {{35, 20}},
                  {{15, 35}, {50, 10}}, 31},
        ShapeCase{"ClickInsideDeselects", SUBTOOL_RECTANGLE, {{10, 10, 30, 30}}, {20, 20}, {20, 20}, FALSE,
                  FALSE, {}, {{20, 20}}, 36},
        ShapeCase{"ClickOutsideDeselects", SUBTOOL_RECTANGLE, {{10, 10, 30, 30}}, {40, 40}, {40, 40}, FALSE,
                  FALSE, {}, {{20, 20}}, 36}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(RgnTool, DragInsideMovesTheOutlineByWholePixels)
{
    RgnFixture t;
    t.f.Select(CRect(10, 10, 20, 20));
    // The distance is 10 right and 3 down, taking the rectangle from 10..20 by 10..20 to 20..30 by
    // 13..23. The drag passes through (25,15) first, so the steps must add up to the whole
    // distance and no more.
    t.Drag({15, 15}, {25, 18});
    EXPECT_TRUE(t.Selected(29, 22));
    EXPECT_FALSE(t.Selected(12, 12));
    EXPECT_EQ(t.f.doc.GetSelectionRect(), CRect(20, 13, 30, 23));
    EXPECT_EQ(t.LastCode(), 35);
}

TEST(RgnTool, DisjointIntersectionEmptiesTheSelectionWithAMessage)
{
    RgnFixture t;
    // Has to exist before the drag, so that the message raised by the gesture is caught here.
    MessageBoxHook boxes;
    t.f.Select(CRect(10, 10, 20, 20));
    t.Drag({30, 30}, {40, 40}, TRUE, TRUE);
    EXPECT_FALSE(t.f.doc.HasSelection());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("選択された領域が見つかりません。"));
    // The mask leaves out button and other style bits. Comparing with the full value matters,
    // since the stop and question icons share single bits with this one.
    EXPECT_EQ(boxes.Last().type & MB_ICONEXCLAMATION, MB_ICONEXCLAMATION);
}

TEST(RgnTool, PolygonStaysOpenUntilAClickNearItsFirstVertex)
{
    RgnFixture t;
    t.tool.subTool = SUBTOOL_POLYGON;
    const int steps = t.f.manager.GetUndoCount();
    for (POINT p : {POINT{10, 10}, POINT{40, 10}, POINT{40, 40}})
        t.Click(p);
    EXPECT_EQ(t.tool.GetPointCount(), 3);
    EXPECT_TRUE(t.f.view.capture) << "the gesture goes on between clicks";
    EXPECT_TRUE(t.tool.IsShapeInProgress()) << "the canvas shows no context menu now";
    EXPECT_FALSE(t.f.doc.HasSelection());
    // Two pixels off the first vertex on each axis: closing needs a near click, not an exact hit.
    t.Click({12, 8});
    EXPECT_TRUE(t.Selected(35, 20));
    EXPECT_FALSE(t.Selected(15, 35));
    EXPECT_EQ(t.tool.GetPointCount(), 0);
    EXPECT_FALSE(t.tool.IsShapeInProgress());
    EXPECT_FALSE(t.f.view.capture);
    // Four clicks make a single undo step, counted from before the first vertex.
    ASSERT_EQ(t.f.manager.GetUndoCount(), steps + 1);
    EXPECT_EQ(t.LastCode(), 32);
}

TEST(RgnTool, EscAbandonsAnOpenPolygonAndADoubleClickClosesIt)
{
    RgnFixture t;
    t.tool.subTool = SUBTOOL_POLYGON;
    t.Click({10, 10});
    t.Click({40, 10});
    t.tool.OnKeyDown(&t.f.view, VK_ESCAPE, 1, 0);
    EXPECT_EQ(t.tool.GetPointCount(), 0);
    EXPECT_FALSE(t.f.view.capture);
    EXPECT_FALSE(t.f.doc.HasSelection());

    t.Click({10, 10});
    t.Click({40, 10});
    POINT last{40, 40};
    // The third vertex comes from an ordinary press and release, and the double click follows
    // them, in the order Windows sends these messages. This way of closing records 31, where the
    // closing click of the test above records 32.
    t.tool.OnLButtonDown(&t.f.view, MK_LBUTTON, &last);
    t.tool.OnLButtonUp(&t.f.view, 0, &last);
    t.tool.OnLButtonDblClk(&t.f.view, MK_LBUTTON, &last);
    EXPECT_TRUE(t.Selected(35, 20));
    EXPECT_EQ(t.LastCode(), 31);
    EXPECT_FALSE(t.f.view.capture);
}

TEST(RgnTool, ReleasingShiftWithASelectionKeepsTheModifier)
{
    RgnFixture t;
    t.f.Select(CRect(10, 10, 20, 20));
    t.tool.m_bShift = TRUE;
    POINT p{30, 30};
    t.tool.OnLButtonDown(&t.f.view, MK_LBUTTON, &p);
    // Shift goes up in the middle of the drag. The mode was fixed by the press, so the flag must
    // survive until the release for the gesture to end as an addition.
    t.tool.OnKeyUp(&t.f.view, VK_SHIFT, 1, 0);
    EXPECT_TRUE(t.tool.m_bShift);
    EXPECT_EQ(t.tool.GetMode(), CRgnTool::MODE_ADD);
    p = {40, 40};
    t.tool.OnMouseMove(&t.f.view, MK_LBUTTON, &p);
    t.tool.OnLButtonUp(&t.f.view, 0, &p);
    EXPECT_TRUE(t.Selected(15, 15));
    EXPECT_TRUE(t.Selected(35, 35));
}

TEST(RgnTool, UndoReturnsToTheSelectionBeforeTheGesture)
{
    RgnFixture t;
    t.Drag({10, 10}, {20, 20});
    t.Drag({30, 30}, {40, 40}, TRUE);
    // Makes sure that the second drag did add its rectangle; otherwise the check after the undo
    // would prove nothing.
    ASSERT_TRUE(t.Selected(35, 35));
    ASSERT_TRUE(t.f.manager.Undo());
    EXPECT_TRUE(t.Selected(15, 15));
    EXPECT_FALSE(t.Selected(35, 35));
}

TEST(RgnTool, CursorTellsTheComingGesture)
{
    RgnFixture t;
    // OnSetCursor takes the modifiers from the view's keyboard state, so the keys are set there
    // and not through OnKeyDown.
    t.f.view.keys = {};
    t.tool.OnSetCursor(&t.f.view, 0, 0);
    EXPECT_EQ(t.f.view.cursor, 250u) << "no selection";
    t.f.Select(CRect(10, 10, 20, 20));
    struct {
        std::set<UINT> keys;
        POINT at;
        UINT cursor;
    } const cases[] = {
        {{}, {15, 15}, 356}, {{}, {30, 30}, 250},           {{VK_SHIFT}, {30, 30}, 254},
        {{VK_MENU}, {15, 15}, 251}, {{VK_MENU, VK_SHIFT}, {15, 15}, 382},
    };
    for (const auto& c : cases) {
        t.f.view.keys = c.keys;
        // The tool judges inside or outside by this static point, which must be set before the
        // call. With no key held, (15,15) gives 356, while (30,30) gives 250, as if nothing were
        // selected.
        CTool::s_ptLast = c.at;
        t.tool.OnSetCursor(&t.f.view, 0, 0);
        EXPECT_EQ(t.f.view.cursor, c.cursor) << c.at.x << " keys " << c.keys.size();
    }
}

} // namespace
