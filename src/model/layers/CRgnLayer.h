#pragma once

// The floating selection: the selected pixels of one layer, lifted out of it
// while they are moved or while an adjustment is previewed on them, then
// blended back or thrown away. While a lift is in place the document lists
// this layer directly above its source, and flattening shows the two
// together. Also used as a plain scratch layer.

#include "model/layers/CLayer.h"

class CRgnLayer : public CLayer {
    DECLARE_SERIAL(CRgnLayer)
public:
    CRgnLayer() = default;
    ~CRgnLayer() override = default;

    bool IsFloatingSelection() const override { return true; }

    // Lifts the pixels of source that the selection (mask laid over bounds;
    // nullptr selects all of bounds) covers, with their coverage. With cut
    // the source gives them up: by its fill kind the hole takes white, the
    // background colour, or transparency (and the source is trimmed).
    // FALSE, with nothing changed, while a lift is in place or when the
    // floating bitmaps cannot be made.
    BOOL LiftFromLayer(CLayer* source, const RECT* bounds, const KitBitmapHandle* mask, int docWidth,
                       int docHeight, BOOL cut, COLORREF background);
    // Floats copies of a prepared 24-bit image and 8-bit mask of one size at
    // canvas (x, y), to go back into source. FALSE, with nothing changed,
    // while a lift is in place, for unfit bitmaps or when copying fails.
    BOOL LiftFromBitmap(const KitBitmapHandle* image, const KitBitmapHandle* mask, CLayer* source, int docWidth,
                        int docHeight, int x, int y);
    // Ends the lift: apply blends the floating pixels inside the canvas into
    // the source (grown to cover them), otherwise they are discarded.
    void MergeBack(BOOL apply);
    // Makes layer's canvas rectangle cover rect, its pixels kept in place;
    // FALSE when the layer could not grow.
    static BOOL GrowToInclude(CLayer* layer, RECT rect);

    // Blends these pixels into source as ending a lift there would, also
    // when no lift is in place (a floating selection read from a file).
    void DropOnto(CLayer* source, int docWidth, int docHeight);

    BOOL IsActive() const { return m_bActive; }
    CLayer* GetSourceLayer() const { return m_pSourceLayer; }
    void SetSourceLayer(CLayer* source) { m_pSourceLayer = source; }

private:
    void BlendIntoSource();

    CLayer* m_pSourceLayer = nullptr;  // not owned
    BOOL m_bActive = FALSE;
    int m_nDocWidth = 0;
    int m_nDocHeight = 0;
};
