#include "panels/CLMPropertyBar.h"

#include "app/CMainFrame.h"
#include "panels/CLayerBarDlg.h"
#include "view/CChildFrame.h"

namespace {

constexpr UINT IDB_LAYER_TAB = 332;
const QString kLayerPage = QStringLiteral("LayerBar\\");

} // namespace

CLMPropertyBar::CLMPropertyBar(const PropertyBarPlace& place, CMainFrame* frame) : CPropertyBar(place), m_pFrame(frame)
{
}

CLMPropertyBar::~CLMPropertyBar() = default;

CPhotoView* CLMPropertyBar::ActiveView(const CMainFrame* frame)
{
    auto* child = frame ? dynamic_cast<CChildFrame*>(frame->GetActiveDocumentWindow()) : nullptr;
    return child ? child->GetView() : nullptr;
}

BOOL CLMPropertyBar::CreatePages()
{
    m_pLayerPage = new CLayerBarDlg;
    const CSize size = RememberedPageSize(kLayerPage);
    if (!m_pLayerPage->Create(QString::fromUtf8("ﾚｲﾔｰ"), GetClientWindow(), 0, 0, 204, 238, size.cx, size.cy, FALSE,
                              TRUE, TRUE, TRUE, 0, IDB_LAYER_TAB))
        return FALSE;
    AddPage(m_pLayerPage, kLayerPage);
    CMainFrame* frame = m_pFrame;
    m_pLayerPage->OnInitDialog([frame] { return ActiveView(frame); });
    return TRUE;
}

void CLMPropertyBar::OnUpdateCmdUI()
{
    CPropertyBar::OnUpdateCmdUI();
    if (m_pLayerPage)
        m_pLayerPage->FollowActiveView();
}

std::unique_ptr<CPropertyBar> MakeLayersBar(const PropertyBarPlace& place, CMainFrame* frame)
{
    if (place.id != IDB_LAYERS_BAR)
        return nullptr;
    return std::make_unique<CLMPropertyBar>(place, frame);
}
