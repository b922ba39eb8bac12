#pragma once

// What the main frame and the application need of the active document
// window (child frame, its view and document). The child frame implements
// it; the frame finds it as the MDI area's current sub-window.

#include "platform/CommandRouter.h"
#include "platform/WinTypes.h"

class CPhotoDoc;
class CUndoManager;
class IGuideRulers;

class IActiveDocumentWindow {
public:
    virtual ~IActiveDocumentWindow() = default;

    // Command routing: the view, its document and the child frame, in that order.
    virtual CommandRouter::Chain CommandTargets() = 0;

    // A crop frame or a layer resize waiting for an answer.
    virtual bool IsCropPending() const = 0;
    virtual bool IsLayerResizePending() const = 0;
    // Carries the pending crop out through the crop tool (recorded for undo)
    // / drops it; both leave crop mode and reset the crop tool.
    virtual void ApplyCrop() = 0;
    virtual void CancelCrop() = 0;
    // Stretches the current layer to the pending rectangle (recorded for
    // undo) / drops it; both end the resize and reset the tool.
    virtual void ApplyLayerResize() = 0;
    virtual void CancelLayerResize() = 0;
    virtual void Repaint(BOOL erase) = 0;

    // The document's colour mode (0 RGB) and whether it has a selection.
    virtual int ColorMode() const = 0;
    virtual bool HasSelection() const = 0;
    // The selection outline's animation timer.
    virtual void SetSelectionAnimation(bool on) = 0;

    // The undo history frees discarded records in the background while the
    // user is idle, and stops at the next input.
    virtual void NotifyIdle(BOOL idle) = 0;

    // The window's document, its view's undo history and its rulers' guides
    // (nullptr while the window has none of them).
    virtual CPhotoDoc* GetDocument() const = 0;
    virtual CUndoManager* GetUndoManager() const = 0;
    virtual IGuideRulers* GetGuideRulers() = 0;
    // The rulers follow a change of the ruler unit.
    virtual void UpdateRulers() = 0;
    // The document's composite is made again from its layers and shown.
    virtual void RefreshComposite() = 0;
};
