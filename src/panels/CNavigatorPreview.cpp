/*
 * Draws a thumbnail of the document with a rectangle for the visible part, and scrolls the view
 * when that rectangle is dragged. ComputeLayout supplies the geometry that painting, dragging and
 * scrolling share through m_layout. SetView rebuilds the thumbnail as well, while UpdateViewRect
 * renews just the layout. A drag moves the rectangle at once and then sets the frame's scroll bars
 * in proportion.
 */
#include "panels/CNavigatorPreview.h"

#include "model/document/CPhotoDoc.h"
#include "platform/CPen.h"
#include "platform/Gdi.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"
#include "kit/KitBitmapDC.h"
#include "view/CChildFrame.h"
#include "view/CHorzScrollDlgBar.h"
#include "view/CPhotoView.h"
#include "view/CVertScrollDlgBar.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

// In a 195 by 99 window a 1520 by 752 image gets scale 0.125 and a 185 by 89 thumbnail at (5, 5).
// A visible part of (400, 200, 800, 400) becomes (50, 25, 95, 45), is shifted to (55, 30, 100, 50)
// and ends as (56, 31, 100, 50). Sizes that leave no room return the layout untouched.
CNavigatorPreview::Layout CNavigatorPreview::ComputeLayout(int cw, int ch, int w, int h, CRect visible)
{
    Layout out;
    if (w <= 0 || h <= 0 || cw <= 5 || ch <= 5)
        return out;
    out.scale = std::min(double(cw - 5) / w, double(ch - 5) / h);
    const int tw = std::max(1, int(w * out.scale - 5)), th = std::max(1, int(h * out.scale - 5));
    out.thumbnail = CRect(0, 0, tw, th);
    out.thumbnail.OffsetRect((cw - tw) / 2, (ch - th) / 2);
    if (visible.IsRectEmpty())
        visible = CRect(0, 0, w, h);
    if (visible.right > w)
        visible.right = w - 1;
    if (visible.bottom > h)
        visible.bottom = h - 1;
    // With the whole image in view the rectangle is the thumbnail itself, since scaling and the
    // 5-pixel reduction would make it look smaller. The test allows w - 1 and h - 1 because the
    // clamping above yields those values.
    if (visible.left <= 0 && visible.top <= 0 && visible.right >= w - 1 && visible.bottom >= h - 1) {
        out.viewRect = out.thumbnail;
    } else {
        out.viewRect = CRect(int(visible.left * out.scale), int(visible.top * out.scale),
                             int(visible.right * out.scale - 5), int(visible.bottom * out.scale - 5));
        // A view of a few image pixels still shows a rectangle to drag.
        out.viewRect.right = std::max(out.viewRect.right, out.viewRect.left + 2);
        out.viewRect.bottom = std::max(out.viewRect.bottom, out.viewRect.top + 2);
        out.viewRect.OffsetRect(out.thumbnail.left, out.thumbnail.top);
        out.viewRect &= out.thumbnail;
    }
    out.viewRect.left += 1;
    out.viewRect.top += 1;
    // The bounds limit the rectangle's centre, not its corners. An odd size is split unevenly:
    // height 19 takes 9 from the top and 10 from the bottom, so the example above gives (27, 14,
    // 168, 84).
    const int hw = out.viewRect.Width() / 2, hh = out.viewRect.Height() / 2;
    out.bounds = CRect(out.thumbnail.left + hw, out.thumbnail.top + hh, out.thumbnail.right - (out.viewRect.Width() - hw),
                       out.thumbnail.bottom - (out.viewRect.Height() - hh));
    return out;
}

void CNavigatorPreview::Create(QWidget* parent)
{
    CreateChild(parent, kId, CRect(0, 0, 0, 0));
    show();
}

void CNavigatorPreview::SetView(CPhotoView* view)
{
    m_view = view;
    m_thumbnail = QImage();
    // Must come before the drawing, which places the picture by m_layout.thumbnail. If there is no
    // composite, m_thumbnail stays null and OnPaint fills the window with the face colour.
    UpdateViewRect();
    const CPhotoDoc* doc = view ? view->GetDocument() : nullptr;
    const CLayer* composite = doc ? doc->GetDisplayCache().GetComposite() : nullptr;
    if (composite && composite->GetImage() && !m_layout.thumbnail.IsRectEmpty()) {
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        m_thumbnail = QImage(width(), height(), QImage::Format_RGB32);
        m_thumbnail.fill(QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
        QPainter painter(&m_thumbnail);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, width() - 1, height() - 1);
        const CRect& t = m_layout.thumbnail;
        // Qt's drawRect covers one pixel more than the given width and height, so this outline
        // lies just outside the thumbnail: columns 4 and 190 for a picture spanning 5 to 190.
        painter.drawRect(t.left - 1, t.top - 1, t.Width() + 1, t.Height() + 1);
        // The composite's rows are blue, green, red: swapped into place.
        const QImage rows = KitBitmapDC::WrapRows(*composite->GetImage()).rgbSwapped();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(t.left, t.top, t.Width(), t.Height()), rows);
    }
    Invalidate(FALSE);
}

void CNavigatorPreview::UpdateViewRect()
{
    const CPhotoDoc* doc = m_view ? m_view->GetDocument() : nullptr;
    m_layout = doc ? ComputeLayout(width(), height(), doc->GetWidth(), doc->GetHeight(), m_view->GetVisibleImageRect())
                   : Layout{};
    Invalidate(FALSE);
}

void CNavigatorPreview::OnSize(UINT type, int cx, int cy)
{
    CPanelWnd::OnSize(type, cx, cy);
    // The stored picture is as large as the window and is copied unscaled when painting, so a new
    // size needs a new picture.
    if (m_view)
        SetView(m_view);
}

void CNavigatorPreview::OnPaint()
{
    CPaintDC dc(this);
    if (m_thumbnail.isNull()) {
        dc.FillSolidRect(0, 0, width(), height(), GetSysColor(COLOR_BTNFACE));
        return;
    }
    CDC source(&m_thumbnail);
    dc.BitBlt(0, 0, width(), height(), &source, 0, 0, SRCCOPY);
    CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    // This mode keeps the red channel underneath and inverts green and blue, so the outline is red
    // over white and cyan over black.
    const int rop = dc.SetROP2(R2_NOTXORPEN);
    dc.Rectangle(&m_layout.viewRect);
    dc.SetROP2(rop);
    dc.SelectObject(old);
}

void CNavigatorPreview::DragTo(CPoint point)
{
    const CRect& b = m_layout.bounds;
    // std::clamp requires low <= high; the inner max guarantees that even if the bounds come out
    // reversed.
    const int x = std::clamp(point.x, b.left, std::max(b.left, b.right));
    const int y = std::clamp(point.y, b.top, std::max(b.top, b.bottom));
    m_layout.viewRect.OffsetRect(x - m_layout.viewRect.CenterPoint().x, y - m_layout.viewRect.CenterPoint().y);
    ScrollViewTo(x, y);
    Invalidate(FALSE);
}

void CNavigatorPreview::ScrollViewTo(int x, int y)
{
    CChildFrame* frame = m_view ? m_view->GetFrame() : nullptr;
    // With both bars hidden there is nothing to scroll.
    if (!frame || (!frame->GetHorzBar()->isVisible() && !frame->GetVertBar()->isVisible()))
        return;
    const CRect& b = m_layout.bounds;
    auto position = [](int at, int low, int high, int limit) {
        if (at <= low || high <= low)
            return 0;
        // Maps the centre's travel onto the bar's range: x = 98 between 27 and 168 with a limit of
        // 1000 gives int(71 / 141.0 * 1000) = 503. An axis without travel gives 0, which also
        // avoids dividing by zero.
        return at >= high ? limit : int(double(at - low) / (high - low) * limit);
    };
    const int hLimit = frame->GetHorzBar()->ScrollBar()->maximum(), vLimit = frame->GetVertBar()->ScrollBar()->maximum();
    frame->GetHorzBar()->SetPos(position(x, b.left, b.right, hLimit));
    frame->GetVertBar()->SetPos(position(y, b.top, b.bottom, vLimit));
    m_view->Invalidate(FALSE);
    m_view->UpdateRulers(0);
}

void CNavigatorPreview::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags;
    SetCursorById(kHandCursor);
    m_bDragging = true;
    // A press already centres the rectangle on the point, as far as the bounds allow, so a plain
    // click scrolls without any mouse movement.
    DragTo(point);
}

void CNavigatorPreview::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    if (m_bDragging)
        DragTo(point);
}

void CNavigatorPreview::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    m_bDragging = false;
}
