// The tool base: capture, shared drag points, modifier keys, Enter and Esc.

#include "tools/CTool.h"

#include "model/document/CPhotoDoc.h"
#include "model/undo/CUndoManager.h"
#include "platform/VirtualKey.h"
#include "tools/IToolView.h"

POINT CTool::s_ptStart = {0, 0};
POINT CTool::s_ptLast = {0, 0};
UINT CTool::s_nFlags = 0;

void CTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    m_bButtonDown = TRUE;
    // Capture keeps moves and the release coming when the pointer leaves the view.
    view->SetCapture();
    // Both points start at the press, so the first move has a valid previous point.
    s_ptStart = s_ptLast = *point;
    s_nFlags = flags;
    view->KillViewTimer(kOutlineTimerId);
}

void CTool::OnLButtonUp(IToolView* view, UINT, POINT*)
{
    m_bButtonDown = FALSE;
    view->ReleaseCapture();
    const CPhotoDoc* doc = view->GetDocument();
    // The press stopped the timer regardless; it restarts only if there is a selection outline to
    // animate.
    if (doc && doc->HasSelection())
        view->SetViewTimer(kOutlineTimerId, kOutlineTimerMs);
}

void CTool::OnLButtonDblClk(IToolView*, UINT, POINT*) {}

void CTool::OnMouseMove(IToolView*, UINT, POINT* point)
{
    s_ptLast = *point;
}

void CTool::OnRButtonDown(IToolView*, UINT, POINT*) {}

void CTool::OnMouseLeaveClient(IToolView*) {}

void CTool::OnSetCursor(IToolView* view, int, UINT cursorId)
{
    // Asked from the view because a modifier pressed or released while another window had the
    // focus sends no key message here.
    m_bShift = view->IsKeyDown(VK_SHIFT);
    m_bCtrl = view->IsKeyDown(VK_CONTROL);
    m_bAlt = view->IsKeyDown(VK_MENU);
    // An id of 0 leaves the cursor unchanged.
    if (cursorId != 0)
        view->SetCursorById(cursorId);
}

// Lets key up and key down share one mapping; null means the key is no modifier.
BOOL* CTool::ModifierFlag(UINT key)
{
    switch (key) {
    case VK_SHIFT:
        return &m_bShift;
    case VK_CONTROL:
        return &m_bCtrl;
    case VK_MENU:
        return &m_bAlt;
    default:
        return nullptr;
    }
}

void CTool::OnKeyUp(IToolView*, UINT key, UINT, UINT)
{
    if (BOOL* flag = ModifierFlag(key))
        *flag = FALSE;
}

void CTool::OnKeyDown(IToolView* view, UINT key, UINT, UINT)
{
    if (key == VK_RETURN)
        OnCommit(view);
    else if (key == VK_ESCAPE)
        OnCancel(view);
    else if (BOOL* flag = ModifierFlag(key))
        *flag = TRUE;
}

void CTool::OnCancel(IToolView*) {}

void CTool::OnCommit(IToolView*) {}

// client is a copy, so the caller's point stays in client pixels and can still go to the base
// handlers.
POINT CTool::ToImage(const IToolView* view, POINT client, BOOL truncate)
{
    view->ClientToImage(&client, truncate);
    return client;
}

void CTool::RecordUndo(IToolView* view, int code)
{
    if (CUndoManager* undo = view->GetUndoManager())
        undo->RecordAction(code);
}
