/*
 * Creates, describes and releases the pixel storage behind a bitmap handle. Allocation checks the
 * request, frees what the handle held, installs zeroed rows through KitWrapBitmapBits and then
 * fills in the geometry. Freeing resets the handle to its defaults but carries PaintPalette over,
 * so that word also survives a reallocation.
 */
#include "kit/KitBitmapHandle.h"

#include "kit/KitLimits.h"
#include "kit/KitPixelAccess.h"

#include <cstdlib>

namespace {

// In 64 bits: a wide 24- or 32-bit row overflows an int long before the size limit is checked.
std::int64_t StrideFor(int width, int bits)
{
    // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    return ((std::int64_t(width) * bits + 31) / 32) * 4;
}

} // namespace

void InitBitmapHandle(KitBitmapHandle* bitmap)
{
    *bitmap = KitBitmapHandle{};
}

KitBitmapHandle KitBitmapShape(const KitBitmapHandle& bitmap)
{
    KitBitmapHandle shape;
    shape.Width = bitmap.Width;
    shape.Height = bitmap.Height;
    shape.BitsPerPixel = bitmap.BitsPerPixel;
    shape.BytesPerLine = bitmap.BytesPerLine;
    shape.Allocated = bitmap.Allocated;
    shape.PaintPalette = bitmap.PaintPalette;
    kitpx::CopyAttributes(&shape, bitmap);
    return shape;
}

int KitAllocateBitmap(KitBitmapHandle* bitmap, int width, int height, int bits)
{
    if (bits == 0)
        bits = 8;
    if (!KitSizeWithinLimit(width, height) ||
        (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return 0;
    const std::int64_t stride = StrideFor(width, bits);
    const std::int64_t bytes = stride * height;
    // A refused size or depth has returned by now with the old pixels intact; from here they are
    // gone, and a failed calloc leaves the handle empty.
    KitFreeBitmap(bitmap);
    BYTE* data = nullptr;
    if (bytes > 0) {
        data = static_cast<BYTE*>(std::calloc(std::size_t(bytes), 1));
        if (!data)
            return 0;
    }
    KitWrapBitmapBits(bitmap, data);
    bitmap->Width = width;
    bitmap->Height = height;
    bitmap->BitsPerPixel = bits;
    bitmap->BytesPerLine = int(stride);
    bitmap->Allocated = TRUE;
    return 1;
}

void KitWrapBitmapBits(KitBitmapHandle* bitmap, BYTE* bits)
{
    bitmap->Pixels.m_bits = bits;
}

void KitFreeBitmap(KitBitmapHandle* bitmap)
{
    std::free(bitmap->Bits());
    const std::uintptr_t palette = bitmap->PaintPalette;
    *bitmap = KitBitmapHandle{};
    bitmap->PaintPalette = palette;
}
