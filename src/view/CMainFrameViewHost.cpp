/*
 * Hands the canvas view's requests to the main frame through a borrowed pointer, so m_frame must
 * not be null and has to outlive the last call made here.
 */
#include "view/CMainFrameViewHost.h"

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "view/IViewTool.h"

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
    // Gives nullptr when the frame's object at that index does not implement IViewTool.
    return dynamic_cast<IViewTool*>(m_frame->GetTool(index));
}

void CMainFrameViewHost::UpdateStatusBar(CPhotoDoc* doc, int x, int y, COLORREF colour, int coverage, BOOL valid)
{
    m_frame->UpdateStatusBar(doc, x, y, colour, coverage, valid);
}

CSize CMainFrameViewHost::GetFrameClientSize() const
{
    const QWidget* client = m_frame->GetMDIClient();
    // Without an MDI client widget, the size of the whole main frame is used.
    return client ? CSize(client->width(), client->height()) : CSize(m_frame->width(), m_frame->height());
}

int CMainFrameViewHost::GetRulerUnit() const
{
    return m_frame->GetRulerUnit();
}
