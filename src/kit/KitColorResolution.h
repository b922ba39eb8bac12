#pragma once

// Changing a bitmap's depth: reduction to 1, 2, 4 or 8 bits with a palette
// and a dithering method, and widening back to 24 or 32 bits.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

// Palette choices (the first that is set wins, in this order: user,
// optimised, Windows, fixed). With none, the result is grey levels.
constexpr int KIT_CRF_FIXED_PALETTE = 1;
constexpr int KIT_CRF_OPTIMIZED_PALETTE = 2;
constexpr int KIT_CRF_BYTEORDER_BGR = 4;  // blue, green, red: the only order there is
constexpr int KIT_CRF_WINDOWS_PALETTE = 8;
constexpr int KIT_CRF_USER_PALETTE = 16;  // the palette argument

// Dithering methods, one in the bits of KIT_CRF_DITHER_MASK.
constexpr int KIT_CRF_NO_DITHERING = 0;
constexpr int KIT_CRF_FLOYD_STEINBERG_DITHERING = 0x10000;
constexpr int KIT_CRF_STUCKI_DITHERING = 0x20000;
constexpr int KIT_CRF_BURKES_DITHERING = 0x30000;
constexpr int KIT_CRF_SIERRA_DITHERING = 0x40000;
constexpr int KIT_CRF_STEVENSON_ARCE_DITHERING = 0x50000;
constexpr int KIT_CRF_JARVIS_DITHERING = 0x60000;
constexpr int KIT_CRF_ORDERED_DITHERING = 0x70000;
constexpr int KIT_CRF_CLUSTERED_DITHERING = 0x80000;
constexpr int KIT_CRF_DITHER_MASK = 0xF0000;

// dst (which may be src) becomes src at bits 1, 2, 4, 8, 24 or 32. Below 24
// bits the palette has colors entries (0: 2 to the power of bits, at most
// that), held in dst's palette; palette and colors are read only with
// KIT_CRF_USER_PALETTE. On failure dst is unchanged.
int KitChangeColorResolution(const KitBitmapHandle* src, KitBitmapHandle* dst, int bits, int flags,
                             const RGBQUAD* palette, int colors);
