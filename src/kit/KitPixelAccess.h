#pragma once

// Pixel reading and writing shared by the bitmap calls: packed indices of
// 1-, 2- and 4-bit rows (leftmost pixel in the high bits, as files store
// them), the colour an index stands for, and rows widened to blue, green, red.

#include "kit/KitBitmapHandle.h"

namespace kitpx {

// A handle the calls may read: allocated, with pixels unless it is empty.
inline bool IsUsable(const KitBitmapHandle* bitmap)
{
    return bitmap && bitmap->Allocated && bitmap->Width >= 0 && bitmap->Height >= 0
        && (bitmap->Bits() || bitmap->Width == 0 || bitmap->Height == 0);
}

inline bool IsIndexed(int bits) { return bits == 1 || bits == 2 || bits == 4; }

// Bytes per pixel of the byte-addressed depths, 0 for packed ones.
inline int BytesPerPixel(int bits) { return bits >= 8 ? bits / 8 : 0; }

inline int GetIndex(const BYTE* row, int x, int bits)
{
    if (bits == 8)
        return row[x];
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (x % perByte + 1);
    return (row[x / perByte] >> shift) & ((1 << bits) - 1);
}

inline void PutIndex(BYTE* row, int x, int bits, int value)
{
    if (bits == 8) {
        row[x] = BYTE(value);
        return;
    }
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (x % perByte + 1);
    const int mask = ((1 << bits) - 1) << shift;
    BYTE& b = row[x / perByte];
    b = BYTE((b & ~mask) | ((value << shift) & mask));
}

// The colour of an index: the palette entry, or a grey level spread over
// 0..255 when the bitmap has no palette (an 8-bit mask is its own grey).
RGBQUAD IndexColor(const KitBitmapHandle& bitmap, int index);

// Row y as width blue, green, red triples.
void ReadRowBgr(const KitBitmapHandle& bitmap, int y, BYTE* out);

// Copies everything but the pixels and the paint-palette word from one handle to another.
void CopyAttributes(KitBitmapHandle* dst, const KitBitmapHandle& src);
// fresh (new pixels of the same kind) takes bitmap's place: bitmap's
// attributes and paint-palette word carry over, its old pixels are freed.
void ReplacePixels(KitBitmapHandle* bitmap, KitBitmapHandle* fresh);

// Grey level of a colour, rounded; exact for grey colours.
inline int Luminance(int r, int g, int b) { return (299 * r + 587 * g + 114 * b + 500) / 1000; }

} // namespace kitpx
