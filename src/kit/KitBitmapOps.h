#pragma once

// Whole-bitmap operations of the toolkit: copies, fill, flip and mirror,
// pixels and palettes, greyscale test, row order, alpha, inversion, colour
// count, locking. Each returns 1 on success and a KitBitmapResult otherwise,
// and leaves its target unchanged when it fails.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

// dst becomes a new bitmap holding a copy of src (pixels, palette, row order,
// resolution); dst's old pixels are freed. dst may not be src.
int KitCopyBitmap(KitBitmapHandle* dst, const KitBitmapHandle* src);
// dst becomes a new bitmap holding the part of src inside the rectangle,
// clipped to src; a rectangle that misses src fails.
int KitCopyBitmapRect(KitBitmapHandle* dst, const KitBitmapHandle* src, int left, int top, int width, int height);
// src's pixels into dst's own storage; both must have the same size and depth.
int KitCopyBitmapData(KitBitmapHandle* dst, const KitBitmapHandle* src);

// 24 and 32 bits: the colour (32 bits opaque); fewer bits: the colour's low
// byte as value or index, so white gives 255 on a mask.
int KitFillBitmap(KitBitmapHandle* bitmap, COLORREF color);
// Top to bottom.
int KitFlipBitmap(KitBitmapHandle* bitmap);
// Left to right.
int KitMirrorBitmap(KitBitmapHandle* bitmap);

constexpr COLORREF KIT_NO_PIXEL = 0xFFFFFFFFu;
// The colour at (x, y); KIT_NO_PIXEL outside the bitmap or without one.
COLORREF KitGetPixel(const KitBitmapHandle* bitmap, int x, int y);

// Palette entries first .. first + count - 1 of a bitmap of up to 8 bits;
// without a palette the grey levels its indices stand for.
int KitGetBitmapColors(const KitBitmapHandle* bitmap, int first, int count, RGBQUAD* colors);
// Sets them; the palette grows to cover the last entry set.
int KitSetBitmapColors(KitBitmapHandle* bitmap, int first, int count, const RGBQUAD* colors);

// 1 when every pixel is grey, 0 when one is not.
int KitIsGreyscale(const KitBitmapHandle* bitmap);
// Brings bottom-first rows to the top-first order.
int KitFixViewPerspective(KitBitmapHandle* bitmap);

// The alpha bytes of a 32-bit bitmap into alpha, a new 8-bit bitmap.
int KitGetBitmapAlpha(const KitBitmapHandle* bitmap, KitBitmapHandle* alpha);
// alpha (8 bits, same size) becomes the bitmap's alpha; a 24-bit bitmap becomes 32-bit.
int KitSetBitmapAlpha(KitBitmapHandle* bitmap, const KitBitmapHandle* alpha);

// Each value v becomes its complement (255 - v on 8 bits); an indexed
// bitmap with a palette has its palette inverted; alpha is kept.
int KitInvertBitmap(KitBitmapHandle* bitmap);
// Number of distinct colours (alpha not counted), or a KitBitmapResult.
int KitColorCount(const KitBitmapHandle* bitmap);

// Around direct pixel access; the pixels never move, so these only check.
int KitLockBitmap(const KitBitmapHandle* bitmap);
int KitUnlockBitmap(const KitBitmapHandle* bitmap);
