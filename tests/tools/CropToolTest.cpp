// The crop tool: drawing the frame out, editing it by its handles, its
// inside, its outside and its rotation centre, and the ways a pending
// frame ends (applied, cancelled, answered on closing, dropped by another
// view's activation or the document's window closing), each leaving crop
// mode off, the tool reset and at most the one undo step of the crop.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ToolTestSupport.h"
#include "platform/MessageBoxHook.h"
#include "platform/VirtualKey.h"
#include "model/layers/CLayer.h"
#include "model/layers/Geometry.h"
#include "tools/CCropTool.h"
#include "tools/CViewToolBridge.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"
#include "view/IViewToolHost.h"

using namespace tooltest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sends the whole gesture straight to the tool in image coordinates, with a single move that
// already lands on the end point. The release carries no button flag.
void Drag(CTool& tool, IToolView* view, POINT from, POINT to)
{
    tool.OnLButtonDown(view, MK_LBUTTON, &from);
    tool.OnMouseMove(view, MK_LBUTTON, &to);
    tool.OnLButtonUp(view, 0, &to);
}

// Handles 0 and 4 are opposite corners, so this describes the frame only while it is not rotated.
CRect FrameRect(const CCropTool& crop)
{
    return CRect(crop.m_aHandles[0].x, crop.m_aHandles[0].y, crop.m_aHandles[4].x, crop.m_aHandles[4].y);
}

// A fresh 100 by 80 document and tool on a fake view, with no window. The tool is declared last
// and so goes before the document it worked on.
struct CropFixture {
    CropFixture() : paint(100, 80) {}
    void DrawFrame(CRect r) { Drag(crop, &paint.view, r.TopLeft(), r.BottomRight()); }
    PaintDocument paint;
    CCropTool crop;
};

} // namespace

TEST(CropTool, DragOutMakesTheFrameAndAClickMakesNone)
{
    CropFixture f;
    POINT p{10, 10};
    f.crop.OnLButtonDown(&f.paint.view, MK_LBUTTON, &p);
    f.crop.OnLButtonUp(&f.paint.view, 0, &p);
    EXPECT_FALSE(f.crop.m_bArmed);
    EXPECT_FALSE(f.paint.doc.IsCropMode());

    // Drawn from the bottom-right corner to the top-left one. The handles must still come out in
    // normal order, with handle 0 at (10, 10).
    f.DrawFrame(CRect(70, 50, 10, 10));
    ASSERT_TRUE(f.crop.m_bArmed);
    EXPECT_TRUE(f.paint.doc.IsCropMode());
    EXPECT_EQ(FrameRect(f.crop), CRect(10, 10, 70, 50));
    // Handle 3 is the middle of the right edge, (10 + 50) / 2 = 30. The pivot starts at the
    // centre, (10 + 70) / 2 = 40 across and 30 down.
    EXPECT_EQ(f.crop.m_aHandles[3].y, 30);
    EXPECT_EQ(f.crop.m_ptPivot.x, 40);
    EXPECT_EQ(f.crop.m_ptPivot.y, 30);
    EXPECT_FALSE(f.paint.view.capture);
}

TEST(CropTool, HandleDragsTable)
{
    // Each row drags once on a new 60 by 40 frame. With Ctrl, the corner pulled to x = 80 makes
    // the width 70, and the height follows as 70 * 40 / 60 = 46 in whole pixels, so the bottom is
    // 10 + 46 = 56 and the pointer's y of 51 is ignored.
    struct Case {
        const char* name;
        POINT press;
        POINT release;
        bool ctrl;
        CRect expected;
    };
    // The frame (10, 10)-(70, 50); handles are grabbed within 10 pixels.
    const Case cases[] = {
        {"left edge past the right edge turns normal", {10, 30}, {80, 30}, false, CRect(70, 10, 80, 50)},
        {"bottom-right corner", {70, 50}, {74, 55}, false, CRect(10, 10, 74, 55)},
        {"Ctrl on a corner keeps the proportions", {70, 50}, {80, 51}, true, CRect(10, 10, 80, 56)},
        {"Ctrl on an edge does not", {40, 50}, {43, 56}, true, CRect(10, 10, 70, 56)},
        {"inside moves the frame", {30, 25}, {33, 23}, false, CRect(13, 8, 73, 48)},
    };
    for (const Case& c : cases) {
        CropFixture f;
        f.DrawFrame(CRect(10, 10, 70, 50));
        // Ctrl goes down only after the frame is drawn, so it affects the handle drag and not the
        // starting frame.
        if (c.ctrl)
            f.paint.view.keys.insert(VK_CONTROL);
        Drag(f.crop, &f.paint.view, c.press, c.release);
        EXPECT_EQ(FrameRect(f.crop), c.expected) << c.name;
        // A pivot that was not moved by hand follows the centre through every resize and move.
        EXPECT_EQ(CPoint(f.crop.m_ptPivot), CPoint(cropframe::Centre(f.crop.m_aHandles))) << c.name;
    }
}

TEST(CropTool, RotationStaysWithinAHalfTurnEachWayAndKeepsTheSides)
{
    // The range is closed at -180 degrees and open at +180, so a half turn has one representation.
    // Below it a full turn is added: -190 + 360 = 170.
    EXPECT_DOUBLE_EQ(cropframe::NormaliseAngle(-kPi), -kPi) << "-180 degrees stays";
    EXPECT_NEAR(cropframe::NormaliseAngle(-190 * kPi / 180), 170 * kPi / 180, 1e-12);
    CropFixture f;
    f.DrawFrame(CRect(10, 10, 70, 50));
    // Outside the frame, about the centre (40, 30).
    Drag(f.crop, &f.paint.view, {90, 30}, {80, 60});
    // Seen from the pivot the pointer goes from (50, 0) to (40, 30), a turn of about 37 degrees.
    // The test fixes no sign, only that the angle changed and is in range.
    EXPECT_NE(f.crop.m_dAngle, 0.0);
    EXPECT_GE(f.crop.m_dAngle, -kPi);
    EXPECT_LT(f.crop.m_dAngle, kPi);
    const auto& h = f.crop.m_aHandles;
    // The corners have even indices, so 0-2 and 0-6 are the two sides meeting at corner 0. They
    // are sorted below, so it does not matter which is the longer.
    const int sides[2] = {RoundedDistance(h[0].x, h[0].y, h[2].x, h[2].y), RoundedDistance(h[0].x, h[0].y, h[6].x, h[6].y)};
    // Turned corners land on whole pixels: the sides keep their length within one.
    EXPECT_NEAR(std::min(sides[0], sides[1]), 40, 1);
    EXPECT_NEAR(std::max(sides[0], sides[1]), 60, 1);
    int first = -1, second = -1;
    // Both start at -1 so that an output left unset spoils the sum. Comparing sums keeps the check
    // independent of the order in which the lengths are returned.
    f.crop.GetEdgeLengths(CropFrame::WholeDegrees(f.crop.m_dAngle), &first, &second);
    EXPECT_EQ(first + second, sides[0] + sides[1]);
}

TEST(CropTool, RotationCentreSnapsBackOnlyWithinFivePixelsUpAndLeft)
{
    CropFixture f;
    f.DrawFrame(CRect(10, 10, 70, 50));
    Drag(f.crop, &f.paint.view, {40, 30}, {35, 25});
    // Five pixels up and left still snaps, so the pivot is back at (40, 30) and the next drag can
    // pick it up there. Five pixels to the right does not snap.
    EXPECT_TRUE(f.crop.m_bPivotAtCentre);
    Drag(f.crop, &f.paint.view, {40, 30}, {45, 30});
    EXPECT_FALSE(f.crop.m_bPivotAtCentre);
    EXPECT_EQ(f.crop.m_ptPivot.x, 45);
    Drag(f.crop, &f.paint.view, {20, 30}, {22, 30});
    EXPECT_EQ(f.crop.m_ptPivot.x, 45) << "a pivot of its own stays when the frame moves";
}

TEST(CropTool, EnterCropsOnceEscDropsAndNoFrameDoesNothing)
{
    CropFixture f;
    const int steps = f.paint.manager.GetUndoCount();
    // With no frame drawn, a commit must neither crop nor record a step.
    f.crop.OnCommit(&f.paint.view);
    EXPECT_EQ(f.paint.manager.GetUndoCount(), steps) << "no frame, no crop";

    f.DrawFrame(CRect(10, 4, 30, 20));
    f.crop.OnKeyDown(&f.paint.view, VK_ESCAPE, 1, 0);
    EXPECT_FALSE(f.crop.m_bArmed);
    EXPECT_FALSE(f.paint.doc.IsCropMode());
    EXPECT_EQ(f.paint.doc.GetWidth(), 100);

    // Drawing again after Esc also shows that the tool is usable after a cancel. This frame is 30
    // - 10 = 20 wide and 20 - 4 = 16 high.
    f.DrawFrame(CRect(10, 4, 30, 20));
    f.crop.OnKeyDown(&f.paint.view, VK_RETURN, 1, 0);
    EXPECT_FALSE(f.crop.m_bArmed);
    EXPECT_FALSE(f.paint.doc.IsCropMode());
    EXPECT_EQ(f.paint.doc.GetWidth(), 20);
    EXPECT_EQ(f.paint.doc.GetHeight(), 16);
    // Counted from before the empty commit and the Esc, so those two together have added no step.
    EXPECT_EQ(f.paint.manager.GetUndoCount(), steps + 1);
    EXPECT_TRUE(f.paint.doc.IsModified());
}

TEST(CropTool, TheFrameBelongsToItsDocument)
{
    CropFixture f;
    f.DrawFrame(CRect(10, 4, 30, 20));
    // The same size as the first document, so the frame would fit it and only the ownership of the
    // frame can prevent the crop.
    PaintDocument other(100, 80);
    const int steps = other.manager.GetUndoCount();
    // Committing through another document's view drops the frame altogether; it does not wait for
    // its own view to come back.
    f.crop.OnCommit(&other.view);
    EXPECT_EQ(other.doc.GetWidth(), 100) << "another document is never cropped to this frame";
    EXPECT_EQ(other.manager.GetUndoCount(), steps);
    EXPECT_FALSE(f.crop.m_bArmed) << "the frame went with its document's crop mode";
}

