#pragma once

// The layer resize tool: the view's layer-resize command arms it with the
// current layer's rectangle while the document shows a working copy of the
// layer in its place. Dragging a grip resizes the rectangle, dragging the
// inside moves it, and each release shows the copy stretched or moved to
// it; a double click inside or Enter stretches the real layer (one undo
// step), Esc drops it. Like the crop frame, the rectangle belongs to the
// document it was armed in.

#include "model/document/ILayerResizeHost.h"
#include "tools/CTool.h"
#include "tools/ToolGeometry.h"

class CPhotoDoc;

class CLayerResizeTool : public CTool, public ILayerResizeHost {
public:
    enum DragMode : int { DRAG_NONE = 0, DRAG_MOVE = 1, DRAG_RESIZE = 2 };

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonDblClk(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;
    void OnCancel(IToolView* view) override;
    void OnCommit(IToolView* view) override;
    void OnStartPendingEdit(IToolView* view) override;
    void DrawOverlay(CDC* dc, IToolView* view) override;

    // ILayerResizeHost
    void ArmLayerResizeTool(const RECT& frame) override;
    void RestorePreviousTool() override;

    void SetCenter(const RECT* rc);
    void Reset();
    bool IsPendingIn(IToolView* view);
    // The grip 1..8 of the normalised rectangle within 4 image pixels of p,
    // 0 inside, -1 outside.
    static int GripAt(const CRect& normalised, POINT p);

    POINT m_ptCentre{0, 0};
    SIZE m_szDrag{0, 0};
    int m_nGrip = 0;
    BOOL m_bPending = FALSE;
    CRect m_rcLayer;  // may be inverted
    int m_nDragMode = DRAG_NONE;

private:
    CRect Normalised() const;
    CRect Dragged(SIZE d) const;
    SIZE DragOffset(const IToolView* view, const POINT* point) const;
    void ShowBand(IToolView* view, const CRect& imageRect);
    void ShowWorkLayer(IToolView* view);
    void UpdateCursor(IToolView* view, const POINT* point);
    void Apply(IToolView* view);

    const CPhotoDoc* m_pResizeDoc = nullptr;  // compared, never followed
    RubberBandOnScreen m_band;
};
