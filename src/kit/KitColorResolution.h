#pragma once

// Changing a bitmap's depth: reduction to 1, 2, 4 or 8 bits with a palette
// and a dithering method, and widening back to 24 or 32 bits.
//
// The arithmetic of a reduction to n = min(colors or 2^bits, 2^bits) entries:
// - Palettes. Grey (no palette flag): level i = (255 i + (n - 1) / 2) / (n - 1)
//   in integers. Fixed: grey levels for n <= 4; for n <= 16 the sixteen
//   basic display colours (R, G, B): black; 128 in red, green, red and
//   green, blue, red and blue, green and blue; 192 grey; 128 grey; 255 in
//   the same six orders; white; else red 0..7, green 0..7, blue 0..3 (blue
//   fastest), each level l of L as l * 255 / (L - 1). Windows: as fixed for
//   n <= 16; else black, the six 128 colours, 192 grey, (192, 220, 192),
//   (166, 202, 240), the 6 x 6 x 6 cube of multiples of 51 (blue fastest),
//   twenty greys i * 255 / 21 for i = 1..20, (255, 251, 240),
//   (160, 160, 164), 128 grey, the six 255 colours and white, cut at n.
//   Optimised: the image's own colours, ordered by red,
//   green, blue as one number, when there are no more than n; else a median
//   cut of the 5-5-5 histogram (the box with most pixels split at the median
//   of its longest side until n boxes or none splits), each entry the mean
//   of its box's pixels rounded half up.
// - Nearest entry: least squared distance in blue, green and red; the lower
//   index on a tie. With the grey palette each pixel first becomes its level
//   (299 R + 587 G + 114 B + 500) / 1000.
// - Error diffusion (Floyd Stein, Stucki, Burkes, Sierra, Stevenson Arce,
//   Jarvis): rows top to bottom, pixels left to right. A pixel's wanted value
//   per channel is its own plus the sum of the weighted errors owed to it
//   divided by the kernel's divisor, rounded half away from zero; the entry
//   is the one nearest the wanted value clamped to 0..255, and the error
//   wanted - entry (unclamped) goes to the neighbours with the weights
//   (dx, dy: weight) over the divisor:
//     Floyd Stein /16: (1,0) 7; (-1,1) 3, (0,1) 5, (1,1) 1.
//     Stucki /42: (1,0) 8, (2,0) 4; (-2..2,1) 2 4 8 4 2; (-2..2,2) 1 2 4 2 1.
//     Burkes /32: (1,0) 8, (2,0) 4; (-2..2,1) 2 4 8 4 2.
//     Sierra /32: (1,0) 5, (2,0) 3; (-2..2,1) 2 4 5 4 2; (-1..1,2) 2 3 2.
//     Stevenson Arce /200: (2,0) 32; (-3,1) 12, (-1,1) 26, (1,1) 30, (3,1) 16;
//       (-2,2) 12, (0,2) 26, (2,2) 12; (-3,3) 5, (-1,3) 12, (1,3) 12, (3,3) 5.
//     Jarvis /48: (1,0) 7, (2,0) 5; (-2..2,1) 3 5 7 5 3; (-2..2,2) 1 3 5 3 1.
//   Errors owed to pixels outside the image are dropped.
// - Ordered and Clustered: with the cell's level v of an 8 x 8 Bayer map
//   (c = 64 cells) or of a 4 x 4 map that grows dots from its centre
//   (c = 16), at (x mod size, y mod size), every channel is offset by
//   ((2v + 1 - c) s) / (2c), truncated towards zero, and clamped before the
//   nearest entry is taken; s = 255 / (levels - 1) with levels = n for the
//   grey palette, else round(cube root of n), at least 2.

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

// The flags of the reduction dialogs' list items, in their order: the
// dithering "None", "Ordered", "Floyd Stein", "Stucki", "Burkes", "Sierra",
// "Stevenson Arce", "Jarvis", "Clustered"; the palette "Fixed", "Optimized",
// "Windows". An item out of range counts as the first.
int KitDitherFlagOfItem(int item);
int KitPaletteFlagOfItem(int item);

// dst (which may be src) becomes src at bits 1, 2, 4, 8, 24 or 32. Below 24
// bits the palette has colors entries (0: 2 to the power of bits, at most
// that), held in dst's palette; palette and colors are read only with
// KIT_CRF_USER_PALETTE. On failure dst is unchanged.
int KitChangeColorResolution(const KitBitmapHandle* src, KitBitmapHandle* dst, int bits, int flags,
                             const RGBQUAD* palette, int colors);
