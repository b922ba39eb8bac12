/*
 * Shows a small window with a layer's thumbnail and name after the pointer has stayed on a row.
 * TrackMessage follows the pointer and starts the show timer when the row changes; OnTimer then
 * calls ShowThumbnail and starts the hide timer. The layer and document pointers are borrowed from
 * the list, set when a row is entered and dropped by Hide, while the bitmap belongs to the popup.
 * Create has to succeed before messages are tracked, because TrackMessage uses the list without
 * checking it.
 */
#include "panels/CPopup.h"

#include "model/document/CPhotoDoc.h"
#include "model/drawing/DrawHelpers.h"
#include "platform/CFont.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

#include <QCursor>
#include <algorithm>

namespace {

constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_MOUSELEAVE = 0x02A3;

// What the thumbnail is drawn from, read from the document in one place.
struct DocumentView {
    int width = 0;
    int height = 0;
    bool floating = false;
    const CLayer* current = nullptr;
    const CLayer* floatingLayer = nullptr;
};

DocumentView ViewOf(CPhotoDoc* doc)
{
    // Without a document the sizes stay 0 and the pointers null.
    DocumentView view;
    if (!doc)
        return view;
    view.width = doc->GetWidth();
    view.height = doc->GetHeight();
    view.floating = doc->IsFloating();
    view.current = doc->GetUserLayerAt(doc->GetCurrentLayerIndex());
    view.floatingLayer = doc->HasSelection() ? &doc->GetFloatingLayer() : nullptr;
    return view;
}

} // namespace

CPopup::CPopup() = default;

CPopup::~CPopup() { FreeThumbnail(); }

BOOL CPopup::Create(IPopupLayerList* list, int cx, int cy)
{
    if (!list)
        return FALSE;
    m_pList = list;
    // The tool tip flag makes this a window of its own that may reach outside the list, although
    // the list remains its parent.
    setParent(list->GetListWindow(), Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Thumb"));
    m_size = CSize(cx, cy);
    m_nRow = -1;
    return TRUE;
}

void CPopup::KillTimers()
{
    KillTimer(kShowTimer);
    KillTimer(kHideTimer);
}

void CPopup::TrackMessage(UINT message, CPoint screenPoint)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_MOUSELEAVE:
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_KEYDOWN:
        // Hide leaves m_nRow as it is, so after a click or key the popup does not come back until
        // the pointer has reached a different row.
        KillTimers();
        Hide();
        return;
    default:
        return;
    }
    const QPoint client = m_pList->GetListWindow()->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y));
    if (client.x() < kEyeColumnWidth) {
        KillTimers();
        Hide();
        return;
    }
    // During a layer drag the row is not followed, so no show timer is started.
    if (m_pList->IsDraggingLayer())
        return;
    const int row = m_pList->RowAtPoint(CPoint(client.x(), client.y()));
    if (row == m_nRow)
        return;
    KillTimers();
    // Hide clears m_pLayer and m_pDoc, so it has to run before the new row's pointers are stored
    // below.
    Hide();
    // Stored even when it is -1, so that coming back to the former row from empty space counts as
    // a change.
    m_nRow = row;
    if (row < 0)
        return;
    CPhotoDoc* doc = m_pList->GetViewDocument();
    if (!doc) {
        m_pLayer = nullptr;
        return;
    }
    m_pDoc = doc;
    m_pLayer = m_pList->LayerAtRow(row);
    if (!m_pLayer)
        return;
    m_pFloatingLayer = ViewOf(doc).floatingLayer;
    SetTimer(kShowTimer, kShowDelayMs);
}

void CPopup::OnTimer(std::uintptr_t id)
{
    if (id == kShowTimer) {
        // Timers repeat until killed, so each one is stopped on its first tick.
        KillTimer(kShowTimer);
        const QPoint cursor = QCursor::pos();
        ShowThumbnail(cursor.x(), cursor.y());
        SetTimer(kHideTimer, kShowTimeMs);
    } else if (id == kHideTimer) {
        KillTimer(kHideTimer);
        Hide();
    }
}

// The longer side is 94 pixels; the shorter one keeps the proportion but
// never drops below one pixel, however thin the document.
CRect CPopup::ThumbnailRect(int docWidth, int docHeight)
{
    // Worked in a 100 pixel square: a 200 by 400 document gives a width of 47 at x 26, and a 400
    // by 100 one gives a height of 23 at y 38. A size of 0 counts as 1, which avoids a division by
    // zero.
    const int w = std::max(docWidth, 1), h = std::max(docHeight, 1);
    if (w < h) {
        const int width = std::max(int(w * 94.0 / h), 1);
        return CRect(CPoint((100 - width) / 2, 3), CSize(width, kThumbnailSide));
    }
    const int height = std::max(int(h * 94.0 / w), 1);
    return CRect(CPoint(3, (100 - height) / 2), CSize(kThumbnailSide, height));
}

void CPopup::FreeThumbnail()
{
    if (m_thumbnail.Width > 1)
        KitFreeBitmap(&m_thumbnail);
    m_thumbnail = KitBitmapHandle();
}

void CPopup::DrawThumbnail()
{
    const DocumentView view = ViewOf(m_pDoc);
    // Pixels of a floating selection are not yet part of the current layer, so for that layer both
    // are combined in a temporary one. Its area is the union of the two rectangles, as the
    // floating part may reach beyond the layer.
    if (m_pFloatingLayer && view.floating && m_pLayer == view.current) {
        CLayer composite;
        const CRect area = m_pLayer->GetRect() | m_pFloatingLayer->GetRect();
        if (composite.CreateFromRect(&area, FILL_TRANSPARENT, 0)) {
            if (m_pFloatingLayer->HasPixels())
                m_pLayer->CompositeWithFloating(&composite, m_pFloatingLayer, nullptr);
            composite.DrawScaled(&m_thumbnail, view.width);
        }
        return;
    }
    m_pLayer->DrawScaled(&m_thumbnail, view.width);
}

void CPopup::ShowThumbnail(int x, int y)
{
    if (!m_pLayer || !m_pDoc)
        return;
    const DocumentView view = ViewOf(m_pDoc);
    m_rcThumbnail = ThumbnailRect(view.width, view.height);
    // The old bitmap goes before the handle is filled again, or its memory would be lost.
    FreeThumbnail();
    // If the allocation fails the popup still appears, with the name but no picture.
    if (KitAllocateBitmap(&m_thumbnail, m_rcThumbnail.Width(), m_rcThumbnail.Height(), 24) == 1)
        DrawThumbnail();
    // Set off from the pointer so that the window does not open beneath it.
    setGeometry(x + 10, y + 16, m_size.cx, m_size.cy);
    show();
    Invalidate(TRUE);
}

void CPopup::Hide()
{
    hide();
    m_pLayer = nullptr;
    m_pDoc = nullptr;
    FreeThumbnail();
}

void CPopup::OnPaint()
{
    CPaintDC dc(this);
    const CRect client(0, 0, width(), height());
    CBrush info(GetSysColor(COLOR_INFOBK));
    CBrush* oldBrush = dc.SelectObject(&info);
    dc.Rectangle(&client);
    // The info brush must be out of dc before it is destroyed.
    dc.SelectObject(oldBrush);
    if (!m_pLayer)
        return;
    CFont font;
    font.CreatePointFont(100, QStringLiteral("ＭＳ Ｐゴシック"));
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    CRect name(client.left + 1, client.bottom - 20, client.right - 1, client.bottom);
    // A name too wide for the strip is left aligned, so that its beginning stays readable. In a
    // popup 100 wide the strip is 98.
    const bool fits = dc.GetTextExtent(m_pLayer->GetName()).cx <= name.Width();
    dc.DrawText(m_pLayer->GetName(), &name, fits ? DT_CENTER : DT_LEFT);
    dc.SelectObject(oldFont);
    dc.Rectangle(&m_rcThumbnail);
    if (m_thumbnail.Width > 0)
        DrawKitBitmap(&m_thumbnail, &dc, m_rcThumbnail, nullptr);
}
