// The tool base (capture, drag points, keys, the outline timer) and the
// geometry helpers of the rectangle-dragging tools.

#include <gtest/gtest.h>

#include "ToolTestSupport.h"
#include "platform/Gdi.h"
#include "platform/VirtualKey.h"
#include "tools/CTool.h"
#include "tools/ToolGeometry.h"

using namespace tooltest;

namespace {

// Sends button, key and cursor events to the base class and checks the fields, capture and timer
// they leave, then tries the drawing and rectangle helpers on worked coordinates. The subclass
// counts its two hooks, which the base calls from the Escape and Enter keys. The view's keys,
// timers, cursor, zoom and pixel buffer are set and read directly by the tests. Drag points and
// mouse flags are static members of CTool, shared by every tool, so a test that reads them first
// sends its own press.
class RecordingTool : public CTool {
public:
    void OnCancel(IToolView*) override { ++cancels; }
    void OnCommit(IToolView*) override { ++commits; }
    int cancels = 0;
    int commits = 0;
};

TEST(ToolBase, AClickWithoutMovementRestartsTheOutlineTimerOnlyWithASelection)
{
    for (bool selection : {false, true}) {
        PaintDocument f(40, 40);
        if (selection)
            f.Select(CRect(5, 5, 20, 20));
        // Put in by hand so that the press has a running timer to stop; the release then brings it
        // back only if something is selected.
        f.view.timers.insert(kOutlineTimerId);
        CTool tool;
        POINT p{12, 9};
        tool.OnLButtonDown(&f.view, MK_LBUTTON | MK_SHIFT, &p);
        EXPECT_TRUE(tool.m_bButtonDown);
        EXPECT_TRUE(f.view.capture);
        EXPECT_TRUE(f.view.timers.empty());
        EXPECT_EQ(CTool::s_nFlags, MK_LBUTTON | MK_SHIFT);
        tool.OnLButtonUp(&f.view, 0, &p);
        EXPECT_FALSE(tool.m_bButtonDown);
        EXPECT_FALSE(f.view.capture);
        // The points are wrapped in CPoint for its comparison. Equal start and last points are
        // what a click without movement leaves behind.
        EXPECT_EQ(CPoint(CTool::s_ptStart), CPoint(CTool::s_ptLast));
        EXPECT_EQ(f.view.timers.count(kOutlineTimerId), selection ? 1u : 0u) << selection;
    }
}

TEST(ToolBase, KeysSetFlagsAndEnterAndEscapeReachCommitAndCancel)
{
    PaintDocument f(10, 10);
    RecordingTool tool;
    struct Key {
        UINT vk;
        // The lambdas below capture nothing, so each converts to a plain function pointer, and one
        // loop can test all three flags.
        BOOL (*flag)(const CTool&);
    };
    const Key keys[] = {
        {VK_SHIFT, [](const CTool& t) { return t.m_bShift; }},
        {VK_CONTROL, [](const CTool& t) { return t.m_bCtrl; }},
        {VK_MENU, [](const CTool& t) { return t.m_bAlt; }},
    };
    for (const Key& k : keys) {
        tool.OnKeyDown(&f.view, k.vk, 1, 0);
        EXPECT_TRUE(k.flag(tool)) << k.vk;
        tool.OnKeyUp(&f.view, k.vk, 1, 0);
        EXPECT_FALSE(k.flag(tool)) << k.vk;
    }
    tool.OnKeyDown(&f.view, VK_RETURN, 1, 0);
    tool.OnKeyDown(&f.view, VK_ESCAPE, 1, 0);
    tool.OnKeyDown(&f.view, VK_ESCAPE, 1, 0);
    EXPECT_EQ(tool.commits, 1);
    // One Enter gives one commit, and each of the two Escape presses gives its own cancel: the
    // base does not hold back a repeated key.
    EXPECT_EQ(tool.cancels, 2);
    // The plain base has nothing to commit or cancel.
    CTool plain;
    plain.OnKeyDown(&f.view, VK_RETURN, 1, 0);
    plain.OnKeyDown(&f.view, VK_ESCAPE, 1, 0);
    EXPECT_FALSE(plain.m_bShift || plain.m_bCtrl || plain.m_bAlt || plain.m_bButtonDown);
}

TEST(ToolBase, CursorUpdateReadsTheKeyboardAndSetsTheCursor)
{
    PaintDocument f(10, 10);
    CTool tool;
    f.view.keys = {VK_CONTROL, VK_MENU};
    // A marker value, so the check after the call can tell an untouched cursor from one that was
    // set.
    f.view.cursor = 1;
    tool.OnSetCursor(&f.view, 2, 0);
    EXPECT_EQ(f.view.cursor, 1u) << "id 0 leaves the cursor to the tool";
    EXPECT_FALSE(tool.m_bShift);
    EXPECT_TRUE(tool.m_bCtrl);
    EXPECT_TRUE(tool.m_bAlt);
    tool.OnSetCursor(&f.view, 0, 295);
    // A nonzero id is passed on to the view as its cursor.
    EXPECT_EQ(f.view.cursor, 295u);
    // The view's flags are the tool's own fields.
    tool.m_flags.ctrl = FALSE;
    EXPECT_FALSE(tool.m_bCtrl);
}

TEST(RubberBand, DrawingTwiceRestoresThePixelsAndTheDC)
{
    PaintDocument f(10, 10);
    // A deep copy, so what is drawn into the buffer later cannot change the picture it is compared
    // with.
    const QImage original = f.view.buffer.copy();
    CDC* dc = f.view.GetClientDC();
    // A known mode set beforehand, so the check at the end can tell that the helper put back the
    // one it found.
    dc->SetROP2(R2_COPYPEN);
    for (BOOL ellipse : {FALSE, TRUE}) {
        const RECT rc{5, 6, 40, 30};
        DrawRubberBand(dc, &rc, ellipse);
        EXPECT_NE(f.view.buffer, original) << ellipse;
        int blue = 0, other = 0;
        for (int y = 0; y < f.view.buffer.height(); ++y)
            for (int x = 0; x < f.view.buffer.width(); ++x) {
                // The mask drops the alpha byte, leaving only the colour to compare.
                const QRgb p = f.view.buffer.pixel(x, y) & 0xFFFFFF;
                blue += p == 0x0000FF;
                other += p != 0x0000FF && p != 0xFFFFFF;
            }
        EXPECT_GT(blue, 0) << "blue dots over white";
        EXPECT_EQ(other, 0);
        if (!ellipse) {
            // (20,18) lies near the middle of the frame, well away from its edges, so it shows
            // whether the inside was filled.
            EXPECT_EQ(f.view.buffer.pixel(20, 18) & 0xFFFFFF, 0xFFFFFFu) << "hollow inside";
        }
        // The second call with the same rectangle and shape must undo the first, which is how a
        // band is erased during a drag.
        DrawRubberBand(dc, &rc, ellipse);
        EXPECT_EQ(f.view.buffer, original) << ellipse;
    }
    EXPECT_EQ(dc->GetROP2(), R2_COPYPEN);
    // Released only after the last check, which still reads the drawing mode from it.
    f.view.ReleaseClientDC(dc);
}

struct ClampCase {
    const char* name;
    double zoom;
    // Serves as both width and height of the image, in image pixels; the rectangles are in client
    // pixels.
    int width;
    RECT in;
    RECT expected;
};

class ClampRect : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampRect, LandsOnTheImageEdges)
{
    const ClampCase& c = GetParam();
    PaintDocument f(8, 8);
    // Has to be set before the clamp, because the zoom decides where the image ends on the client:
    // 100 pixels end at 200 at zoom 2 and at 50 at zoom 0.5.
    f.view.sink.zoom = c.zoom;
    RECT rc = c.in;
    ClampClientRectToImage(&f.view, &rc, c.width, c.width, FALSE);
    EXPECT_EQ(CRect(rc), CRect(c.expected));
}

// A reversed rectangle comes back in order as well as clamped: 60 to -5 across becomes 0 to 50,
// and 30 to 10 down becomes 10 to 30.
INSTANTIATE_TEST_SUITE_P(
    Zooms, ClampRect,
    ::testing::Values(ClampCase{"Zoom2", 2.0, 100, {10, 10, 300, 300}, {10, 10, 200, 200}},
                      ClampCase{"ZoomHalf", 0.5, 100, {10, 10, 300, 300}, {10, 10, 50, 50}},
                      // 101 x 0.75 = 75.75: the far edge rounds to the last client pixel.
                      ClampCase{"ZoomThreeQuarters", 0.75, 101, {-9, -9, 300, 300}, {0, 0, 76, 76}},
                      ClampCase{"LeftAndTopToZero", 1.0, 50, {-7, -3, 20, 60}, {0, 0, 20, 50}},
                      ClampCase{"Reversed", 1.0, 50, {60, 30, -5, 10}, {0, 10, 50, 30}}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

TEST(ClampRect, KeepCentreShrinksAboutTheCentre)
{
    PaintDocument f(8, 8);
    RECT rc{-10, 20, 30, 60};  // centre (10, 40) on a 100 x 50 image
    // The centre is 10 above the bottom edge, so half the height falls from 20 to 10 and gives 30
    // to 50. The left edge, also 10 away, limits the width in the same manner.
    ClampClientRectToImage(&f.view, &rc, 100, 50, TRUE);
    EXPECT_EQ(CRect(rc), CRect(0, 30, 21, 50));
}

struct ConstrainCase {
    const char* name;
    double zoom;
    RECT drag;
    BOOL square;
    BOOL fromCentre;
    RECT expected;
};

class Constrain : public ::testing::TestWithParam<ConstrainCase> {};

TEST_P(Constrain, GivesTheExpectedFrame)
{
    const ConstrainCase& c = GetParam();
    PaintDocument f(100, 100);
    f.view.sink.zoom = c.zoom;
    EXPECT_EQ(CRect(ConstrainDragRect(&f.view, c.drag, c.square, c.fromCentre)), CRect(c.expected));
}

// Results keep the direction of the drag: 30 left and 10 up from (50,50) becomes a square ending
// at (40,40), with right less than left. From the centre, the anchor's distance to the nearest
// edge is the limit: x 90 leaves 10, so a reach of 20 shrinks to 80..100 while the height stays.
// At zoom 2 the edge is at 200, so an anchor at 190 again leaves 10 on each side.
INSTANTIATE_TEST_SUITE_P(
    Drags, Constrain,
    ::testing::Values(
        ConstrainCase{"Plain", 1.0, {10, 10, 150, 40}, FALSE, FALSE, {10, 10, 100, 40}},
        ConstrainCase{"SquareUpLeft", 1.0, {50, 50, 20, 40}, TRUE, FALSE, {50, 50, 40, 40}},
        ConstrainCase{"FromCentre", 1.0, {50, 50, 60, 55}, FALSE, TRUE, {40, 45, 60, 55}},
        ConstrainCase{"FromCentreShrinks", 1.0, {90, 50, 70, 80}, FALSE, TRUE, {80, 20, 100, 80}},
        // Near the right edge the square shrinks to the largest that fits about the anchor.
        ConstrainCase{"CentredSquareAtEdgeZoom1", 1.0, {95, 50, 40, 100}, TRUE, TRUE, {90, 45, 100, 55}},
        ConstrainCase{"CentredSquareAtEdgeZoom2", 2.0, {190, 100, 80, 200}, TRUE, TRUE, {180, 90, 200, 110}},
        ConstrainCase{"CentredSquareAtEdgeZoomHalf", 0.5, {45, 25, 20, 60}, TRUE, TRUE, {40, 20, 50, 30}}),
    [](const ::testing::TestParamInfo<ConstrainCase>& info) { return std::string(info.param.name); });

TEST(Constrain, ASelectionIgnoresBothFlags)
{
    PaintDocument f(100, 100);
    f.Select(CRect(0, 0, 10, 10));
    const RECT drag{95, 50, 40, 100};
    // The drag comes back as it was given, neither squared nor centred, although both flags are
    // set.
    EXPECT_EQ(CRect(ConstrainDragRect(&f.view, drag, TRUE, TRUE)), CRect(95, 50, 40, 100));
}

} // namespace
