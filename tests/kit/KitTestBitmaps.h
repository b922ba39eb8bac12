#pragma once

// Small bitmaps the kit tests build and compare.

#include "kit/KitBitmapHandle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace kittest {

// Owns a handle for one test.
struct Bitmap {
    KitBitmapHandle h;
    Bitmap() { InitBitmapHandle(&h); }
    Bitmap(int w, int ht, int bits)
    {
        InitBitmapHandle(&h);
        EXPECT_EQ(KitAllocateBitmap(&h, w, ht, bits), 1);
    }
    ~Bitmap() { KitFreeBitmap(&h); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    KitBitmapHandle* operator->() { return &h; }
    KitBitmapHandle* get() { return &h; }
};

// Bytes per pixel of a byte-addressed depth.
inline int Step(const KitBitmapHandle& b) { return b.BitsPerPixel / 8; }

// Read-only on a const bitmap.
template <class Handle>
auto* At(Handle& b, int x, int y) { return b.Row(y) + x * Step(b); }

// Every channel of every pixel from f(x, y, channel).
inline void Paint(KitBitmapHandle& b, const std::function<int(int, int, int)>& f)
{
    for (int y = 0; y < b.Height; ++y)
        for (int x = 0; x < b.Width; ++x)
            for (int k = 0; k < Step(b); ++k)
                At(b, x, y)[k] = BYTE(f(x, y, k));
}

// Pixel bytes only, padding left out.
inline bool SamePixels(const KitBitmapHandle& a, const KitBitmapHandle& b)
{
    if (a.Width != b.Width || a.Height != b.Height || a.BitsPerPixel != b.BitsPerPixel)
        return false;
    const auto n = std::size_t((a.Width * a.BitsPerPixel + 7) / 8);
    for (int y = 0; y < a.Height; ++y)
        if (std::memcmp(a.Row(y), b.Row(y), n) != 0)
            return false;
    return true;
}

// A distinct value per pixel and channel, so any misplaced byte shows.
inline int Distinct(int x, int y, int k) { return (x * 7 + y * 31 + k * 101 + 1) & 255; }

} // namespace kittest
