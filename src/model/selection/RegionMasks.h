#pragma once

// Plain pixel work on 8-bit selection masks shared by the selection's files.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

#include <cstdint>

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
// A canvas rectangle whose sides and sums stay far from overflowing int.
bool Placeable(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
bool AnyAbove0(const KitBitmapHandle& mask);
// Moves the pixels of src into dst (src is left empty).
void Adopt(KitBitmapHandle* dst, KitBitmapHandle* src);

} // namespace regionmask
