#pragma once

// The magic wand: a click selects the pixels of a colour near the clicked
// one, on the current layer, on the composite of all layers or, in channel
// mode, on the mask channel; the result replaces the selection or is added
// (Shift), subtracted (Alt) or intersected (both). A press inside the
// selection without modifiers drags the selection outline instead, and a
// click there without a drag removes the selection.

#include "tools/CTool.h"

// What a release does.
enum : int {
    MAGIC_NEW = 0,
    MAGIC_ADD = 1,
    MAGIC_SUBTRACT = 2,
    MAGIC_INTERSECT = 3,
    MAGIC_DRAG_SELECTION = 4,
};

class CMagicTool : public CTool {
public:
    ~CMagicTool() override = default;

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnLButtonUp(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;

    int m_nCombine = MAGIC_NEW;
    // The option bar's settings: "Contiguous", "All Layers", "Value".
    BOOL m_bContiguous = FALSE;
    BOOL m_bAllLayers = FALSE;
    int m_nTolerance = 0;
    BOOL m_bMoved = FALSE;

private:
    void EndSelectionDrag(IToolView* view, const POINT* point);
    void SelectAtPress(IToolView* view);

    // The press fell outside the canvas: its release does nothing.
    BOOL m_bOffCanvas = FALSE;
};
