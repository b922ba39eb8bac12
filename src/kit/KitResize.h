#pragma once

// Scaling a bitmap to a new size in place.

#include "kit/KitBitmapHandle.h"

constexpr int KIT_RESIZE_SMOOTH = 2;  // area average when shrinking, bilinear when growing

// Without KIT_RESIZE_SMOOTH each pixel takes the nearest source pixel (any
// depth); smooth needs 8, 24 or 32 bits. A 0 width or height gives an empty bitmap.
int KitResizeBitmap(KitBitmapHandle* bitmap, int width, int height, int flags);
