// The rubber band and the clamps of drag points and rectangles.

#include "tools/ToolGeometry.h"

#include <algorithm>
#include <cstdlib>

#include "model/document/CPhotoDoc.h"
#include "platform/CDC.h"
#include "tools/IToolView.h"

namespace {

// The keepCentre loop converges in a few passes; the snapping of client
// points at fractional zooms could make it oscillate, so it is bounded.
constexpr int kMaxCentringPasses = 64;

// The offset is in image pixels, as it is taken off before scaling. The cast cuts the fraction: 10
// at zoom 0.25 with no offset gives 2, but 3 when half is 0.5.
int ToClient(int value, int offset, double zoom, double half)
{
    return int((value - offset) * zoom + half);
}

CPoint Centre(const CRect& r)
{
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The corners are clamped independently and then sorted, so a rectangle dragged backwards comes
// out with left <= right and top <= bottom.
CRect ClampCorners(const IToolView* view, const CRect& rc, int width, int height)
{
    POINT a{rc.left, rc.top}, b{rc.right, rc.bottom};
    ClampClientPointToImage(view, &a, width, height);
    ClampClientPointToImage(view, &b, width, height);
    CRect out(a.x, a.y, b.x, b.y);
    out.NormalizeRect();
    return out;
}

} // namespace

void DrawRubberBand(CDC* dc, const RECT* rc, BOOL ellipse)
{
    CPen pen;
    if (!dc || !pen.CreatePen(PS_DOT, 1, RGB(0, 0, 255)))
        return;
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    // Two passes restore the screen: where the pen's channel is 0, a value of 0x0F turns into 0xF0
    // and back into 0x0F; where it is 255, the value stays.
    const int oldMode = dc->SetROP2(R2_NOTXORPEN);
    if (ellipse)
        dc->Ellipse(rc);
    else
        dc->Rectangle(rc);
    dc->SetROP2(oldMode);
    // The old objects go back before pen is destroyed at the end of the function, as a GDI object
    // must not be deleted while selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void RubberBandOnScreen::Show(IToolView* view, const RECT* band)
{
    CDC* dc = view->GetClientDC();
    // Without a context the state stays as it was, so the next call can still erase the band on
    // screen.
    if (!dc)
        return;
    // Erasing needs the very rectangle that was drawn, so it comes before m_band is overwritten.
    if (m_shown)
        DrawRubberBand(dc, &m_band, FALSE);
    m_shown = band != nullptr;
    if (band) {
        m_band = *band;
        DrawRubberBand(dc, &m_band, FALSE);
    }
    view->ReleaseClientDC(dc);
}

POINT ImageToWindow(const IToolView* view, POINT p)
{
    view->ImageToClient(&p);
    view->SubtractScrollOffset(&p);
    return p;
}

void ClampClientPointToImage(const IToolView* view, POINT* pt, int width, int height)
{
    POINT p = *pt;
    view->ClientToImage(&p, FALSE);
    // Tested before the clamp, which would hide that the point lay beyond the far edges.
    const bool atUpper = p.x > width || p.y > height;
    // std::clamp needs its bounds in order, so a negative size counts as 0.
    p.x = std::clamp(p.x, 0, std::max(width, 0));
    p.y = std::clamp(p.y, 0, std::max(height, 0));
    // An edge on the far side lands on the last client pixel of the image.
    const double half = atUpper ? 0.5 : 0.0;
    const POINT c = view->GetCentringOffset();
    const double zoom = view->GetZoom();
    pt->x = ToClient(p.x, c.x, zoom, half);
    pt->y = ToClient(p.y, c.y, zoom, half);
}

void ClampClientRectToImage(const IToolView* view, RECT* rc, int width, int height, BOOL keepCentre)
{
    CRect current(*rc);
    CRect clamped = ClampCorners(view, current, width, height);
    // Each pass cuts the overhang, then shifts the rest back to the old centre, which leaves about
    // half of it. On a 100 pixel wide image at zoom 1, -20..60 is cut to 0..60, shifted to
    // -10..50, cut to 0..50, and so on until 0..41 has the original centre 20.
    for (int pass = 0; keepCentre && pass < kMaxCentringPasses; ++pass) {
        const CPoint before = Centre(current), after = Centre(clamped);
        if (before == after)
            break;
        clamped.OffsetRect(before.x - after.x, before.y - after.y);
        current = clamped;
        clamped = ClampCorners(view, current, width, height);
    }
    *rc = clamped;
}

RECT ConstrainDragRect(const IToolView* view, RECT drag, BOOL square, BOOL fromCentre)
{
    const CPhotoDoc* doc = view->GetDocument();
    // Without a document the size is 0, and both corners collapse onto the image origin.
    const int width = doc ? doc->GetWidth() : 0, height = doc ? doc->GetHeight() : 0;
    POINT a{drag.left, drag.top}, b{drag.right, drag.bottom};
    ClampClientPointToImage(view, &a, width, height);
    ClampClientPointToImage(view, &b, width, height);
    RECT r{a.x, a.y, b.x, b.y};
    if ((doc && doc->HasSelection()) || (!square && !fromCentre))
        return r;
    const int w = std::abs(r.right - r.left), h = std::abs(r.bottom - r.top);
    if (!square) {
        // The anchor is the centre and the drag gives the half sides: (50, 50) to (70, 60) becomes
        // 30, 40, 70, 60.
        RECT centred{r.left - w, r.top - h, r.left + w, r.top + h};
        ClampClientRectToImage(view, &centred, width, height, TRUE);
        return centred;
    }
    const int d = std::min(w, h);
    if (!fromCentre) {
        // The signs keep the square on the pointer's side of the anchor: (100, 100) to (60, 130)
        // has d = 30 and ends at (70, 130). Right may therefore be less than left.
        const int sx = r.right < r.left ? -d : d, sy = r.bottom < r.top ? -d : d;
        return RECT{r.left, r.top, r.left + sx, r.top + sy};
    }
    POINT centre{r.left, r.top};
    view->ClientToImage(&centre, FALSE);
    const double zoom = view->GetZoom();
    // From here to the conversion back, s is half the side in whole image pixels: d = 45 at zoom 2
    // gives 23.
    int s = int(d / zoom + 0.5);
    // These four tests can only shorten s, to the distance of the nearest image edge, so the
    // square stays square and centred.
    if (centre.y - s <= 0)
        s = centre.y;
    if (centre.y + s >= height)
        s = height - centre.y;
    if (centre.x - s <= 0)
        s = centre.x;
    if (centre.x + s >= width)
        s = width - centre.x;
    view->ImageToClient(&centre);
    const int half = int(s * zoom + 0.5);
    RECT sq{centre.x - half, centre.y - half, centre.x + half, centre.y + half};
    // Scaling back rounds, which can push an edge just past the image; this last clamp takes that
    // in.
    ClampClientRectToImage(view, &sq, width, height, TRUE);
    return sq;
}

std::array<POINT, 8> GripPoints(const CRect& r)
{
    // The order matches the grip numbers of DragRectByGrip, with element 0 being grip 1.
    const LONG mx = r.left + (r.right - r.left) / 2, my = r.top + (r.bottom - r.top) / 2;
    return {{{r.left, r.top}, {mx, r.top}, {r.right, r.top}, {r.right, my},
             {r.right, r.bottom}, {mx, r.bottom}, {r.left, r.bottom}, {r.left, my}}};
}

UINT GripCursorId(int grip)
{
    // Diagonal, vertical, diagonal, horizontal, and again round the frame.
    static constexpr UINT kGripCursors[8] = {1508, 1506, 1507, 1505, 1508, 1506, 1507, 1505};
    // Grips count from 1, and the mask keeps the index inside the table for other values too: 0
    // picks the entry of grip 8.
    return kGripCursors[(grip - 1) & 7];
}

void DrawGripFrame(CDC* dc, const CRect& outline, std::span<const POINT> marks)
{
    constexpr int kGripSquare = 7;
    CPen pen;
    pen.CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    dc->Rectangle(&outline);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    // Half of 7 is cut to 3, so the mark is the middle pixel of its square. Drawing a square twice
    // restores it.
    for (const POINT& w : marks)
        dc->PatBlt(w.x - kGripSquare / 2, w.y - kGripSquare / 2, kGripSquare, kGripSquare, DSTINVERT);
}

CRect DragRectByGrip(CRect r, int g, SIZE d)
{
    if (g == 0) {
        r.OffsetRect(d.cx, d.cy);
        return r;
    }
    // A corner grip passes two of these tests and an edge grip one. Nothing is sorted afterwards:
    // grip 4 moved by -50 on 10..40 leaves right at -10, beyond left.
    if (g == 1 || g == 7 || g == 8)
        r.left += d.cx;
    if (g == 3 || g == 4 || g == 5)
        r.right += d.cx;
    if (g == 1 || g == 2 || g == 3)
        r.top += d.cy;
    if (g == 5 || g == 6 || g == 7)
        r.bottom += d.cy;
    return r;
}
