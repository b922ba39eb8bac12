#include "view/CMainFrameViewHost.h"

#include "app/CCustomStatusBar.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "view/IViewTool.h"

namespace {

// The drawn panes after the message pane: layer position, layer size,
// pointer, colour, opacity.
constexpr int kPointerPane = 3;
constexpr int kColourPane = 4;
constexpr int kCoveragePane = 5;
const QString kDashes = QStringLiteral("---");

} // namespace

int CMainFrameViewHost::GetCurrentToolIndex() const
{
    return m_frame->GetCurrentToolIndex();
}

void CMainFrameViewHost::StoreCurrentToolIndex(int index)
{
    m_frame->StoreCurrentToolIndex(index);
}

int CMainFrameViewHost::GetSelectedToolIndex() const
{
    return m_frame->GetSelectedToolIndex();
}

IViewTool* CMainFrameViewHost::GetTool(int index) const
{
    return dynamic_cast<IViewTool*>(m_frame->GetTool(index));
}

CMainFrameViewHost::StatusTexts CMainFrameViewHost::FormatStatus(int x, int y, COLORREF colour, int coverage,
                                                                 BOOL valid)
{
    StatusTexts texts;
    texts.position = x < 0 || y < 0 ? kDashes : QStringLiteral("%1, %2").arg(x).arg(y);
    if (!valid || coverage < 0) {
        texts.colour = kDashes;
        texts.coverage = kDashes;
        return texts;
    }
    texts.colour = QString::asprintf("%3d, %3d, %3d", int(GetRValue(colour)), int(GetGValue(colour)),
                                     int(GetBValue(colour)));
    texts.coverage = QString::number(coverage);
    return texts;
}

void CMainFrameViewHost::UpdateStatusBar(CPhotoDoc* doc, int x, int y, COLORREF colour, int coverage, BOOL valid)
{
    (void)doc;
    CCustomStatusBar* bar = m_frame->GetStatusBar();
    if (!bar)
        return;
    const StatusTexts texts = FormatStatus(x, y, colour, coverage, valid);
    bar->SetPaneText(kPointerPane, texts.position);
    bar->SetPaneText(kColourPane, texts.colour);
    bar->SetPaneText(kCoveragePane, texts.coverage);
}

CSize CMainFrameViewHost::GetFrameClientSize() const
{
    const QWidget* client = m_frame->GetMDIClient();
    return client ? CSize(client->width(), client->height()) : CSize(m_frame->width(), m_frame->height());
}
