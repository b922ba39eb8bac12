// The view's coordinate conversions, from its zoom, centring offset and
// scroll position.

#include "tools/IToolView.h"

namespace {

// Client 7 at zoom 4 is 1.75: truncation gives pixel 1, the one under the pointer, and rounding
// gives 2, the nearest pixel edge.
int ToImage(int v, double zoom, int offset, BOOL truncate)
{
    return int(v / zoom + (truncate ? 0.0 : 0.5)) + offset;
}

// The offset comes off before scaling: image 12 with offset 10 at zoom 4 gives 8.
int ToClient(int v, double zoom, int offset)
{
    return int((v - offset) * zoom + 0.5);
}

} // namespace

void IToolView::ClientToImage(POINT* pt, BOOL truncate) const
{
    const double zoom = GetZoom();
    const POINT c = GetCentringOffset();
    pt->x = ToImage(pt->x, zoom, c.x, truncate);
    pt->y = ToImage(pt->y, zoom, c.y, truncate);
}

void IToolView::ImageToClient(POINT* pt) const
{
    const double zoom = GetZoom();
    const POINT c = GetCentringOffset();
    pt->x = ToClient(pt->x, zoom, c.x);
    pt->y = ToClient(pt->y, zoom, c.y);
}

// Corners are converted singly, so rectangles sharing an image edge share the client edge too.
void IToolView::ImageToClientRect(RECT* rc) const
{
    POINT a{rc->left, rc->top}, b{rc->right, rc->bottom};
    ImageToClient(&a);
    ImageToClient(&b);
    *rc = RECT{a.x, a.y, b.x, b.y};
}

void IToolView::SubtractScrollOffset(POINT* pt) const
{
    const POINT s = GetScrollPosition();
    pt->x -= s.x;
    pt->y -= s.y;
}
