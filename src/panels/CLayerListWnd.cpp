/*
 * Draws the layer rows and turns mouse input on them into messages to the parent. A press finds
 * its layer through HitTest, reports it and arms a drag; later moves let TrackDropTarget set the
 * insertion line and target, and the release lets EndDrag ask for the move. m_nSource, m_nTarget
 * and m_nInsertY hold the drag between events. A background layer's drag takes a separate route
 * without reordering. DrawRows and HitTest must agree on row height, order and scroll, or clicks
 * land on the wrong layer.
 */
#include "panels/CLayerListWnd.h"

#include "model/document/CPhotoDoc.h"
#include "platform/CFont.h"
#include "platform/CPen.h"
#include "platform/Gdi.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

#include <QEvent>

namespace {

constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr COLORREF kNameColour = RGB(19, 0, 0);
constexpr COLORREF kInsertColour = RGB(255, 0, 0);

bool IsBackground(const CLayer* layer)
{
    return layer && layer->GetFillKind() != FILL_TRANSPARENT;
}

// The kind column's mark: a page for a plain layer, a letter for the text kinds.
void DrawKind(CDC* dc, int kind, const CRect& box)
{
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen* old = dc->SelectObject(&pen);
    dc->SelectStockObject(WHITE_BRUSH);
    dc->Rectangle(&box);
    dc->SelectObject(old);
    if (kind == LAYER_KIND_PLAIN)
        return;
    CFont font;
    font.CreatePointFont(90, QStringLiteral("ｱｼｸｲ"));
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    CRect text = box;
    dc->DrawText(kind == LAYER_KIND_TEXT ? QStringLiteral("T") : QStringLiteral("3D"), &text,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(oldFont);
}

// The visibility box's eye, drawn only for a visible layer.
void DrawEye(CDC* dc, const CRect& box)
{
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->SelectStockObject(WHITE_BRUSH);
    const CPoint c = box.CenterPoint();
    dc->Ellipse(c.x - 6, c.y - 3, c.x + 7, c.y + 4);
    dc->SelectStockObject(BLACK_BRUSH);
    dc->Ellipse(c.x - 2, c.y - 2, c.x + 3, c.y + 3);
    dc->SelectObject(old);
}

} // namespace

CLayerListWnd::CLayerListWnd() = default;

CLayerListWnd::~CLayerListWnd() = default;

void CLayerListWnd::Create(QWidget* parent)
{
    CreateChild(parent, kId, CRect(0, 0, 0, 0));
    setMouseTracking(true);
    show();
}

void CLayerListWnd::CreatePopup()
{
    m_popup.Create(this, 100, 120);
}

void CLayerListWnd::SetDocument(CPhotoDoc* doc)
{
    m_pDoc = doc;
    m_nScroll = 0;
    m_popup.Hide();
    Invalidate(FALSE);
}

// The offset counts rows, not pixels. Only negative values are corrected: past the last row the
// list is drawn empty and HitTest returns -1, so the caller keeps the upper limit.
void CLayerListWnd::SetScrollOffset(int offset)
{
    m_nScroll = std::max(0, offset);
    Invalidate(FALSE);
}

const CLayer* CLayerListWnd::LayerAtRow(int row) const
{
    return m_pDoc ? m_pDoc->GetUserLayerAt(row) : nullptr;
}

// Screen rows run from the top layer down, indexes from the bottom up, so the row is subtracted
// from the count. With 5 layers, scroll 1 and y = 40, the screen row is 1, giving 5 - 1 - 1 = 3,
// and the scroll lowers it to 2.
int CLayerListWnd::HitTest(int x, int y) const
{
    if (!m_pDoc || x < 0 || y < 0 || x >= width() || y >= height())
        return -1;
    const int count = m_pDoc->GetLayerCount();
    int i = count - y / kRowHeight - 1;
    if (i < 0 || i >= count)
        i = -1;
    // The rows leave the floating selection out, as the user-layer indexes do.
    i -= m_nScroll;
    // The scroll may have pushed a -1 lower still, so every negative result is folded back to -1.
    return i < 0 ? -1 : i;
}

bool CLayerListWnd::IsBusy() const
{
    return !m_pDoc || m_pDoc->IsLayerResize();
}

bool CLayerListWnd::IsBackgroundCurrent() const
{
    return m_pDoc && IsBackground(m_pDoc->GetCurrentLayer());
}

const CLayer* CLayerListWnd::LayerUnder(CPoint point, int* index) const
{
    // A layer resize holds the list still.
    if (IsBusy())
        return nullptr;
    *index = HitTest(point.x, point.y);
    return *index < 0 ? nullptr : m_pDoc->GetUserLayerAt(*index);
}

LRESULT CLayerListWnd::Send(UINT msg, int index) const
{
    return SendToParent(msg, WPARAM(index), LPARAM(reinterpret_cast<std::intptr_t>(m_pDoc->GetUserLayerAt(index))));
}

// Each coordinate is cut to 16 bits, and a drag can leave the list: x = -5 travels as 0xFFFB, so
// the receiver must read the halves as signed shorts.
LRESULT CLayerListWnd::SendPoint(UINT msg, CPoint point) const
{
    return SendToParent(msg, 0, MAKELONG(unsigned(point.x) & 0xFFFF, unsigned(point.y) & 0xFFFF));
}

void CLayerListWnd::Track(UINT message, CPoint point)
{
    const QPoint screen = mapToGlobal(QPoint(point.x, point.y));
    m_popup.TrackMessage(message, CPoint(screen.x(), screen.y()));
}

void CLayerListWnd::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags;
    Track(WM_LBUTTONDOWN, point);
    int i = -1;
    const CLayer* layer = LayerUnder(point, &i);
    if (!layer)
        return;
    if (point.x > kEyeColumn) {
        m_ptPress = point;
        m_bButtonDown = true;
        // The selection goes first, since the source index and the background test below both read
        // the state it leaves behind.
        Send(UM_LAYER_SELECT, i);
        // Selecting may have dropped a floating selection, which renumbers.
        m_nSource = HitTest(point.x, point.y);
        m_bBackgroundDrag = IsBackgroundCurrent();
    } else {
        // lParam carries the visibility asked for, not the layer.
        SendToParent(UM_LAYER_SHOW, WPARAM(i), !layer->IsVisible());
    }
    Invalidate(FALSE);
}

void CLayerListWnd::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    Track(WM_MOUSEMOVE, point);
    if (m_bDragging || m_bBackgroundDrag) {
        SetCursorById(kDragCursor);
        SendPoint(UM_LAYER_DRAG_OVER, point);
    }
    // A move event on the very pixel of the press starts no drag. Once the pointer has left it,
    // the mark becomes (-1, -1), so coming back there still counts as movement.
    if (point == m_ptPress)
        return;
    m_ptPress = CPoint(-1, -1);
    if (!m_bButtonDown) {
        m_nInsertY = -1;
        return;
    }
    TrackDropTarget(point);
}

// Finds the gap nearest the pointer. m_nTarget is the index of the layer just above that gap,
// counted with the dragged layer still in place; above the topmost layer it equals the layer
// count. Both gaps beside the dragged layer give m_nSource itself, which EndDrag takes as no move.
void CLayerListWnd::TrackDropTarget(CPoint point)
{
    const int i = HitTest(point.x, point.y);
    // Nothing goes below a background layer.
    if (i < 0 || (i == 0 && IsBackground(m_pDoc->GetUserLayerAt(0))))
        return;
    const int row = m_pDoc->GetLayerCount() - i - 1 - m_nScroll;
    const int rowTop = row * kRowHeight, rowBottom = rowTop + kRowHeight;
    if (point.y - rowTop < rowBottom - point.y) {
        m_nInsertY = rowTop;
        m_nTarget = m_nSource == i ? i : i + 1;
    } else {
        m_nInsertY = rowBottom;
        m_nTarget = m_nSource == i - 1 ? i - 1 : i;
    }
    if (IsBackgroundCurrent())
        return;
    if (!m_bDragging) {
        // The rows are drawn once, before m_bDragging is set; OnPaint then copies this image, so
        // each further move costs one copy and one line.
        m_snapshot = QImage(width(), height(), QImage::Format_RGB32);
        CDC dc(&m_snapshot);
        DrawRows(&dc, CRect(0, 0, width(), height()));
    }
    m_bDragging = true;
    Invalidate(FALSE);
}

void CLayerListWnd::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    m_bButtonDown = false;
    // TrackDropTarget does not start a reordering drag for a background layer, so its release
    // takes the second branch, which reports the drop but asks for no move.
    if (m_bDragging && !m_bBackgroundDrag) {
        EndDrag(point);
    } else if (!m_bDragging && m_bBackgroundDrag) {
        SendPoint(UM_LAYER_DROP, point);
        m_bBackgroundDrag = false;
    }
}

// The drag state is copied and cleared before a message goes out, so a repaint or query during the
// parent's handling sees no drag. The move needs a release inside the list and a target other than
// the source; the drop is reported either way, after the move.
void CLayerListWnd::EndDrag(CPoint point)
{
    m_snapshot = QImage();
    m_bDragging = false;
    const int from = m_nSource, to = m_nTarget;
    m_nSource = m_nTarget = -1;
    m_nInsertY = -1;
    if (rect().contains(point.x, point.y) && from >= 0 && to >= 0 && from != to)
        SendToParent(UM_LAYER_MOVE, 1, MAKELONG(unsigned(from), unsigned(to)));
    SendPoint(UM_LAYER_DROP, point);
    Invalidate(FALSE);
}

void CLayerListWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    (void)flags;
    int i = -1;
    const CLayer* layer = LayerUnder(point, &i);
    if (!layer)
        return;
    if (point.x > kEyeColumn) {
        // Indexed by layer kind, so the order must match the kinds' numbering.
        static constexpr UINT kByKind[] = {UM_LAYER_PROPERTIES, UM_TEXT_LAYER_PROPERTIES, UM_3DTEXT_LAYER_PROPERTIES};
        const int kind = CPhotoDoc::GetLayerKind(layer);
        if (kind <= LAYER_KIND_3DTEXT)
            Send(kByKind[kind], i);
        // The dialog may have changed the list.
        if (const CLayer* again = m_pDoc->GetUserLayerAt(i))
            SendToParent(UM_LAYER_SELECT, WPARAM(i), LPARAM(reinterpret_cast<std::intptr_t>(again)));
    } else {
        SendToParent(UM_LAYER_SHOW, WPARAM(i), !layer->IsVisible());
    }
    Invalidate(FALSE);
}

void CLayerListWnd::leaveEvent(QEvent* event)
{
    CPanelWnd::leaveEvent(event);
    Track(WM_MOUSELEAVE, CPoint(-100, -100));
}

void CLayerListWnd::OnPaint()
{
    CPaintDC dc(this);
    const CRect client(0, 0, width(), height());
    if (!m_bDragging || m_snapshot.isNull()) {
        DrawRows(&dc, client);
        return;
    }
    CDC snapshot(&m_snapshot);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &snapshot, 0, 0, SRCCOPY);
    if (m_nInsertY >= 0)
        dc.FillSolidRect(0, m_nInsertY, client.Width(), 1, kInsertColour);
}

// Walks the list from its end, where the topmost layer is. Layers without a row are skipped before
// the scroll is counted down, so the offset covers only real rows.
void CLayerListWnd::DrawRows(CDC* dc, const CRect& rc) const
{
    dc->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    if (!m_pDoc)
        return;
    int skip = m_nScroll;
    int top = rc.top;
    const CLayerList& layers = m_pDoc->GetLayers();
    for (auto it = layers.rbegin(); it != layers.rend() && top < rc.bottom; ++it) {
        const CLayer* layer = *it;
        if (!CPhotoDoc::IsUserLayer(layer) || (m_pDoc->IsDragCopy() && layer == &m_pDoc->GetDragCopyLayer()))
            continue;
        if (skip-- > 0)
            continue;
        DrawRow(dc, layer, CRect(rc.left, top, rc.right, top + kRowHeight));
        top += kRowHeight;
    }
}

void CLayerListWnd::DrawRow(CDC* dc, const CLayer* layer, const CRect& row) const
{
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const int L = row.left, T = row.top, R = row.right, B = row.bottom;
    const bool current = layer == m_pDoc->GetCurrentLayer() ||
                         (m_pDoc->IsLayerResize() && layer == &m_pDoc->GetResizeLayer());
    if (current) {
        const CRect highlight(L + 73, T + 2, R - 1, B - 2);
        dc->FillSolidRect(&highlight, GetSysColor(COLOR_HIGHLIGHT));
    }
    const CRect eye(L + 8, T + 8, L + 28, T + 28);
    dc->FillSolidRect(&eye, GetSysColor(COLOR_BTNFACE));
    dc->Draw3dRect(&eye, shadow, light);
    if (layer->IsVisible())
        DrawEye(dc, eye);
    dc->FillSolidRect(L + 35, T + 2, 1, kRowHeight - 4, shadow);
    DrawKind(dc, CPhotoDoc::GetLayerKind(layer), CRect(L + 40, T + 4, L + 68, T + 32));
    dc->FillSolidRect(L + 71, T + 2, 1, kRowHeight - 4, shadow);
    dc->Draw3dRect(&row, light, shadow);

    CFont font;
    if (IsBackground(layer))
        font.CreateFont(15, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                        QStringLiteral("Ms Sans Serif"));
    else
        font.CreatePointFont(100, QStringLiteral("ＭＳ Ｐゴシック"));
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(current ? GetSysColor(COLOR_HIGHLIGHTTEXT) : kNameColour);
    CRect name(L + 77, T, R, B);
    dc->DrawText(layer->GetName(), &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(old);
}
