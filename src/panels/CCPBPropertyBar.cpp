/*
 * Builds the colour and palette pages of the bar and tells the colour page which colour mode the
 * active document has. Both pages are given the same ToolColors, so they work on one pair of tool
 * colours. Until CreatePages has made the colour page, the update handler does just the base
 * class's part.
 */
#include "panels/CCPBPropertyBar.h"

#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "panels/CColorBarDlg.h"
#include "panels/CPaletteBarDlg.h"

namespace {

constexpr UINT IDB_COLOR_TAB = 328;
constexpr UINT IDB_PALETTE_TAB = 329;
const QString kColorPage = QStringLiteral("ColorBar\\");
const QString kPalettePage = QStringLiteral("PaletteBar\\");

} // namespace

CCPBPropertyBar::CCPBPropertyBar(const PropertyBarPlace& place, CMainFrame* frame, ToolColors& colors)
    : CPropertyBar(place), m_pFrame(frame), m_colors(colors)
{
}

CCPBPropertyBar::~CCPBPropertyBar() = default;

// A page is added to the bar only after its Create succeeded; the first failure ends the method
// with FALSE, and later pages are not made.
BOOL CCPBPropertyBar::CreatePages()
{
    QWidget* client = GetClientWindow();
    m_pColorPage = new CColorBarDlg(m_pFrame, m_colors);
    const CSize colorSize = RememberedPageSize(kColorPage);
    if (!m_pColorPage->Create(QString::fromUtf8("ｶﾗｰ"), client, 204, 132, 204, 132, colorSize.cx, colorSize.cy, TRUE,
                              FALSE, TRUE, FALSE, 0, IDB_COLOR_TAB))
        return FALSE;
    AddPage(m_pColorPage, kColorPage);
    m_pPalettePage = new CPaletteBarDlg(&m_colors);
    const CSize paletteSize = RememberedPageSize(kPalettePage);
    if (!m_pPalettePage->Create(QString::fromUtf8("ﾊﾟﾚｯﾄ"), client, 204, 0, 204, 120, paletteSize.cx, paletteSize.cy,
                                FALSE, TRUE, TRUE, TRUE, 1, IDB_PALETTE_TAB))
        return FALSE;
    AddPage(m_pPalettePage, kPalettePage);
    // The folder is set before OnInitDialog so that the page's set-up can already use it.
    if (const CMerPhotoApp* app = CMerPhotoApp::Instance())
        m_pPalettePage->SetPaletteFolder(app->m_strPaletteFolder);
    m_pPalettePage->OnInitDialog();
    return TRUE;
}

void CCPBPropertyBar::OnUpdateCmdUI()
{
    CPropertyBar::OnUpdateCmdUI();
    if (!m_pColorPage || !m_pFrame)
        return;
    const IActiveDocumentWindow* window = m_pFrame->GetActiveDocumentWindow();
    // -1 stands for no open document. This may be called often, as the page returns early unless
    // it has to switch between grey and colour.
    m_pColorPage->OnDocumentChanged(window ? window->ColorMode() : -1);
}
