#pragma once

// Tips, gates and patterns for the stroke buffer tests.

#include <functional>

#include "kit/KitBitmapHandle.h"
#include "model/stroke/CToolLayer.h"

namespace tooltest {

// An owned kit bitmap whose pixels come from a function of the column and row.
struct Bitmap {
    KitBitmapHandle handle;

    Bitmap(int w, int h, int bits, const std::function<int(int, int)>& value)
    {
        KitAllocateBitmap(&handle, w, h, bits);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int b = 0; b < bits / 8; ++b)
                    handle.Row(y)[x * (bits / 8) + b] = BYTE(value(x, y) >> (8 * b));
    }
    ~Bitmap() { KitFreeBitmap(&handle); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int At(int x, int y) const { return handle.Row(y)[x]; }
    const KitBitmapHandle* get() const { return &handle; }
};

inline Bitmap UniformTip(int w, int h, int value)
{
    return Bitmap(w, h, 8, [value](int, int) { return value; });
}

// A document-size gate: 255 inside rect, 0 outside.
inline Bitmap RectGate(int w, int h, const CRect& rect)
{
    return Bitmap(w, h, 8, [rect](int x, int y) { return rect.PtInRect(POINT{x, y}) ? 255 : 0; });
}

inline int CoverageAt(const CToolLayer& buffer, int x, int y) { return buffer.GetMask()->Row(y)[x]; }

} // namespace tooltest
