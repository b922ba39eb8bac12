#pragma once

// Small bitmap loops the layer code needs: allocation of owned handles,
// fills and block copies that clip to both bitmaps.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

class CDC;

namespace layerbits {

// A new handle with w x h pixels of the given depth (24 or 8), or nullptr.
KitBitmapHandle* NewBitmap(int width, int height, int bits);
void DeleteBitmap(KitBitmapHandle*& bitmap);
KitBitmapHandle* CloneBitmap(const KitBitmapHandle* src);

// Fills a rectangle, clipped to the bitmap: 24-bit bitmaps take blue,
// green, red of the colour; 8-bit its low byte.
void Fill(KitBitmapHandle* bitmap, COLORREF colour, const CRect& rect);

// Copies a w x h block from (sx, sy) in src to (dx, dy) in dst, both of one
// depth; whatever lies outside either bitmap is left out.
void CopyBlock(KitBitmapHandle* dst, int dx, int dy, const KitBitmapHandle* src, int sx, int sy, int w, int h);

// A toolkit device context kept on one bitmap slot of a layer. Bitmaps are
// replaced and reallocated in place by many callers, so the context is
// checked against the bitmap's pixels on every use and made again when
// they moved: it never draws into freed rows.
class BitmapDC {
public:
    BitmapDC() = default;
    ~BitmapDC() { Release(); }
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;

    // The context on bitmap's current pixels; nullptr without a bitmap or
    // for a depth no context draws on.
    CDC* For(KitBitmapHandle* bitmap);
    void Release();

private:
    // The pixels the context wraps.
    struct Rows {
        const BYTE* data = nullptr;
        int width = 0, height = 0, bits = 0, stride = 0;
        friend bool operator==(const Rows&, const Rows&) = default;
    };
    static Rows RowsOf(const KitBitmapHandle& bitmap)
    {
        return {bitmap.Bits(), bitmap.Width, bitmap.Height, bitmap.BitsPerPixel, bitmap.BytesPerLine};
    }

    CDC* m_dc = nullptr;
    Rows m_wraps;
};

inline int BytesPerPixel(const KitBitmapHandle* bitmap) { return bitmap->BitsPerPixel / 8; }

} // namespace layerbits
