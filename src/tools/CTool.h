#pragma once

// The base of the tools. The canvas view turns each mouse, cursor and key
// message into one call of the current tool, with the point in scrolled
// client pixels. The base keeps the mouse capture during a drag, the drag
// points shared by all tools, the modifier keys, Enter and Esc, and stops
// the selection outline's animation while a drag runs.

#include "app/IFrameTool.h"
#include "platform/WinTypes.h"
#include "view/IViewTool.h"

class CDC;
class CMainFrame;
class IToolView;

// The view's timer that animates the selection outline.
constexpr UINT kOutlineTimerId = 32903;
constexpr UINT kOutlineTimerMs = 250;

class CTool : public IFrameTool {
public:
    CTool() = default;
    ~CTool() override = default;
    CTool(const CTool&) = delete;
    CTool& operator=(const CTool&) = delete;

    void SetMainFrame(CMainFrame* frame) override { m_pMainFrame = frame; }
    void ClearAltFlag() override { m_bAlt = FALSE; }

    virtual void OnLButtonDown(IToolView* view, UINT flags, POINT* point);
    virtual void OnLButtonUp(IToolView* view, UINT flags, POINT* point);
    virtual void OnLButtonDblClk(IToolView* view, UINT flags, POINT* point);
    virtual void OnMouseMove(IToolView* view, UINT flags, POINT* point);
    virtual void OnRButtonDown(IToolView* view, UINT flags, POINT* point);
    virtual void OnMouseLeaveClient(IToolView* view);
    // mouseState: 1 with a left-button press, 2 with a mouse move, else 0.
    virtual void OnSetCursor(IToolView* view, int mouseState, UINT cursorId);
    virtual void OnKeyUp(IToolView* view, UINT key, UINT repeat, UINT flags);
    virtual void OnKeyDown(IToolView* view, UINT key, UINT repeat, UINT flags);
    virtual void OnCancel(IToolView* view);
    virtual void OnCommit(IToolView* view);
    // The view is going away: forget any drag in it without touching it.
    virtual void OnViewClosed(IToolView* view) { (void)view; }
    // The view's command starts the tool's pending edit (the layer resize).
    virtual void OnStartPendingEdit(IToolView* view) { (void)view; }
    // What the tool draws over the canvas of view at the end of painting.
    virtual void DrawOverlay(CDC* dc, IToolView* view)
    {
        (void)dc;
        (void)view;
    }
    // The dirty rectangle of a painting tool's stroke (image pixels).
    virtual CRect GetStrokeRect() const { return CRect(); }
    // What the canvas's context menu asks of the tool (IViewTool's).
    virtual bool IsShapeInProgress() const { return false; }
    virtual bool IsCropArmed() const { return false; }

    // The flags as the view reads and writes them, under their own names.
    ViewToolFlags m_flags;
    BOOL& m_bButtonDown = m_flags.buttonDown;
    CMainFrame* m_pMainFrame = nullptr;
    BOOL& m_bShift = m_flags.shift;
    BOOL& m_bAlt = m_flags.alt;
    BOOL& m_bCtrl = m_flags.ctrl;

    // One drag at a time in the whole program: its press point, the mouse
    // flags of the press, and the previous point of the drag.
    static POINT s_ptStart;
    static POINT s_ptLast;
    static UINT s_nFlags;

protected:
    // The client point in image pixels: truncated, or rounded.
    static POINT ToImage(const IToolView* view, POINT client, BOOL truncate);
    // One step in the view's undo history; nothing without a history.
    static void RecordUndo(IToolView* view, int code);

private:
    BOOL* ModifierFlag(UINT key);
};
