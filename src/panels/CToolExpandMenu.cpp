/*
 * Wraps a tool group's panel in a bar that floats in its own small frame. OnCreatePanel makes the
 * panel, FloatAt places the bar on the screen, and Track passes the mouse on to the panel until
 * the release.
 */
#include "panels/CToolExpandMenu.h"

#include "panels/CCustomMiniDockFrameWnd.h"
#include "panels/CMainToolDlg.h"
#include "panels/CToolMenuDlg.h"
#include "panels/ToolGroupTable.h"

namespace {

constexpr int kFlyoutHeight = 32;

} // namespace

CToolExpandMenu::CToolExpandMenu(const ToolGroupInfo& group, CMainToolDlg* palette)
    : m_group(group), m_pPalette(palette)
{
}

CToolExpandMenu::~CToolExpandMenu()
{
    if (CCustomMiniDockFrameWnd* frame = GetFloatingFrame()) {
        // The bar leaves the frame before the frame is handed to the event loop for deletion, so
        // the frame no longer has it as a child.
        setParent(nullptr);
        frame->deleteLater();
    }
}

BOOL CToolExpandMenu::CreateFlyout(QWidget* mainWindow)
{
    return Create(QString::fromLatin1(m_group.flyoutName), mainWindow, m_group.flyoutBarId, m_group.flyoutWidth,
                  kFlyoutHeight);
}

BOOL CToolExpandMenu::OnCreatePanel()
{
    m_pPanel = new CToolMenuDlg(m_group, m_pPalette, this);
    m_pPanel->show();
    return TRUE;
}

void CToolExpandMenu::OnPanelSize(int cx, int cy)
{
    // Leaves 2 pixels free at the left, top and right and none at the bottom: a height of 32 gives
    // a panel of 30.
    if (m_pPanel)
        m_pPanel->setGeometry(2, 2, cx - 4, cy - 2);
}

void CToolExpandMenu::FloatAt(QWidget* mainWindow, CPoint screenTopLeft)
{
    CCustomMiniDockFrameWnd::FloatBar(this, mainWindow, screenTopLeft);
}

void CToolExpandMenu::HideFlyout()
{
    // The frame is only hidden, so it still exists afterwards.
    if (CCustomMiniDockFrameWnd* frame = GetFloatingFrame())
        frame->hide();
}

void CToolExpandMenu::Track(CPoint screenPoint, bool released)
{
    if (!m_pPanel)
        return;
    if (released)
        m_pPanel->Release(screenPoint);
    else
        m_pPanel->Hover(screenPoint, m_pPalette->State().SubToolOf(m_group.id));
}
