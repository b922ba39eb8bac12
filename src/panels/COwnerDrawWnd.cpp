/*
 * Hands painting and clicks to callbacks along with the client rectangle's bounds; an empty
 * callback is skipped, so nothing is drawn or run.
 */
#include "panels/COwnerDrawWnd.h"

#include "platform/widgets/CPaintDC.h"

COwnerDrawWnd::COwnerDrawWnd(QWidget* parent, DrawItem draw) : CWnd(parent), m_draw(std::move(draw)) {}

void COwnerDrawWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect item;
    GetClientRect(&item);
    if (m_draw)
        m_draw(&dc, item);
}

void COwnerDrawWnd::OnLButtonUp(UINT, CPoint point)
{
    CRect item;
    GetClientRect(&item);
    if (m_clicked && item.PtInRect(point))
        m_clicked();
}
