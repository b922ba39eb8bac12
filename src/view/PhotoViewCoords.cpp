// The view's coordinate conversions, zoom and scrolling.

#include <cmath>

#include "model/document/CPhotoDoc.h"
#include "view/CChildFrame.h"
#include "view/CHorzScrollDlgBar.h"
#include "view/CPhotoView.h"
#include "view/CVertScrollDlgBar.h"
#include "view/IViewToolHost.h"

namespace photoview {

// Converts between client pixels and image pixels and drives zoom and scrolling with the result. A
// client point first gets the scroll position, is then divided by m_dZoom and last gets
// m_ptCentre, an offset in image pixels that is zero or negative and centres a small image; the
// way back runs in reverse. A zoom command sets the zoom, brings the scroll bars up to date, works
// out the new scroll position and ends with a repaint. The order matters, as each step reads the
// zoom, the bar positions or the view size left by the one before.
double ClampZoom(double zoom)
{
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // ends at the smallest zoom.
    if (!(zoom >= kZoomLadder[0]))
        return kZoomLadder[0];
    return zoom > kZoomLadder[7] ? kZoomLadder[7] : zoom;
}

int ScrollStep(double zoom)
{
    // Rounds up to whole client pixels, about one image pixel per step: 4 gives 4, 1.5 gives 2 and
    // 0.125 gives 1.
    const int whole = int(zoom);
    const int step = double(whole) == zoom ? whole : whole + 1;
    return step < 1 ? 1 : step;
}

} // namespace photoview

using photoview::ClampZoom;

namespace {

int Trunc(double v)
{
    // The cast cuts towards zero, so adding 0.5 beforehand rounds to the nearest only for values
    // that are not negative; -2.7 + 0.5 gives -2, not -3.
    return int(v);
}

} // namespace

void CPhotoView::ClientToImage(POINT* point, BOOL truncate) const
{
    // Truncating finds the pixel under the point, rounding the nearest pixel border: at zoom 4 a
    // client x of 7 is 1.75, which gives 1 or 2.
    const double h = truncate ? 0.0 : 0.5;
    point->x = Trunc(point->x / m_dZoom + h) + m_ptCentre.x;
    point->y = Trunc(point->y / m_dZoom + h) + m_ptCentre.y;
}

void CPhotoView::ClientToImageRect(RECT* rect, BOOL truncate) const
{
    const double h = truncate ? 0.0 : 0.5;
    // Each value scaled, then the centring offset added once.
    rect->left = Trunc(rect->left / m_dZoom + h) + m_ptCentre.x;
    rect->top = Trunc(rect->top / m_dZoom + h) + m_ptCentre.y;
    rect->right = Trunc(rect->right / m_dZoom + h) + m_ptCentre.x;
    rect->bottom = Trunc(rect->bottom / m_dZoom + h) + m_ptCentre.y;
}

// Leaves out the centring offset, so it suits distances and sizes rather than positions.
void CPhotoView::ScaleToImage(POINT* point, BOOL truncate) const
{
    const double h = truncate ? 0.0 : 0.5;
    point->x = Trunc(point->x / m_dZoom + h);
    point->y = Trunc(point->y / m_dZoom + h);
}

// The addend goes in after the division and before the cut: at zoom 2 a length of 7 with add 1
// gives 4.5 and so 4.
void CPhotoView::ScaleToImageLength(int* value, int add) const
{
    *value = Trunc(*value / m_dZoom + add);
}

void CPhotoView::ImageToClient(POINT* point) const
{
    // The offset comes off before scaling because it counts image pixels: with -50 at zoom 2,
    // image column 0 lands at 100. The scroll position is still in the result and has to be
    // subtracted separately.
    point->x = Trunc((point->x - m_ptCentre.x) * m_dZoom + 0.5);
    point->y = Trunc((point->y - m_ptCentre.y) * m_dZoom + 0.5);
}

void CPhotoView::ImageToClientRect(RECT* rect) const
{
    rect->left = Trunc((rect->left - m_ptCentre.x) * m_dZoom + 0.5);
    rect->top = Trunc((rect->top - m_ptCentre.y) * m_dZoom + 0.5);
    rect->right = Trunc((rect->right - m_ptCentre.x) * m_dZoom + 0.5);
    rect->bottom = Trunc((rect->bottom - m_ptCentre.y) * m_dZoom + 0.5);
}

void CPhotoView::ScaleToClient(POINT* point) const
{
    point->x = Trunc(point->x * m_dZoom + 0.5);
    point->y = Trunc(point->y * m_dZoom + 0.5);
}

void CPhotoView::ScaleToClientLength(int* value) const
{
    *value = Trunc(*value * m_dZoom + 0.5);
}

CPoint CPhotoView::GetScrollPosition() const
{
    // Without a frame there are no bars, and a zero position makes the four scroll helpers below
    // leave their values as they are.
    if (!m_pFrame)
        return CPoint(0, 0);
    return CPoint(m_pFrame->GetHorzBar()->GetPos(), m_pFrame->GetVertBar()->GetPos());
}

void CPhotoView::AddScrollOffset(POINT* point) const
{
    const CPoint s = GetScrollPosition();
    point->x += s.x;
    point->y += s.y;
}

void CPhotoView::SubtractScrollOffset(POINT* point) const
{
    const CPoint s = GetScrollPosition();
    point->x -= s.x;
    point->y -= s.y;
}

void CPhotoView::OffsetRectByScroll(RECT* rect) const
{
    const CPoint s = GetScrollPosition();
    OffsetRect(rect, s.x, s.y);
}

void CPhotoView::OffsetRectByMinusScroll(RECT* rect) const
{
    const CPoint s = GetScrollPosition();
    OffsetRect(rect, -s.x, -s.y);
}

CRect CPhotoView::GetVisibleImageRect()
{
    CRect r;
    GetClientRect(&r);
    OffsetRectByScroll(&r);
    // The offset is brought up to date first because the conversion in the next step adds it.
    CalcCentringOffset();
    ClientToImageRect(&r, FALSE);
    return r;
}

void CPhotoView::CalcCentringOffset()
{
    CRect r;
    GetClientRect(&r);
    // The old m_ptCentre is added to both edges and cancels out in the width and height, so a
    // stale offset does no harm here.
    ClientToImageRect(&r, FALSE);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A view 1000 wide at zoom 2 spans 500 image pixels; an image 300 wide then gets -100, which
    // puts its left edge at client x 200. An image as wide as the span or wider gets 0.
    m_ptCentre.x = w > m_pDoc->GetWidth() ? -((w - m_pDoc->GetWidth()) / 2) : 0;
    m_ptCentre.y = h > m_pDoc->GetHeight() ? -((h - m_pDoc->GetHeight()) / 2) : 0;
}

double CPhotoView::CalcFitZoom() const
{
    const CSize frame = m_pHost ? m_pHost->GetFrameClientSize() : CSize(width(), height());
    const int cw = frame.cx, ch = frame.cy;
    const int w = m_pDoc->GetWidth(), h = m_pDoc->GetHeight();
    // An image smaller than the frame in both directions is shown at full size and not enlarged.
    if (cw > w && ch > h)
        return 1.0;
    // The two extra pixels leave room around the zoomed image when it is compared with the frame.
    auto zoomed = [](int v, double z) { return Trunc(v * z + 0.5) + 2; };
    for (int i = 0; i < 7; ++i) {
        const double z0 = photoview::kZoomLadder[i], z1 = photoview::kZoomLadder[i + 1];
        const int w0 = zoomed(w, z0), h0 = zoomed(h, z0), w1 = zoomed(w, z1), h1 = zoomed(h, z1);
        // Takes the last step before the image outgrows the frame. With neighbouring steps 0.5 and
        // 1, an image of 800 by 600 in a frame of 500 by 500 measures 402 by 302 at the first and
        // 802 wide at the second, so 0.5 is returned.
        if ((w0 < cw && h0 < ch && w1 > cw) || h1 > ch)
            return z0;
    }
    // An image that does not fit even at 1/8 gets the smallest zoom rather
    // than full size.
    if (zoomed(w, photoview::kZoomLadder[0]) >= cw || zoomed(h, photoview::kZoomLadder[0]) >= ch)
        return photoview::kZoomLadder[0];
    return 1.0;
}

void CPhotoView::SetZoom(double zoom)
{
    // A render reads the zoom before each tile: none may run across the change.
    m_pDoc->GetDisplayCache().DetachView(this);
    // The clamp also protects the conversions, which divide by this value.
    m_dZoom = ClampZoom(zoom);
}

CSize CPhotoView::ZoomedImageSize() const
{
    CPoint z(m_pDoc->GetWidth(), m_pDoc->GetHeight());
    ScaleToClient(&z);
    return CSize(z.x, z.y);
}

CPoint CPhotoView::ScrollForCentre(const POINT* c)
{
    CRect v;
    GetClientRect(&v);
    ClientToImageRect(&v, FALSE);
    // Steps back from the centre by half the visible size, in image pixels: a view 400 wide at
    // zoom 2 spans 200, so a centre at 150 gives 50, and scaling turns that into a scroll position
    // of 100.
    CPoint p(c->x + Trunc((v.Width() + 1) * -0.5), c->y + Trunc((v.Height() + 1) * -0.5));
    // A centre near the left or top edge would otherwise ask for a negative scroll position.
    p.x = std::max<LONG>(p.x, 0);
    p.y = std::max<LONG>(p.y, 0);
    ScaleToClient(&p);
    return p;
}

CPoint CPhotoView::ClientCentreImagePoint()
{
    CRect r;
    GetClientRect(&r);
    CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    AddScrollOffset(&c);
    ClientToImage(&c, FALSE);
    return c;
}

void CPhotoView::SetScrollPositions(CPoint p, bool bounded)
{
    if (!m_pFrame)
        return;
    const CSize z = ZoomedImageSize();
    // One coordinate outside the zoomed image rejects the whole point, so neither bar moves.
    if (bounded && !(p.x >= 0 && p.x < z.cx && p.y >= 0 && p.y < z.cy))
        return;
    // A bar is moved only in a direction where the zoomed image is larger than the view.
    if (z.cx > width())
        m_pFrame->GetHorzBar()->SetPos(p.x);
    if (z.cy > height())
        m_pFrame->GetVertBar()->SetPos(p.y);
}

void CPhotoView::RecalcFrameBars()
{
    if (!m_pFrame)
        return;
    const CSize size = m_pFrame->GetBarsClientSize();
    m_pFrame->RecalcBars(size.cx, size.cy);
}

void CPhotoView::Relayout(CPoint p, unsigned flags)
{
    // The positions and the frame's layout come before the centring offset, which is worked out
    // from the view size that the layout leaves.
    SetScrollPositions(p, flags & RELAYOUT_BOUNDED);
    RecalcFrameBars();
    m_pDoc->GetDisplayCache().Redraw(m_dZoom, nullptr);
    if (flags & RELAYOUT_CENTRE)
        CalcCentringOffset();
    Invalidate(TRUE);
    UpdateRulers(0);
}

void CPhotoView::ShowScrollBars(bool show)
{
    if (!m_pFrame)
        return;
    m_pFrame->GetHorzBar()->setVisible(show);
    m_pFrame->GetVertBar()->setVisible(show);
}

void CPhotoView::ShowBarsForExtent()
{
    if (!m_pFrame)
        return;
    CRect v;
    GetClientRect(&v);
    ClientToImageRect(&v, FALSE);
    if (v.Height() <= m_pDoc->GetHeight())
        m_pFrame->GetVertBar()->show();
    if (v.Width() <= m_pDoc->GetWidth())
        m_pFrame->GetHorzBar()->show();
}

// At an end of the ladder the zoom stays and so does the view: the centre
// point's rounding would otherwise move it by an image pixel.
bool CPhotoView::ZoomStaysAt(double zoom)
{
    // An exact comparison is enough, since m_dZoom is itself a result of the clamp: doubling the
    // top step is clamped back to the very same value.
    if (ClampZoom(zoom) != m_dZoom)
        return false;
    Invalidate(FALSE);
    return true;
}

void CPhotoView::ZoomIn(const POINT* centre)
{
    if (ZoomStaysAt(m_dZoom * 2))
        return;
    SetZoom(m_dZoom * 2);
    // Bars that come or go with the new zoom change the view size, which ScrollForCentre measures
    // next.
    UpdateScrollBars();
    const CPoint p = ScrollForCentre(centre);
    UpdateScrollBars();
    Relayout(p, RELAYOUT_BOUNDED | RELAYOUT_CENTRE);
}

void CPhotoView::ZoomOut(const POINT* centre)
{
    if (ZoomStaysAt(m_dZoom * 0.5))
        return;
    ShowScrollBars(false);
    SetZoom(m_dZoom * 0.5);
    ShowBarsForExtent();
    const CPoint p = ScrollForCentre(centre);
    UpdateScrollBars();
    Relayout(p, 0);
}

void CPhotoView::ZoomToRect(RECT* rect)
{
    rect->left = std::max<LONG>(rect->left, 0);
    const int rw = rect->right - rect->left, rh = rect->bottom - rect->top;
    // At the top of the ladder, or for a rectangle without area, only repaint.
    if (m_dZoom == photoview::kZoomLadder[7] || rw <= 0 || rh <= 0) {
        Invalidate(FALSE);
        return;
    }
    CRect v;
    GetClientRect(&v);
    ClientToImageRect(&v, FALSE);
    if (v.Width() <= 0 || v.Height() <= 0) {
        Invalidate(FALSE);
        return;
    }
    // The tighter side sets the factor so that the whole rectangle stays visible: for a view of
    // 400 by 300 image pixels and a rectangle of 100 by 100, height allows 3 and width 4, and 3 is
    // taken.
    const double f = double(rw) / rh < double(v.Width()) / v.Height() ? double(v.Height()) / rh
                                                                         : double(v.Width()) / rw;
    // A factor below one millionth counts as zero and leaves the zoom alone.
    if (Trunc(f * 1000000) != 0)
        SetZoom(m_dZoom * f);
    UpdateScrollBars();
    // Scaled only now, because the bars count pixels at the new zoom.
    CPoint p(rect->left, rect->top);
    ScaleToClient(&p);
    Relayout(p, RELAYOUT_BOUNDED);
}

void CPhotoView::SetZoomAt(double zoom, int x, int y)
{
    SetZoom(zoom);
    UpdateScrollBars();
    const POINT c{x, y};
    const CPoint p = ScrollForCentre(&c);
    UpdateScrollBars();
    Relayout(p, RELAYOUT_BOUNDED | RELAYOUT_CENTRE);
}

void CPhotoView::ScrollToCenter()
{
    UpdateScrollBars();
    const POINT origin{0, 0};
    const CPoint p = ScrollForCentre(&origin);
    UpdateScrollBars();
    SetScrollPositions(p, true);
    RecalcFrameBars();
}

BOOL CPhotoView::ScrollTo(CPoint position)
{
    CScrollDlgBar* horz = m_pFrame ? m_pFrame->GetHorzBar() : nullptr;
    CScrollDlgBar* vert = m_pFrame ? m_pFrame->GetVertBar() : nullptr;
    // Refuses only if both bars are hidden; with one showing, both positions are set.
    if (!horz || !vert || (horz->isHidden() && vert->isHidden()))
        return FALSE;
    horz->SetPos(position.x);
    vert->SetPos(position.y);
    UpdateScrollBars();
    Invalidate(FALSE);
    UpdateRulers(0);
    return TRUE;
}

void CPhotoView::OnViewActualPixels()
{
    ShowScrollBars(false);
    SetZoom(1.0);
    ShowBarsForExtent();
    UpdateScrollBars();
    if (m_pFrame) {
        m_pFrame->GetHorzBar()->SetPos(0);
        m_pFrame->GetVertBar()->SetPos(0);
    }
    RecalcFrameBars();
    m_pDoc->GetDisplayCache().Redraw(m_dZoom, nullptr);
    Invalidate(FALSE);
    UpdateRulers(0);
}

// The client shows the zoomed image with its frame line and one pixel of
// margin on each side, whatever frame the style and the window manager put
// around it (a fixed frame size would leave the image short of its window).
void CPhotoView::SizeFrameToImage()
{
    if (!m_pFrame)
        return;
    const CSize zoomed = ZoomedImageSize();
    // Hidden first, so the new size is not cut by bars the image may no
    // longer need.
    ShowScrollBars(false);
    m_pFrame->show();
    m_pFrame->ResizeForClient(zoomed.cx + kImageSlack, zoomed.cy + kImageSlack);
}

void CPhotoView::OnViewFitWindow()
{
    // A maximised frame has to be restored before SizeFrameToImage can give it a new size.
    if (m_pFrame)
        m_pFrame->showNormal();
    SetZoom(CalcFitZoom());
    m_pDoc->GetDisplayCache().Redraw(m_dZoom, nullptr);
    SizeFrameToImage();
    UpdateScrollBars();
    Invalidate(FALSE);
}

void CPhotoView::OnViewZoomIn()
{
    // The centre is taken at the old zoom and scroll position; after the change the same client
    // point would mean another image point.
    const CPoint c = ClientCentreImagePoint();
    ZoomIn(&c);
}

void CPhotoView::OnViewZoomOut()
{
    const CPoint c = ClientCentreImagePoint();
    ZoomOut(&c);
}

void CPhotoView::UpdateScrollBars()
{
    if (!m_pFrame)
        return;
    const CSize z = ZoomedImageSize();
    const CSize client = ClientSizeForBars(z);
    const int step = photoview::ScrollStep(m_dZoom);
    auto update = [step](CScrollDlgBar* bar, int zoomed, int client, int pos) {
        ScrollInfo info;
        // The last zoomed pixel is the maximum; 0 means nothing to scroll and hides the bar below.
        // An image exactly as large as the client still counts as needing its bar, the same test
        // as in ClientSizeForBars.
        info.nMax = client <= zoomed ? zoomed - 1 : 0;
        // The page is cut to whole steps: a client of 403 with step 4 gives 400.
        info.nPage = client - client % step;
        info.nPos = pos;
        bar->SetInfo(info, TRUE);
        bar->SetLineStep(step);
        bar->setVisible(info.nMax != 0);
    };
    // Both positions are read before either bar receives its new range.
    const CPoint s = GetScrollPosition();
    update(m_pFrame->GetVertBar(), z.cy, client.cy, s.y);
    update(m_pFrame->GetHorzBar(), z.cx, client.cx, s.x);
    // The view takes the place of a bar that went, or gives it up to one
    // that came.
    RecalcFrameBars();
}

// The client the view has once only the bars that the zoomed image needs
// show. Deciding on the view's present size instead, which shown bars cut,
// kept bars that the image no longer needed.
CSize CPhotoView::ClientSizeForBars(CSize zoomed) const
{
    const CSize area = m_pFrame->GetBarsClientSize();
    const int t = CScrollDlgBar::kThickness;
    bool horz = area.cx <= zoomed.cx, vert = area.cy <= zoomed.cy;
    // One bar takes room from the other direction and may make the second one necessary. With an
    // area of 500 by 500, a thickness of 16 and an image of 495 by 600, the vertical bar is needed
    // first; it leaves 484 in width, less than 495, so the horizontal one follows.
    for (int round = 0; round < 2; ++round) {
        vert = area.cy - (horz ? t : 0) <= zoomed.cy;
        horz = area.cx - (vert ? t : 0) <= zoomed.cx;
    }
    return CSize(area.cx - (vert ? t : 0), area.cy - (horz ? t : 0));
}

void CPhotoView::UpdateRulers(int which)
{
    // 0 updates both rulers, 1 only the one that follows the vertical position and 2 only the one
    // that follows the horizontal.
    if (!m_pFrame || which < 0 || which > 2)
        return;
    const CPoint s = GetScrollPosition();
    if (which != 2)
        m_pFrame->SetRulerOrigin(0, s.y);
    if (which != 1)
        m_pFrame->SetRulerOrigin(1, s.x);
}

void CPhotoView::OnHorzScrollPos(int pos)
{
    if (pos < 0)
        return;
    Invalidate(FALSE);
    UpdateRulers(2);
}

void CPhotoView::OnVertScrollPos(int pos)
{
    if (pos < 0)
        return;
    Invalidate(FALSE);
    UpdateRulers(1);
}

void CPhotoView::OnFrameResized()
{
    if (!m_pFrame)
        return;
    UpdateScrollBars();
    UpdateScrollBars();
    UpdateRulers(0);
}

BOOL CPhotoView::OnMouseWheel(UINT flags, short zDelta, CPoint point)
{
    (void)point;
    // The mask covers the mouse buttons, Shift and Ctrl; with one of them held the wheel message
    // is reported as not handled.
    if (!m_pDoc || (flags & 0x1F))
        return FALSE;
    if (CurrentToolIndex() == VIEW_TOOL_ZOOM) {
        const CPoint c = ClientCentreImagePoint();
        // Turning the wheel forward zooms out and turning it back zooms in.
        zDelta >= 0 ? ZoomOut(&c) : ZoomIn(&c);
        return TRUE;
    }
    if (m_pFrame) {
        CScrollDlgBar* bar = m_pFrame->GetVertBar();
        // Moves five units per message, however large the delta is.
        bar->SetPos(bar->GetPos() + (zDelta >= 0 ? -5 : 5));
    }
    Relayout(GetScrollPosition(), RELAYOUT_CENTRE);
    return TRUE;
}
