#pragma once

// Plain pixel work on 8-bit selection masks shared by the selection's files.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

namespace regionmask {

// An 8-bit mask of the size, all 0; false when it cannot be had.
bool Allocate(KitBitmapHandle* mask, int width, int height);
// src copied into dst with its top-left at (x, y), clipped to dst.
void Paint(KitBitmapHandle* dst, const KitBitmapHandle& src, int x, int y);
// The canvas rectangle a mask at origin covers.
inline CRect Placed(const KitBitmapHandle& mask, POINT origin)
{
    return CRect(origin.x, origin.y, origin.x + mask.Width, origin.y + mask.Height);
}
// Each value v becomes 255 - v, whatever palette the bitmap carries.
void Invert(KitBitmapHandle* mask);
bool AnyAbove0(const KitBitmapHandle& mask);
// Moves the pixels of src into dst (src is left empty).
void Adopt(KitBitmapHandle* dst, KitBitmapHandle* src);

} // namespace regionmask
