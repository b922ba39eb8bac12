#pragma once

// A tool as the canvas view drives it: every mouse, key and cursor message
// of the view becomes one of these calls, with points in scrolled client
// pixels (client pixels plus the scroll position). The tool base implements
// it; the view keeps no tool state of its own.

#include "app/IFrameTool.h"
#include "platform/WinTypes.h"

class CDC;
class CPhotoView;

// The state of a tool that the view reads and, for the temporary tools and
// an interrupted stroke, writes.
struct ViewToolFlags {
    BOOL buttonDown = FALSE;
    BOOL shift = FALSE;
    BOOL alt = FALSE;
    BOOL ctrl = FALSE;
};

class IViewTool : public IFrameTool {
public:
    virtual void OnLButtonDown(CPhotoView* view, UINT flags, POINT* point) = 0;
    virtual void OnLButtonUp(CPhotoView* view, UINT flags, POINT* point) = 0;
    virtual void OnLButtonDblClk(CPhotoView* view, UINT flags, POINT* point) = 0;
    virtual void OnMouseMove(CPhotoView* view, UINT flags, POINT* point) = 0;
    virtual void OnRButtonDown(CPhotoView* view, UINT flags, POINT* point) = 0;
    virtual void OnMouseLeaveClient(CPhotoView* view) = 0;
    // mode: 1 button press, 2 mouse move, 0 otherwise; cursorId 0 lets the
    // tool choose its cursor.
    virtual void OnSetCursor(CPhotoView* view, int mode, UINT cursorId) = 0;
    virtual void OnKeyUp(CPhotoView* view, UINT key, UINT repeat, UINT flags) = 0;
    virtual void OnKeyDown(CPhotoView* view, UINT key, UINT repeat, UINT flags) = 0;

    virtual ViewToolFlags& Flags() = 0;
    // A polygon with points set but not closed: the view shows no context menu.
    virtual bool IsShapeInProgress() const { return false; }
    // The crop tool's rectangle is drawn and waits to be applied.
    virtual bool IsCropArmed() const { return false; }
    // A painting tool's dirty rectangle of the stroke in progress (image
    // pixels); empty for other tools.
    virtual CRect GetStrokeRect() const { return CRect(); }
    // The tool's pending crop frame or layer resize in view's document is
    // carried out (one undo step) or dropped; nothing when none is pending.
    virtual void CommitPendingEdit(CPhotoView* view) { (void)view; }
    virtual void DropPendingEdit(CPhotoView* view) { (void)view; }
    virtual void StartPendingEdit(CPhotoView* view) { (void)view; }
    // Frames drawn over the canvas at the end of painting (crop frame, layer
    // resize tracker, clone source); the view calls it only when the tool's
    // mode is on.
    virtual void DrawOverlay(CDC* dc, CPhotoView* view)
    {
        (void)dc;
        (void)view;
    }
};
