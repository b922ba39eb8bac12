/*
 * Forwards the canvas view's calls to one tool, replacing the view pointer with its wrapper from
 * m_views. As creates a wrapper at first use and returns the same one afterwards, so tools can
 * store and compare the pointer. When a view is destroyed, Forget tells the tool first and then
 * deletes the wrapper.
 */
#include "tools/CViewToolBridge.h"

#include "view/CPhotoView.h"

CViewToolBridge::CViewToolBridge(std::unique_ptr<CTool> tool) : m_tool(std::move(tool)) {}

CViewToolBridge::~CViewToolBridge() = default;

IToolView* CViewToolBridge::As(CPhotoView* view)
{
    std::unique_ptr<PhotoViewToolView>& slot = m_views[view];
    if (!slot) {
        slot = std::make_unique<PhotoViewToolView>(view);
        // Qt emits destroyed from the QObject destructor, when the CPhotoView part is already
        // gone, so Forget uses view only as a map key.
        QObject::connect(view, &QObject::destroyed, &m_context, [this, view] { Forget(view); });
    }
    return slot.get();
}

void CViewToolBridge::Forget(CPhotoView* view)
{
    // Looked up with find, because As would make a new wrapper for the dying view.
    const auto it = m_views.find(view);
    if (it == m_views.end())
        return;
    // Must come before the erase: the tool may hold this wrapper and compares it with its own
    // pointers.
    m_tool->OnViewClosed(it->second.get());
    m_views.erase(it);
}

void CViewToolBridge::OnLButtonDown(CPhotoView* view, UINT flags, POINT* point)
{
    m_tool->OnLButtonDown(As(view), flags, point);
}

void CViewToolBridge::OnLButtonUp(CPhotoView* view, UINT flags, POINT* point)
{
    m_tool->OnLButtonUp(As(view), flags, point);
}

void CViewToolBridge::OnLButtonDblClk(CPhotoView* view, UINT flags, POINT* point)
{
    m_tool->OnLButtonDblClk(As(view), flags, point);
}

void CViewToolBridge::OnMouseMove(CPhotoView* view, UINT flags, POINT* point)
{
    m_tool->OnMouseMove(As(view), flags, point);
}

void CViewToolBridge::OnRButtonDown(CPhotoView* view, UINT flags, POINT* point)
{
    m_tool->OnRButtonDown(As(view), flags, point);
}

void CViewToolBridge::OnMouseLeaveClient(CPhotoView* view)
{
    m_tool->OnMouseLeaveClient(As(view));
}

void CViewToolBridge::OnSetCursor(CPhotoView* view, int mode, UINT cursorId)
{
    m_tool->OnSetCursor(As(view), mode, cursorId);
}

void CViewToolBridge::OnKeyUp(CPhotoView* view, UINT key, UINT repeat, UINT flags)
{
    m_tool->OnKeyUp(As(view), key, repeat, flags);
}

void CViewToolBridge::OnKeyDown(CPhotoView* view, UINT key, UINT repeat, UINT flags)
{
    m_tool->OnKeyDown(As(view), key, repeat, flags);
}

void CViewToolBridge::CommitPendingEdit(CPhotoView* view)
{
    // Takes the same path as Enter in CTool::OnKeyDown.
    m_tool->OnCommit(As(view));
}

void CViewToolBridge::DropPendingEdit(CPhotoView* view)
{
    // Takes the same path as Esc.
    m_tool->OnCancel(As(view));
}

void CViewToolBridge::DrawOverlay(CDC* dc, CPhotoView* view)
{
    m_tool->DrawOverlay(dc, As(view));
}

void CViewToolBridge::StartPendingEdit(CPhotoView* view)
{
    m_tool->OnStartPendingEdit(As(view));
}
