/*
 * Creates the navigator and options pages and passes the main window's state on to them.
 * CreatePages makes, adds and initialises one page after the other and stops at the first that
 * can't be created. Tool changes go straight to the options page, while the idle update lets both
 * pages catch up with the frame.
 */
#include "panels/CNIOPropertyBar.h"

#include "app/CMainFrame.h"
#include "panels/CNavigatorBarDlg.h"
#include "panels/COptionBarDlg.h"
#include "panels/PanelChange.h"

namespace {

constexpr UINT IDB_NAVIGATOR_TAB = 326;
constexpr UINT IDB_OPTIONS_TAB = 327;
const QString kNavigatorPage = QStringLiteral("NavigatorBar\\");
const QString kOptionPage = QStringLiteral("OptionBar\\");

} // namespace

CNIOPropertyBar::CNIOPropertyBar(const PropertyBarPlace& place, CMainFrame* frame) : CPropertyBar(place), m_pFrame(frame)
{
}

CNIOPropertyBar::~CNIOPropertyBar() = default;

BOOL CNIOPropertyBar::CreatePages()
{
    m_pNavigator = new CNavigatorBarDlg;
    const CSize navigatorSize = RememberedPageSize(kNavigatorPage);
    if (!m_pNavigator->Create(QString::fromUtf8("ﾅﾋﾞｹﾞｰﾀ"), GetClientWindow(), 0, 0, 204, 128, navigatorSize.cx,
                              navigatorSize.cy, FALSE, TRUE, TRUE, FALSE, 0, IDB_NAVIGATOR_TAB))
        return FALSE;
    AddPage(m_pNavigator, kNavigatorPage);
    // The lambda keeps the frame pointer, not a view, so the navigator asks for the active view
    // afresh at each call. The frame must therefore outlive the page.
    CMainFrame* frame = m_pFrame;
    m_pNavigator->OnInitDialog([frame] { return ActivePhotoView(frame); });
    m_pOptions = new COptionBarDlg(m_pFrame, m_pFrame->GetToolSettings());
    const CSize optionSize = RememberedPageSize(kOptionPage);
    if (!m_pOptions->Create(QString::fromUtf8("ｵﾌﾟｼｮﾝ"), GetClientWindow(), 204, 128, 204, 128, optionSize.cx,
                            optionSize.cy, TRUE, FALSE, TRUE, FALSE, 1, IDB_OPTIONS_TAB))
        return FALSE;
    AddPage(m_pOptions, kOptionPage);
    m_pOptions->OnInitDialog();
    return TRUE;
}

void CNIOPropertyBar::ShowToolOptions(int tool)
{
    // The page pointer is null until CreatePages reaches it, so a tool change before then is
    // ignored.
    if (m_pOptions)
        m_pOptions->ShowToolOptions(tool, m_pFrame->GetSubTool());
}

void CNIOPropertyBar::OnUpdateCmdUI()
{
    CPropertyBar::OnUpdateCmdUI();
    if (m_pNavigator)
        m_pNavigator->FollowActiveView();
    if (m_pOptions)
        m_pOptions->FollowFrame();
}
