#pragma once

// The crop tool: drag out a frame, then move it, resize it by its eight
// handles, turn it about its rotation centre or move that centre, and crop
// the document to it with a double click or Enter; Esc drops it. The frame
// belongs to the document it was drawn in: once that document leaves crop
// mode (another view was activated, the window closed), the frame is gone.

#include "tools/CTool.h"
#include "tools/CropFrameMath.h"
#include "tools/ToolGeometry.h"

class CPhotoDoc;

// The cursors the tool shows.
enum : UINT {
    CROP_CURSOR_NO_FRAME = 250,
    CROP_CURSOR_INSIDE = 142,
    CROP_CURSOR_PIVOT = 302,
    CROP_CURSOR_TOP_BOTTOM = 1506,
    CROP_CURSOR_LEFT_RIGHT = 1505,
    CROP_CURSOR_RISING = 1507,
    CROP_CURSOR_FALLING = 1508,
    CROP_CURSOR_ROTATE = 1524,
};

// What a press hit: -1 outside, 0 inside, 1..8 handle 0..7, 9 the rotation centre.
enum : int { CROP_HIT_OUTSIDE = -1, CROP_HIT_INSIDE = 0, CROP_HIT_PIVOT = 9 };

class CCropTool : public CTool {
public:
    enum DragMode : int { DRAG_NONE = 0, DRAG_MOVE = 1, DRAG_RESIZE = 2, DRAG_ROTATE = 3, DRAG_PIVOT = 4 };

    ~CCropTool() override = default;

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonDblClk(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;
    void OnKeyUp(IToolView* view, UINT key, UINT repeat, UINT flags) override;
    void OnKeyDown(IToolView* view, UINT key, UINT repeat, UINT flags) override;
    void OnCancel(IToolView* view) override;
    void OnCommit(IToolView* view) override;
    void DrawOverlay(CDC* dc, IToolView* view) override;

    void Reset();
    // Crops the frame's document to the frame (one undo step); nothing without a frame.
    void Apply(IToolView* view);
    // The frame's upright side lengths for a turned crop; nothing written
    // for 0, +-90 and 180 or more degrees.
    void GetEdgeLengths(int angleDegrees, int* first, int* second) const;
    void UpdateCursor(IToolView* view, int x, int y);
    // A frame exists in view's document.
    bool HasFrameIn(IToolView* view);
    // A frame waits to be applied in a document still in crop mode.
    bool IsCropArmed() const override;

    POINT m_ptPivot{0, 0};
    SIZE m_szDrag{0, 0};
    int m_nHit = CROP_HIT_OUTSIDE;
    BOOL m_bArmed = FALSE;
    BOOL m_bPivotAtCentre = TRUE;
    double m_dDragAngle = 0.0;
    double m_dAngle = 0.0;
    int m_nDragMode = DRAG_NONE;
    cropframe::Handles m_aHandles{};

private:
    int HitTest(const IToolView* view, POINT point) const;
    // False when the click only removed the selection and ends there.
    bool ClearSelectionAtPress(IToolView* view);
    void DragOut(IToolView* view, const POINT* point);
    void EndDragOut(IToolView* view, const POINT* point);
    void DragEdit(IToolView* view, const POINT* point);
    void EndDragEdit(IToolView* view, const POINT* point);
    SIZE DragOffset(const IToolView* view, const POINT* point) const;
    cropframe::Handles Preview(const IToolView* view, const POINT* point) const;
    void DrawPreview(IToolView* view);
    RECT BandAt(const IToolView* view, const POINT* point, bool shift, bool alt) const;
    void FollowModifier(IToolView* view, UINT key);
    void Recentre();

    // The document the frame was drawn in; compared, never followed.
    const CPhotoDoc* m_pFrameDoc = nullptr;
    // The XOR feedback on screen now, so that it is erased exactly.
    RubberBandOnScreen m_band;
    bool m_bPreviewShown = false;
    cropframe::Handles m_preview{};
};
