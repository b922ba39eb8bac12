// The layer resize tool's grips against the view stand-in: an inverted
// rectangle keeps moving the edge that was dragged, Ctrl keeps the
// proportions only on a corner, and the rectangle belongs to its document.

#include <gtest/gtest.h>

#include "ToolTestSupport.h"
#include "platform/VirtualKey.h"
#include "tools/CLayerResizeTool.h"

using namespace tooltest;

namespace {

void Drag(CTool& tool, IToolView* view, POINT from, POINT to)
{
    tool.OnLButtonDown(view, MK_LBUTTON, &from);
    tool.OnMouseMove(view, MK_LBUTTON, &to);
    tool.OnLButtonUp(view, 0, &to);
}

struct ResizeFixture {
    ResizeFixture() : paint(100, 80)
    {
        resize.OnStartPendingEdit(&paint.view);
    }
    PaintDocument paint;
    CLayerResizeTool resize;
};

} // namespace

TEST(LayerResizeTool, InvertedRectangleKeepsItsDraggedEdge)
{
    ResizeFixture f;
    ASSERT_TRUE(f.resize.m_bPending);
    EXPECT_EQ(f.resize.m_rcLayer, CRect(0, 0, 100, 80));
    // The right grip past the left edge.
    Drag(f.resize, &f.paint.view, {100, 40}, {-20, 40});
    EXPECT_EQ(f.resize.m_rcLayer, CRect(0, 0, -20, 80));
    // Now on the normalised left side (grip 8), it is still the stored right edge.
    Drag(f.resize, &f.paint.view, {-20, 40}, {-30, 40});
    EXPECT_EQ(f.resize.m_rcLayer, CRect(0, 0, -30, 80));
}

TEST(LayerResizeTool, CtrlKeepsProportionsOnCornersOnly)
{
    ResizeFixture f;
    f.paint.view.keys.insert(VK_CONTROL);
    Drag(f.resize, &f.paint.view, {100, 80}, {120, 80});
    EXPECT_EQ(f.resize.m_rcLayer, CRect(0, 0, 120, 96));
    Drag(f.resize, &f.paint.view, {60, 96}, {60, 100});
    EXPECT_EQ(f.resize.m_rcLayer, CRect(0, 0, 120, 100)) << "a middle grip moves its edge only";
    Drag(f.resize, &f.paint.view, {50, 50}, {55, 45});
    EXPECT_EQ(f.resize.m_rcLayer, CRect(5, -5, 125, 95)) << "inside moves the rectangle";
}

TEST(LayerResizeTool, TheRectangleBelongsToItsDocument)
{
    ResizeFixture f;
    PaintDocument other(100, 80);
    const int width = other.layer->GetWidth();
    f.resize.OnCommit(&other.view);
    EXPECT_EQ(other.layer->GetWidth(), width);
    EXPECT_FALSE(f.resize.m_bPending);
}
