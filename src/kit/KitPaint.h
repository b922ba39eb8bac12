#pragma once

// Painting bitmaps into device contexts, scaled to the nearest pixel, with
// the block-transfer raster operations; and the display-mode word.

#include "kit/KitBitmapHandle.h"
#include "platform/CDC.h"
#include "platform/WinTypes.h"

#include <cstdint>

// Paints src (bitmap pixels) scaled into dst (logical coordinates of dc)
// with rop. Only source pixels inside srcClip and destination pixels inside
// dstClip change; either clip may be nullptr. Indexed bitmaps are painted in
// their palette's colours, 8-bit ones without a palette as grey levels.
int KitPaintBitmap(CDC* dc, const KitBitmapHandle* bitmap, const RECT* src, const RECT* srcClip, const RECT* dst,
                   const RECT* dstClip, DWORD rop);
// KitPaintBitmap with SRCCOPY for a 32-bit bitmap of colours alone (blue,
// green, red and a fourth byte that is ignored: the screen's own layout),
// painted from its rows as they are, without the conversion KitPaintBitmap
// makes of 32-bit bitmaps, whose fourth byte is their alpha.
int KitPaintOpaqueBitmap(CDC* dc, const KitBitmapHandle* bitmap, const RECT* src, const RECT* dst, const RECT* dstClip);
// Paints one band of rows of a bitmap being loaded: rows holds |rowCount|
// rows laid out as bitmap's, image rows firstRow onwards, bottom row first
// when rowCount is negative. src and dst are those of the whole image.
int KitPaintBitmapRows(CDC* dc, const KitBitmapHandle* bitmap, const RECT* src, const RECT* dst, DWORD rop,
                       const BYTE* rows, int firstRow, int rowCount);

// Displays are true colour, so no bitmap needs a paint palette: answers 0 (none).
std::uintptr_t KitCreatePaintPalette(CDC* dc, const KitBitmapHandle* bitmap);

// The display-mode word. Set changes the bits of mask to those of value and
// answers the word as it was, so a painter can restore it.
UINT KitGetDisplayMode();
UINT KitSetDisplayMode(UINT mask, UINT value);
