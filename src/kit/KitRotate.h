#pragma once

// Turning a bitmap about its centre. Angles are in hundredths of a degree;
// a positive angle turns the picture the way RotatePoint turns a point
// (clockwise on screen, where y grows downwards).

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

constexpr int KIT_ROTATE_RESIZE = 1;  // the bitmap grows to hold the whole turned picture
constexpr int KIT_ROTATE_SMOOTH = 2;  // bilinear sampling instead of the nearest pixel

// 8-, 24- and 32-bit bitmaps, in place. Uncovered pixels get fill (its low
// byte on 8 bits). Multiples of 90 degrees move pixels exactly, smooth or not.
int KitRotateBitmap(KitBitmapHandle* bitmap, int angle, int flags, COLORREF fill);
