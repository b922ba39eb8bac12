/*
 * Turns clicks and drags into zoom requests on the view, working from points in scrolled client
 * pixels. Moves only draw a band between the press and the pointer; the release decides what is
 * zoomed. s_ptStart and s_ptLast carry the drag from one call to the next.
 */
#include "tools/CZoomTool.h"

#include <cstdlib>

#include "platform/CDC.h"
#include "platform/VirtualKey.h"
#include "tools/IToolView.h"
#include "tools/ToolGeometry.h"

namespace {

// A release this close to the press (client pixels, both ways) is a click.
constexpr int kClickSlop = 10;

RECT ClientBand(const IToolView* view, POINT a, POINT b)
{
    view->SubtractScrollOffset(&a);
    view->SubtractScrollOffset(&b);
    return RECT{a.x, a.y, b.x, b.y};
}

} // namespace

void CZoomTool::OnMouseMove(IToolView* view, UINT flags, POINT* point)
{
    if (!view->HasCapture() || !(flags & MK_LBUTTON))
        return;
    if (CDC* dc = view->GetClientDC()) {
        // XOR drawing: repeating the previous band wipes it before the new one appears.
        const RECT previous = ClientBand(view, s_ptStart, s_ptLast);
        const RECT next = ClientBand(view, s_ptStart, *point);
        DrawRubberBand(dc, &previous, FALSE);
        DrawRubberBand(dc, &next, FALSE);
        view->ReleaseClientDC(dc);
    }
    s_ptLast = *point;
}

void CZoomTool::OnLButtonUp(IToolView* view, UINT flags, POINT* point)
{
    if (!view->HasCapture())
        return;
    if (view->IsKeyDown(VK_MENU)) {
        // Alt counts as it is at the release, even after a long drag.
        OnRButtonDown(view, flags, point);
    } else if (std::abs(point->x - s_ptStart.x) < kClickSlop && std::abs(point->y - s_ptStart.y) < kClickSlop) {
        // Converted on a copy, because the base class still needs the client point below.
        POINT at = *point;
        view->ClientToImage(&at, TRUE);
        view->ZoomIn(&at);
    } else {
        POINT a = s_ptStart, b = *point;
        view->ClientToImage(&a, FALSE);
        view->ClientToImage(&b, FALSE);
        CRect rect(a.x, a.y, b.x, b.y);
        // A drag up or to the left gives swapped edges.
        rect.NormalizeRect();
        view->ZoomToRect(&rect);
    }
    CTool::OnLButtonUp(view, flags, point);
}

void CZoomTool::OnRButtonDown(IToolView* view, UINT, POINT* point)
{
    POINT at = *point;
    view->ClientToImage(&at, TRUE);
    view->ZoomOut(&at);
}

void CZoomTool::OnSetCursor(IToolView* view, int mouseState, UINT)
{
    CTool::OnSetCursor(view, mouseState, view->IsKeyDown(VK_MENU) ? kZoomOutCursor : kZoomInCursor);
}
