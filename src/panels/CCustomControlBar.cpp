/*
 * Cuts a client rectangle out of the bar's window, keeps the client window fitted to it, and turns
 * mouse input on the rest into frame drags or box releases. A size change recomputes the rectangle
 * first and then calls OnClientSize with it. The mouse handlers convert to screen points at once,
 * since the hit test and the drag context both work in those.
 */
#include "panels/CCustomControlBar.h"

#include "panels/CCustomDockContext.h"
#include "panels/FrameGeometry.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

CCustomControlBar::CCustomControlBar()
{
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
}

BOOL CCustomControlBar::Create(const QString& windowName, QWidget* parent, UINT id, DWORD)
{
    if (!parent)
        return FALSE;
    m_pDockSite = parent;
    setParent(parent);
    hide();
    SetDlgCtrlID(id);
    SetWindowText(windowName);
    m_dwEdges |= kEdgeBorders;
    return TRUE;
}

void CCustomControlBar::OnFrameSized(CSize client)
{
    // A client of 196 x 96 gives a layout size of 200 x 100.
    SetLayoutSize(CSize(client.cx + 4, client.cy + 4));
}

void CCustomControlBar::CalcInsideRect(CRect& rc, UINT dockBarId)
{
    // Floating, a 200 x 100 window leaves 3, 5, 197, 97. Docked at the top it leaves 5, 5, 195,
    // 90, since the sides and the bottom lose 2 more and the bottom then loses the 5-pixel edge.
    rc.left += 3;
    rc.top += 5;
    rc.right -= 3;
    rc.bottom -= 3;
    if (dockBarId != AFX_IDW_DOCKBAR_FLOAT) {
        rc.left += 2;
        rc.right -= 2;
        rc.bottom -= 2;
    }
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_TOP: m_dwEdges |= kEdgeBottom; break;
    case AFX_IDW_DOCKBAR_LEFT: m_dwEdges |= kEdgeRight; break;
    case AFX_IDW_DOCKBAR_RIGHT: m_dwEdges |= kEdgeLeft; break;
    case AFX_IDW_DOCKBAR_BOTTOM: m_dwEdges |= kEdgeTop; break;
    default: break;
    }
    if (m_dwEdges & kEdgeBorders) {
        if (m_dwEdges & kEdgeLeft) rc.left += m_nEdgeWidth;
        if (m_dwEdges & kEdgeRight) rc.right -= m_nEdgeWidth;
        if (m_dwEdges & kEdgeTop) rc.top += m_nEdgeWidth;
        if (m_dwEdges & kEdgeBottom) rc.bottom -= m_nEdgeWidth;
    }
}

void CCustomControlBar::RecalcNonClient()
{
    // CalcInsideRect only adds edge flags, so the last side's must go first or old edges would
    // keep cutting.
    m_dwEdges &= ~(kEdgeLeft | kEdgeRight | kEdgeTop | kEdgeBottom);
    CRect rc(0, 0, width(), height());
    CalcInsideRect(rc, GetDockBarId());
    // A window smaller than its margins gives an empty rectangle, not a negative one.
    rc.right = std::max(rc.right, rc.left);
    rc.bottom = std::max(rc.bottom, rc.top);
    m_rcClient = rc;
    if (m_pClient)
        m_pClient->setGeometry(rc.left, rc.top, rc.Width(), rc.Height());
}

void CCustomControlBar::SetClientWindow(QWidget* client)
{
    m_pClient = client;
    RecalcNonClient();
}

void CCustomControlBar::OnSize(UINT type, int, int)
{
    RecalcNonClient();
    OnClientSize(type, m_rcClient.Width(), m_rcClient.Height());
}

void CCustomControlBar::OnClientSize(UINT, int, int) {}

void CCustomControlBar::DrawNonClient(CDC*, CRect) {}

UINT CCustomControlBar::OnNcHitTest(CPoint) { return HTCLIENT; }

void CCustomControlBar::OnNcLButtonUp(UINT, CPoint) {}

void CCustomControlBar::OnPaint()
{
    CPaintDC dc(this);
    const CRect window(0, 0, width(), height());
    dc.FillSolidRect(&window, GetSysColor(COLOR_BTNFACE));
    DrawNonClient(&dc, m_rcClient);
}

void CCustomControlBar::OnLButtonDown(UINT, CPoint point)
{
    point = ScreenPoint(point);
    // A press on a box waits for its release.
    if (OnNcHitTest(point) != HTCLIENT)
        return;
    if (CCustomDockContext* drag = GetDockContext(); drag && GetDockBarId() != 0)
        drag->StartDrag(point);
    FocusMainWindow();
}

void CCustomControlBar::OnMouseMove(UINT, CPoint point)
{
    point = ScreenPoint(point);
    if (CCustomDockContext* drag = GetDockContext(); drag && drag->IsDragging())
        drag->Move(point);
}

void CCustomControlBar::OnLButtonUp(UINT, CPoint point)
{
    point = ScreenPoint(point);
    if (CCustomDockContext* drag = GetDockContext(); drag && drag->IsDragging()) {
        // The release that ends a drag is used up here and never reaches the box test.
        drag->EndDrag(point);
        return;
    }
    const UINT hit = OnNcHitTest(point);
    if (hit != HTCLIENT)
        OnNcLButtonUp(hit, point);
}
