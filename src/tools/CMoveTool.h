#pragma once

// The move tool. A drag moves, in whole image pixels, one of four things:
// the selected pixels of the current layer (lifted into the floating
// selection at the first move), the floating selection, the whole current
// layer, or the selection outline alone. Alt leaves a copy behind, Ctrl
// first makes the topmost layer under the pointer current, Esc puts
// everything back as it was at the press. A drag released over another
// document's canvas copies the moved object there and puts everything back
// in its own.

#include <memory>

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"
#include "tools/CTool.h"

class CLayer;
class CPhotoDoc;
class DocumentEdit;

class CMoveTool : public CTool {
public:
    // What the gesture moves.
    enum State : int {
        STATE_FLOATING = 0x08,  // the floating selection
        STATE_LIFT = 0x10,      // the selected pixels, lifted at the first move
        STATE_OUTLINE = 0x20,   // the selection outline
        STATE_LAYER = 0x40,     // the whole moved layer
        STATE_COPY = 0x80,      // Alt: a copy, taken at the first move
        STATE_OUTSIDE = 0x100,  // the pointer has left the view
    };
    // What the gesture has done.
    enum Gesture : int {
        GESTURE_ON_FLOATING = 1,
        GESTURE_LIFTED = 2,
        GESTURE_STAMPED = 4,
    };

    CMoveTool();
    ~CMoveTool() override;

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;
    void OnSetCursor(IToolView* view, int mouseState, UINT cursorId) override;
    void OnCancel(IToolView* view) override;
    void OnViewClosed(IToolView* view) override;

    int GetState() const { return m_nState; }
    int GetGesture() const { return m_nGesture; }

protected:
    // Whether the tool bar has the move tool chosen (not only the temporary Ctrl tool).
    virtual bool IsSelectedTool() const;

private:
    // Ctrl: the topmost layer under p becomes current; false when there is none.
    bool PickLayer(IToolView* view, POINT p);
    void PressWithSelection(IToolView* view, POINT p);
    void PressWithoutSelection(IToolView* view, POINT p);
    // The first move inside the selection lifts it; false ends the gesture.
    bool Lift(IToolView* view);
    // The selected part of the current layer floats; false, with the
    // selection as it was, when none of the layer is selected.
    bool LiftSelected(CPhotoDoc* doc);
    void StampFloatingCopy(IToolView* view);
    void StartDragCopy(IToolView* view);
    void MoveLayer(IToolView* view, int dx, int dy);
    // Outside the view the pointer shows whether the canvas under it takes a drop.
    void TrackOutside(IToolView* view, POINT client);
    // Another document's canvas there takes the moved object: an RGB or
    // grey one anything, an indexed one only the floating selection. A
    // second window of the same document takes nothing.
    bool CanDropAt(IToolView* view, POINT client) const;
    void ReleaseOutside(IToolView* view, POINT client);
    void RestoreStart(IToolView* view, const DocumentEdit& edit);
    void SaveLayer(const CLayer* layer);
    void ForgetGesture();
    // The render starts again once edit closes.
    void Refresh(IToolView* view, DocumentEdit& edit);

    int m_nState = 0;
    int m_nGesture = 0;
    POINT m_ptStart{0, 0};  // image position of the moved object at the press
    POINT m_ptPress{0, 0};  // the press in image pixels
    CRect m_rcSaved;        // selection bounds at the press
    KitBitmapHandle m_savedMask;
    const CLayer* m_pMoved = nullptr;
    const CLayer* m_pCopySource = nullptr;  // the layer a drag copy was made of
    // The current layer before the gesture changed its pixels.
    std::unique_ptr<CLayer> m_pSavedLayer;
    bool m_bDragCopy = false;
};
