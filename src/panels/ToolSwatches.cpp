/*
 * Lays out the four clickable parts of the colour swatches from one anchor point and tells which
 * part a point falls in. The constructor fixes the geometry once, and HitTest reads the same
 * members, so drawing and clicking agree.
 */
#include "panels/ToolSwatches.h"

#include "platform/Gdi.h"

ToolSwatches::ToolSwatches(CPoint a)
    : foreground(a.x + 5, a.y + 5, a.x + 31, a.y + 31), backgroundSquare(a.x + 18, a.y + 18, a.x + 44, a.y + 44),
      backgroundOutline{{{a.x + 31, a.y + 18},
                         {a.x + 31, a.y + 31},
                         {a.x + 18, a.y + 31},
                         {a.x + 18, a.y + 44},
                         {a.x + 44, a.y + 44},
                         {a.x + 44, a.y + 18}}},
      reset(a.x + 4, a.y + 34, a.x + 14, a.y + 44), swap(a.x + 34, a.y + 6, a.x + 44, a.y + 15)
{
    // The region leaves out the 13 by 13 overlap from (18,18) to (31,31), which belongs to the
    // foreground.
    background.CreatePolygonRgn(backgroundOutline.data(), int(backgroundOutline.size()), ALTERNATE);
}

ToolSwatches::Part ToolSwatches::HitTest(CPoint point) const
{
    if (foreground.PtInRect(point))
        return Foreground;
    if (background.PtInRegion(point.x, point.y))
        return Background;
    if (reset.PtInRect(point))
        return Reset;
    if (swap.PtInRect(point))
        return Swap;
    return None;
}
