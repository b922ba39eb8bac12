#pragma once

// Painters for windows outside the document: a bitmap fitted into an
// owner-drawn item (the open dialog's preview, the fill dialog's pattern),
// a document preview with a frame placed on its canvas, and the rubber-band
// line drawn so that drawing it again erases it. They keep no state.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

class CDC;

// What an owner-drawn item gets to paint with: its context and rectangle.
struct DRAWITEMSTRUCT {
    CDC* hDC = nullptr;
    RECT rcItem{0, 0, 0, 0};
};

// The part of item, less a margin of 3, that a picture of width x height
// fills while keeping its shape; empty when either size is not positive.
CRect FitPreviewRect(const RECT& item, int width, int height);

// Nothing when bitmap is nullptr or empty.
void DrawKitBitmapItem(const DRAWITEMSTRUCT* item, const KitBitmapHandle* bitmap, COLORREF back);
// The canvas of canvasSize fitted into the item, the bitmap at offset on it.
void DrawDocumentPreview(const DRAWITEMSTRUCT* item, const KitBitmapHandle* bitmap, const SIZE* canvasSize,
                         const POINT* offset, COLORREF back);
// rop2 is R2_NOT or R2_NOTXORPEN, so that the same line drawn twice erases itself.
void DrawXorLine(CDC* dc, const POINT* from, const POINT* to, int rop2);
