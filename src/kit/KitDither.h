#pragma once

// Mapping colours to palette indices, with or without dithering.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

namespace kitdither {

enum class Method { None, FloydSteinberg, Stucki, Burkes, Sierra, StevensonArce, Jarvis, Ordered, Clustered };

// Writes index rows of dst (1, 2, 4 or 8 bits, src's size) for src's
// colours. With grey set, colours are taken by their grey level, so a grey
// palette gets the level nearest to each pixel's brightness.
void Quantise(const KitBitmapHandle& src, KitBitmapHandle& dst, const RGBQUAD* palette, int count, Method method,
              bool grey);

} // namespace kitdither
