/*
 * Gives a bar its layout size, its drag context and a way to find the frame around it through its
 * parent widgets.
 */
#include "panels/CControlBar.h"

#include "panels/CCustomDockContext.h"
#include "panels/CCustomMiniDockFrameWnd.h"

CControlBar::CControlBar()
{
    setFocusPolicy(Qt::NoFocus);
}

CControlBar::~CControlBar() = default;

CSize CControlBar::CalcDynamicLayout(int, DWORD) { return m_sizeLayout; }

CCustomMiniDockFrameWnd* CControlBar::GetFloatingFrame() const
{
    QWidget* dockBar = parentWidget();
    // The frame is the bar's grandparent, with the dock bar in between; any other grandparent
    // fails the cast and gives nullptr.
    return dockBar ? dynamic_cast<CCustomMiniDockFrameWnd*>(dockBar->parentWidget()) : nullptr;
}

UINT CControlBar::GetDockBarId() const
{
    auto* dockBar = dynamic_cast<CPanelWnd*>(parentWidget());
    return dockBar ? dockBar->GetDlgCtrlID() : 0;
}

void CControlBar::EnableDocking(DWORD)
{
    if (!m_pDockContext)
        m_pDockContext = std::make_unique<CCustomDockContext>(this);
}
