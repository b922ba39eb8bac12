#pragma once

// Small bitmap loops the layer code needs: allocation of owned handles,
// fills and block copies that clip to both bitmaps.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

namespace layerbits {

// A new handle with w x h pixels of the given depth (24 or 8), or nullptr.
KitBitmapHandle* NewBitmap(int width, int height, int bits);
void DeleteBitmap(KitBitmapHandle*& bitmap);
KitBitmapHandle* CloneBitmap(const KitBitmapHandle* src);

// Fills a rectangle, clipped to the bitmap: 24-bit bitmaps take blue,
// green, red of the colour; 8-bit its low byte.
void Fill(KitBitmapHandle* bitmap, COLORREF colour, const CRect& rect);

// Copies a w x h block from (sx, sy) in src to (dx, dy) in dst, both of one
// depth; whatever lies outside either bitmap is left out.
void CopyBlock(KitBitmapHandle* dst, int dx, int dy, const KitBitmapHandle* src, int sx, int sy, int w, int h);

inline int BytesPerPixel(const KitBitmapHandle* bitmap) { return bitmap->BitsPerPixel / 8; }

} // namespace layerbits
