/*
 * Hosts one tool palette in place of tabbed pages and passes it the bar's size, saving, idle
 * updates and tool keys.
 */
#include "panels/CMainToolBar.h"

#include "app/CMainFrame.h"
#include "panels/CMainToolDlg.h"
#include "platform/UserMessages.h"

CMainToolBar::CMainToolBar(const PropertyBarPlace& place, CMainFrame* frame, ToolColors& colors)
    : CPropertyBar(place), m_pFrame(frame), m_colors(colors)
{
}

CMainToolBar::~CMainToolBar() = default;

// The palette sits in a plain host window rather than under tabs: the bar
// has no tab strip.
BOOL CMainToolBar::CreatePages()
{
    GetSheet().hide();
    m_pHost = new QWidget(GetClientWindow());
    m_pHost->setObjectName(QStringLiteral("IDC_%1").arg(kHostId));
    m_pHost->show();
    m_pDlg = new CMainToolDlg(m_pFrame, m_colors, m_pHost);
    m_pDlg->show();
    // Runs last, as it ends by clicking the button of the group run last.
    m_pDlg->OnInitDialog();
    return TRUE;
}

void CMainToolBar::OnClientSize(UINT type, int cx, int cy)
{
    CPropertyBar::OnClientSize(type, cx, cy);
    // A size can arrive before CreatePages has made the host; the palette is made with it, so one
    // test covers both.
    if (!m_pHost)
        return;
    m_pHost->setGeometry(0, 0, cx, cy);
    m_pDlg->setGeometry(0, 0, cx, cy);
}

void CMainToolBar::SaveState()
{
    CPropertyBar::SaveState();
    if (m_pDlg)
        m_pDlg->SaveState(GetSection());
}

void CMainToolBar::OnUpdateCmdUI()
{
    CPropertyBar::OnUpdateCmdUI();
    if (!m_pDlg || !m_pFrame)
        return;
    m_pDlg->SyncPressedGroup();
    const IActiveDocumentWindow* window = m_pFrame->GetActiveDocumentWindow();
    // Without an active document the mode is 0, which the palette does not count as grey.
    m_pDlg->SetColorMode(window ? window->ColorMode() : 0);
}

int CMainToolBar::CurrentSubToolButton() const
{
    return m_pDlg ? m_pDlg->CurrentSubToolButton() : 0;
}

void CMainToolBar::SendToolKey(WPARAM virtualKey, LPARAM keyData)
{
    SendUserMessage(m_pDlg, UM_TOOL_KEY, virtualKey, keyData);
}
