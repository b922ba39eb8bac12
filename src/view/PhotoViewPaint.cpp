// The view's painting: margin, frame lines, the composite from the display
// cache, selection outline, guides and the current tool's overlay.

#include "model/document/CPhotoDoc.h"
#include "platform/CBrush.h"
#include "platform/CPen.h"
#include "platform/Gdi.h"
#include "platform/widgets/CClientDC.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"
#include "view/IViewTool.h"
#include "view/IViewToolHost.h"

namespace {

constexpr COLORREF kMarginColour = 0xC0C0C0;
constexpr COLORREF kGuideColour = 0xFF0000;  // blue

} // namespace

void CPhotoView::OnDraw(CDC* dc)
{
    // The centring offset comes first, because the steps below map image points through it. The
    // steps then paint over one another, so guides and the tool overlay end up on top of the
    // composite.
    CalcCentringOffset();
    CRect clip;
    dc->GetClipBox(&clip);
    // Every paint, not only the erasing ones: the back buffer keeps what was
    // there before, the image at an earlier zoom or place among it.
    FillMargin(dc);
    DrawFrameLines(dc);
    PaintComposite(dc, clip);
    DrawSelectionOutline();
    DrawGuides(dc, &clip);
    DrawToolOverlay(dc);
}

namespace photoview {

// Maps the clip box to image pixels, limits it to the image and maps it back. At zoom 2 with
// centre 0 and scroll 10, a clip from 0 to 101 gives source columns 4 to 57 and client columns -2
// to 104, which cover the clip.
bool CompositePaintRects(int width, int height, double zoom, CPoint centre, CPoint scroll, const RECT& clip,
                         PaintRects* out)
{
    auto toImage = [zoom](LONG v, LONG c) { return LONG(int((v) / zoom) + c); };
    // The target edges are computed from whole image pixels, not from the clip. The same image
    // column therefore lands on the same client column for different clip boxes, and separately
    // painted parts meet without a seam.
    auto toClient = [zoom](LONG v, LONG c, LONG s) { return LONG(int((v - c) * zoom + 0.5) - s); };
    // One more pixel on each side covers the pixels cut by the clip edges.
    CRect src(toImage(clip.left + scroll.x, centre.x) - 1, toImage(clip.top + scroll.y, centre.y) - 1,
              toImage(clip.right + scroll.x, centre.x) + 2, toImage(clip.bottom + scroll.y, centre.y) + 2);
    // A clip that lies wholly in the margin returns false and leaves the output untouched.
    if (!src.IntersectRect(src, CRect(0, 0, width, height)))
        return false;
    out->src = src;
    out->dst = CRect(toClient(src.left, centre.x, scroll.x), toClient(src.top, centre.y, scroll.y),
                     toClient(src.right, centre.x, scroll.x), toClient(src.bottom, centre.y, scroll.y));
    return true;
}

} // namespace photoview

// Only the part of the display bitmap that reaches the clip box is scaled
// and painted, whatever the zoom and the image size.
void CPhotoView::PaintComposite(CDC* dc, const RECT& clip)
{
    photoview::PaintRects rects;
    if (photoview::CompositePaintRects(m_pDoc->GetWidth(), m_pDoc->GetHeight(), m_dZoom, m_ptCentre,
                                       GetScrollPosition(), clip, &rects))
        m_pDoc->GetDisplayCache().Paint(dc, rects.src, rects.dst, &clip);
}

void CPhotoView::DrawFrameLines(CDC* dc)
{
    CRect r(0, 0, m_pDoc->GetWidth(), m_pDoc->GetHeight());
    ImageToClientRect(&r);
    OffsetRectByMinusScroll(&r);
    // The lines lie just outside the image. Left and top have to move out by one, while right and
    // bottom are already one past the last pixel.
    r.left -= 1;
    r.top -= 1;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    CRect clip;
    dc->GetClipBox(&clip);
    // The vertical lines are skipped when the image reaches past the clip on both sides. Otherwise
    // they are drawn only over the clip's height.
    if (!(r.left <= clip.left && r.right > clip.right)) {
        const LONG y0 = std::max(r.top, clip.top), y1 = std::min(r.bottom, clip.bottom);
        dc->MoveTo(r.left, y0);
        dc->LineTo(r.left, y1);
        dc->MoveTo(r.right, y0);
        // LineTo leaves out its end point, so the extra pixel closes the bottom right corner.
        dc->LineTo(r.right, y1 + 1);
    }
    if (!(r.top <= clip.top && r.bottom > clip.bottom)) {
        const LONG x0 = std::max(r.left, clip.left), x1 = std::min(r.right, clip.right);
        dc->MoveTo(x0, r.top);
        dc->LineTo(x1, r.top);
        dc->MoveTo(x0, r.bottom);
        dc->LineTo(x1 + 1, r.bottom);
    }
    // The old pen goes back before the local one is destroyed, since a DC must not be left holding
    // a deleted pen.
    dc->SelectObject(old);
}

BOOL CPhotoView::OnEraseBkgnd(CDC* dc)
{
    CalcCentringOffset();
    FillMargin(dc);
    // TRUE reports the background as erased. Only the margin was filled, so the image area isn't
    // blanked before it is painted.
    return TRUE;
}

void CPhotoView::FillMargin(CDC* dc)
{
    CRect r(0, 0, m_pDoc->GetWidth(), m_pDoc->GetHeight());
    ImageToClientRect(&r);
    OffsetRectByMinusScroll(&r);
    CRect clip;
    dc->GetClipBox(&clip);
    CBrush brush(kMarginColour);
    // The strips are left, right, top and bottom, and the flags below follow the same order. Each
    // stops short of the frame line: for an image from 100 to 300 in a clip from 0 to 400, the
    // left strip ends before column 99 and the right one starts at 301, leaving 99 and 300 to the
    // frame.
    const CRect parts[] = {
        {clip.left, clip.top, r.left - 1, clip.bottom},
        {r.right + 1, clip.top, clip.right, clip.bottom},
        {r.left - 1, clip.top, r.right + 1, r.top - 1},
        {clip.left, r.bottom + 1, r.right + 1, clip.bottom},
    };
    const bool wanted[] = {r.left >= clip.left, r.right <= clip.right, r.top >= clip.top, r.bottom <= clip.bottom};
    for (int i = 0; i < 4; ++i)
        if (wanted[i])
            dc->FillRect(&parts[i], &brush);
}

void CPhotoView::BuildRegionTransform(KitRegionTransform* transform, BOOL identity) const
{
    *transform = KitRegionTransform{};
    // An empty document also gets the default transform, which keeps zero out of the denominators.
    if (identity || m_pDoc->GetWidth() <= 0 || m_pDoc->GetHeight() <= 0)
        return;
    const CSize zoomed = ZoomedImageSize();
    transform->XScaleNumerator = zoomed.cx;
    transform->XScaleDenominator = m_pDoc->GetWidth();
    transform->YScaleNumerator = zoomed.cy;
    transform->YScaleDenominator = m_pDoc->GetHeight();
    // The offset is the client position of image point (0, 0), with centring and scrolling
    // included.
    CPoint origin(0, 0);
    ImageToClient(&origin);
    SubtractScrollOffset(&origin);
    transform->XOffset = origin.x;
    transform->YOffset = origin.y;
}

BOOL CPhotoView::DrawSelectionOutline()
{
    if (!m_pDoc->HasSelection())
        return FALSE;
    KitRegionTransform transform;
    BuildRegionTransform(&transform, FALSE);
    // The outline is drawn through a client DC of its own, so it can be called without a paint in
    // progress.
    CClientDC dc(this);
    return m_pDoc->GetRegion().DrawOutline(&dc, &transform, UINT(m_nOutlinePhase));
}

// Without a DC the line goes through a temporary client DC, and without a clip it spans the whole
// client area. Without a frame the scroll position stands in for the ruler origin.
void CPhotoView::DrawGuideLine(BOOL vertical, int x, int y, CDC* dc, const RECT* clip)
{
    CPoint p(x, y);
    ImageToClient(&p);
    // The rulers keep the scroll position as their origin.
    const CPoint s = GetScrollPosition();
    if (vertical)
        p.x -= m_pFrame ? m_pFrame->GetRulerOrigin(1) : s.x;
    else
        p.y -= m_pFrame ? m_pFrame->GetRulerOrigin(0) : s.y;
    CRect extent;
    if (clip)
        extent = *clip;
    else
        GetClientRect(&extent);
    std::unique_ptr<CClientDC> own;
    if (!dc) {
        own = std::make_unique<CClientDC>(this);
        dc = own.get();
    }
    CPen pen(PS_SOLID, 1, kGuideColour);
    CPen* oldPen = dc->SelectObject(&pen);
    // With this mode, drawing the same line a second time restores the pixels beneath it, so a
    // guide can be removed by redrawing it.
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    if (vertical) {
        dc->MoveTo(p.x, extent.top);
        dc->LineTo(p.x, extent.bottom);
    } else {
        dc->MoveTo(extent.left, p.y);
        dc->LineTo(extent.right, p.y);
    }
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
}

void CPhotoView::DrawGuides(CDC* dc, const RECT* clip)
{
    // The 8 is only a filler: a vertical line uses just its x and a horizontal one just its y.
    for (int x : m_pDoc->GetGuides(1))
        DrawGuideLine(TRUE, x, 8, dc, clip);
    for (int y : m_pDoc->GetGuides(0))
        DrawGuideLine(FALSE, 8, y, dc, clip);
}

void CPhotoView::DrawToolOverlay(CDC* dc)
{
    const int index = CurrentToolIndex();
    IViewTool* tool = CurrentTool();
    switch (index) {
    case VIEW_TOOL_MEASURE: DrawMeasurePoints(dc); break;
    // Crop and layer resize draw their overlay only while their mode is on, so selecting the tool
    // alone shows nothing.
    case VIEW_TOOL_CROP:
        if (tool && m_pDoc->IsCropMode())
            tool->DrawOverlay(dc, this);
        break;
    case VIEW_TOOL_LAYER_RESIZE:
        if (tool && m_pDoc->IsLayerResize())
            tool->DrawOverlay(dc, this);
        break;
    case VIEW_TOOL_3DTEXT:
        if (tool && Is3DTextBoxActive())
            tool->DrawOverlay(dc, this);
        break;
    case VIEW_TOOL_STAMP:
        // The stamp draws its source marker only in its source document's view.
        if (tool)
            tool->DrawOverlay(dc, this);
        break;
    default: break;
    }
}

void CPhotoView::DrawMeasurePoints(CDC* dc)
{
    if (CurrentToolIndex() != VIEW_TOOL_MEASURE || !m_pDoc->HasMeasurement())
        return;
    CPoint pts[3];
    for (int i = 0; i < 3; ++i) {
        pts[i] = m_pDoc->GetMeasurePoints()[i];
        ImageToClient(&pts[i]);
        SubtractScrollOffset(&pts[i]);
    }
    const int mode = m_pDoc->GetMeasureWord();
    // R2_NOT inverts the pixels whatever the pen colour. Mode 1 joins the third point to the first
    // and mode 2 joins it to the second.
    const int oldRop = dc->SetROP2(R2_NOT);
    auto line = [dc](CPoint a, CPoint b) {
        dc->MoveTo(a);
        dc->LineTo(b);
    };
    line(pts[0], pts[1]);
    if (mode == 1)
        line(pts[0], pts[2]);
    else if (mode == 2)
        line(pts[1], pts[2]);
    // The old mode is restored before the point markers, so they appear in the guide colour and
    // not inverted. With mode 0 the third point gets no marker.
    dc->SetROP2(oldRop);
    CPen pen(PS_SOLID, 1, kGuideColour);
    CPen* oldPen = dc->SelectObject(&pen);
    for (int i = 0; i < (mode != 0 ? 3 : 2); ++i)
        dc->Ellipse(pts[i].x - 3, pts[i].y - 3, pts[i].x + 3, pts[i].y + 3);
    dc->SelectObject(oldPen);
}

BOOL CPhotoView::Is3DTextBoxActive() const
{
    return !m_pDoc->GetLayers().empty() && CurrentToolIndex() == VIEW_TOOL_3DTEXT && m_pDoc->GetCurrentLayer() &&
           CPhotoDoc::GetLayerKind(m_pDoc->GetCurrentLayer()) == LAYER_KIND_3DTEXT;
}
