#include "tools/CHandTool.h"

#include <algorithm>

#include "tools/IToolView.h"

namespace {

// Scroll positions land on whole image pixels, so the image does not
// shimmer between two pixel phases while it is dragged.
int SnapToImagePixel(int position, double zoom)
{
    return int(int(position / zoom + 0.5) * zoom + 0.5);
}

} // namespace

void CHandTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    if (!view->HasCapture())
        return;
    // The points are scrolled client pixels, so the press-time scroll is
    // already in s_ptStart: the result follows the pointer's movement.
    const POINT scroll = view->GetScrollPosition();
    const double zoom = view->GetZoom();
    const POINT wanted{SnapToImagePixel(std::max<LONG>(0, scroll.x + s_ptStart.x - point->x), zoom),
                       SnapToImagePixel(std::max<LONG>(0, scroll.y + s_ptStart.y - point->y), zoom)};
    view->ScrollTo(wanted);
    CTool::OnMouseMove(view, flags, point);
}

void CHandTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    if (view->HasCapture())
        CTool::OnLButtonUp(view, flags, point);
}
