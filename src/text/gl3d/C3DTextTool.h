#pragma once

// The 3-D text tool: a box dragged on the canvas opens the 3-D text dialog
// for a new text of the box's size; while the current layer is a 3-D text
// layer a tracker box stands around it, whose inside moves the layer,
// whose grips resize it (the dialog draws the text again at the new
// size), and a double click inside which edits the text.

#include "tools/CTool.h"
#include "tools/ToolGeometry.h"

class C3DTextLayer;
class CPhotoDoc;

class C3DTextTool : public CTool {
public:
    // Boxes narrower or lower than this (client pixels) are ignored.
    static constexpr int kMinBox = 10;

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonDblClk(IToolView* view, UINT flags, POINT* point) override;
    // Over a grip of the box, its resize cursor.
    void OnSetCursor(IToolView* view, int mouseState, UINT cursorId) override;
    void DrawOverlay(CDC* dc, IToolView* view) override;

    // The current 3-D text layer of the view's document, or nullptr when
    // the box is not shown.
    static const C3DTextLayer* BoxLayer(IToolView* view);

private:
    enum class Drag { None, Move, Resize, Band };

    // The layer's box in scrolled client pixels.
    static CRect ClientBox(const IToolView* view, const C3DTextLayer& layer);
    CRect DraggedBox(const POINT& point) const;
    CRect ToImageBox(IToolView* view, CRect box) const;
    void FinishMove(IToolView* view, const CRect& box);
    void FinishResize(IToolView* view, const CRect& box);
    void FinishBand(IToolView* view, CRect box);
    // The edit dialog on the box layer at a size; true on OK.
    bool EditLayer(IToolView* view, const C3DTextLayer* layer, const CRect& imageBox);
    static void Changed(IToolView* view, int undoCode);

    Drag m_drag = Drag::None;
    int m_nGrip = 0;
    CRect m_rcStart;  // the box when the drag began, scrolled client pixels
    RubberBandOnScreen m_band;
};
