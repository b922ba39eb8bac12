#include "kit/KitPaint.h"

#include "kit/KitBitmapDC.h"
#include "kit/KitColorResolution.h"
#include "kit/KitPixelAccess.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <vector>

namespace {

std::atomic<UINT> g_displayMode{0};

// The destination span [*lo, *hi) whose nearest source pixel (the rule the
// block transfers use) lies in [c0, c1).
void CoveredSpan(int d0, int dLen, int s0, int sLen, int c0, int c1, int* lo, int* hi)
{
    *lo = *hi = d0;
    bool found = false;
    for (int i = 0; i < dLen; ++i) {
        const int s = s0 + int(((2LL * i + 1) * sLen) / (2LL * dLen));
        if (s < c0 || s >= c1)
            continue;
        if (!found)
            *lo = d0 + i;
        *hi = d0 + i + 1;
        found = true;
    }
}

// Bitmaps a context cannot read directly are painted from a 24-bit copy.
bool NeedsWidening(const KitBitmapHandle& b)
{
    return b.BitsPerPixel == 32 || b.BitsPerPixel == 2 || b.BitsPerPixel == 4
        || (b.BitsPerPixel <= 8 && b.PaletteCount > 0);
}

// The transfer itself, from rows a context reads. The surface comes by
// value and unshared, so that reading its bits never copies them.
int PaintSurface(CDC* dc, QImage surface, const RECT& src, const RECT* srcClip, const RECT& dst, const RECT* dstClip,
                 DWORD rop)
{
    CDC sourceDC(&surface);
    const int saved = dc->SaveDC();
    const int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
    const int sw = src.right - src.left, sh = src.bottom - src.top;
    if (dstClip)
        dc->IntersectClipRect(dstClip);
    if (srcClip && dw > 0 && dh > 0 && sw > 0 && sh > 0) {
        RECT covered;
        CoveredSpan(dst.left, dw, src.left, sw, srcClip->left, srcClip->right, &covered.left, &covered.right);
        CoveredSpan(dst.top, dh, src.top, sh, srcClip->top, srcClip->bottom, &covered.top, &covered.bottom);
        dc->IntersectClipRect(&covered);
    }
    const BOOL ok = dc->StretchBlt(dst.left, dst.top, dw, dh, &sourceDC, src.left, src.top, sw, sh, rop);
    dc->RestoreDC(saved);
    sourceDC.Detach();
    return ok ? 1 : KIT_ERROR_BAD_ARGUMENT;
}

int Paint(CDC* dc, const KitBitmapHandle& bitmap, const RECT& src, const RECT* srcClip, const RECT& dst,
          const RECT* dstClip, DWORD rop)
{
    if (!NeedsWidening(bitmap))
        return PaintSurface(dc, KitBitmapDC::WrapRows(bitmap), src, srcClip, dst, dstClip, rop);
    KitBitmapHandle wide;
    InitBitmapHandle(&wide);
    if (KitChangeColorResolution(&bitmap, &wide, 24, KIT_CRF_BYTEORDER_BGR, nullptr, 0) != 1)
        return KIT_ERROR_NO_MEMORY;
    const int result = PaintSurface(dc, KitBitmapDC::WrapRows(wide), src, srcClip, dst, dstClip, rop);
    KitFreeBitmap(&wide);
    return result;
}

} // namespace

int KitPaintBitmap(CDC* dc, const KitBitmapHandle* bitmap, const RECT* src, const RECT* srcClip, const RECT* dst,
                   const RECT* dstClip, DWORD rop)
{
    if (!dc || !kitpx::IsUsable(bitmap))
        return KIT_ERROR_BAD_BITMAP;
    if (!src || !dst)
        return KIT_ERROR_BAD_ARGUMENT;
    return Paint(dc, *bitmap, *src, srcClip, *dst, dstClip, rop);
}

int KitPaintOpaqueBitmap(CDC* dc, const KitBitmapHandle* bitmap, const RECT* src, const RECT* dst, const RECT* dstClip)
{
    if (!dc || !kitpx::IsUsable(bitmap) || bitmap->BitsPerPixel != 32)
        return KIT_ERROR_BAD_BITMAP;
    if (!src || !dst)
        return KIT_ERROR_BAD_ARGUMENT;
    return PaintSurface(dc, QImage(bitmap->Bits(), bitmap->Width, bitmap->Height, bitmap->BytesPerLine, QImage::Format_RGB32),
                        *src, nullptr, *dst, dstClip, SRCCOPY);
}

int KitPaintBitmapRows(CDC* dc, const KitBitmapHandle* bitmap, const RECT* src, const RECT* dst, DWORD rop,
                       const BYTE* rows, int firstRow, int rowCount)
{
    if (!dc || !bitmap || bitmap->Width < 0 || bitmap->BytesPerLine <= 0)
        return KIT_ERROR_BAD_BITMAP;
    const int n = rowCount < 0 ? -rowCount : rowCount;
    if (!src || !dst || !rows || firstRow < 0 || rowCount == INT_MIN)
        return KIT_ERROR_BAD_ARGUMENT;
    if (n == 0)
        return 1;
    // The band as a bitmap of its own, top row first, on a copy of the
    // caller's rows, which are only read.
    KitBitmapHandle band = KitBitmapShape(*bitmap);
    band.Height = n;
    band.Allocated = TRUE;
    band.ViewPerspective = 0;
    const std::size_t stride = std::size_t(bitmap->BytesPerLine);
    std::vector<BYTE> copy(stride * std::size_t(n));
    for (int j = 0; j < n; ++j) {
        const int from = rowCount < 0 ? n - 1 - j : j;
        std::memcpy(copy.data() + stride * std::size_t(j), rows + stride * std::size_t(from), stride);
    }
    KitWrapBitmapBits(&band, copy.data());
    // Shifted so that image row firstRow is band row 0; destination rows whose
    // source row is outside the band are left alone by the transfer.
    const RECT shifted{src->left, src->top - firstRow, src->right, src->bottom - firstRow};
    return Paint(dc, band, shifted, nullptr, *dst, nullptr, rop);
}

std::uintptr_t KitCreatePaintPalette(CDC*, const KitBitmapHandle*)
{
    return 0;
}

UINT KitGetDisplayMode()
{
    return g_displayMode.load();
}

UINT KitSetDisplayMode(UINT mask, UINT value)
{
    UINT old = g_displayMode.load();
    while (!g_displayMode.compare_exchange_weak(old, (old & ~mask) | (value & mask))) {
    }
    return old;
}
