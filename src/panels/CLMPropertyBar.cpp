/*
 * Hosts the layers page and the channel page in one bar and keeps both on the active view.
 * OnUpdateCmdUI drives this: it asks the frame for its active view, passes it to FollowView and
 * then lets the layers page refresh itself. CreatePages has to succeed first, as it makes the
 * pages that the rest relies on. ConnectLayersBars runs later, when the bars exist, and links the
 * layers page to the navigator and the relay.
 */
#include "panels/CLMPropertyBar.h"

#include "app/CMainFrame.h"
#include "model/document/CPhotoDoc.h"
#include "view/CPhotoView.h"
#include "panels/CChannelBarDlg.h"
#include "panels/CLayerBarDlg.h"
#include "panels/CNIOPropertyBar.h"
#include "panels/CNavigatorBarDlg.h"
#include "panels/CPropertyBars.h"
#include "panels/LayerListRelay.h"
#include "panels/PanelChange.h"

namespace {

constexpr UINT IDB_LAYER_TAB = 332;
constexpr UINT IDB_CHANNEL_TAB = 333;
const QString kLayerPage = QStringLiteral("LayerBar\\");
const QString kChannelPage = QStringLiteral("ChannelBar\\");

} // namespace

CLMPropertyBar::CLMPropertyBar(const PropertyBarPlace& place, CMainFrame* frame) : CPropertyBar(place), m_pFrame(frame)
{
}

CLMPropertyBar::~CLMPropertyBar() = default;

BOOL CLMPropertyBar::CreatePages()
{
    m_pLayerPage = new CLayerBarDlg;
    const CSize size = RememberedPageSize(kLayerPage);
    if (!m_pLayerPage->Create(QString::fromUtf8("ﾚｲﾔｰ"), GetClientWindow(), 0, 0, 204, 238, size.cx, size.cy, FALSE,
                              TRUE, TRUE, TRUE, 0, IDB_LAYER_TAB))
        return FALSE;
    AddPage(m_pLayerPage, kLayerPage);
    // The lambda copies the frame pointer, so it reaches the active view without going through
    // this bar.
    CMainFrame* frame = m_pFrame;
    m_pLayerPage->OnInitDialog([frame] { return ActivePhotoView(frame); });
    m_pChannelPage = new CChannelBarDlg;
    const CSize channelSize = RememberedPageSize(kChannelPage);
    if (!m_pChannelPage->Create(QString::fromUtf8("ﾏｽｸ"), GetClientWindow(), 204, 202, 204, 238, channelSize.cx,
                                channelSize.cy, TRUE, FALSE, TRUE, TRUE, 1, IDB_CHANNEL_TAB))
        return FALSE;
    AddPage(m_pChannelPage, kChannelPage);
    m_pChannelPage->OnInitDialog();
    return TRUE;
}

void CLMPropertyBar::OnUpdateCmdUI()
{
    CPropertyBar::OnUpdateCmdUI();
    if (!m_pLayerPage)
        return;
    FollowView(ActivePhotoView(m_pFrame));
    m_pLayerPage->FollowActiveView();
}

void CLMPropertyBar::FollowView(CPhotoView* view)
{
    // Each page is compared with the new view by itself, because the layers page also changes its
    // view on its own, for example when that view is destroyed.
    const bool changed = view != m_pChannelPage->GetView();
    if (view != m_pLayerPage->GetView())
        m_pLayerPage->UpdateLayers(view);
    if (!changed)
        return;
    // The channel page takes the new view before its tab comes or goes, so
    // the editing mode it switches is the new document's.
    m_pChannelPage->OnDocumentChanged(view);
    const CPhotoDoc* doc = view ? view->GetDocument() : nullptr;
    const int wanted = doc && doc->GetMaskChannel().IsChannelMode() ? 1 : 0;
    // Reached only when the view has changed, so a tab the user picks stays up until another view
    // becomes active. Without a document the tab is left alone.
    if (doc && GetSheet().GetActivePageIndex() != wanted)
        GetSheet().SelectPage(wanted);
}

std::unique_ptr<CPropertyBar> MakeLayersBar(const PropertyBarPlace& place, CMainFrame* frame)
{
    if (place.id == IDB_LAYERS_BAR)
        return std::make_unique<CLMPropertyBar>(place, frame);
    if (place.id == IDB_NAVIGATOR_BAR)
        return std::make_unique<CNIOPropertyBar>(place, frame);
    return nullptr;
}

void ConnectLayersBars(CPropertyBars& bars, LayerListRelay& relay)
{
    auto* layers = dynamic_cast<CLMPropertyBar*>(bars.GetBar(IDB_LAYERS_BAR));
    if (!layers || !layers->LayerPage())
        return;
    // The navigator is optional: without it the relay is still connected. The callback keeps a
    // bare page pointer, so the navigator page must live as long as the layers page can report
    // changes.
    if (auto* navigator = dynamic_cast<CNIOPropertyBar*>(bars.GetBar(IDB_NAVIGATOR_BAR)))
        if (CNavigatorBarDlg* page = navigator->NavigatorPage())
            layers->LayerPage()->SetAfterChange([page](CPhotoView* view) { page->UpdateView(view); });
    relay.SetPage(layers->LayerPage());
}
