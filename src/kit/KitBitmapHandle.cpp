#include "kit/KitBitmapHandle.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Refuse sizes whose byte count would overflow or exceed what a document can hold.
constexpr std::int64_t kMaxBitmapBytes = std::int64_t(4) << 30;

int StrideFor(int width, int bits)
{
    return int(((std::int64_t(width) * bits + 31) / 32) * 4);
}

} // namespace

void InitBitmapHandle(KitBitmapHandle* bitmap)
{
    *bitmap = KitBitmapHandle{};
}

int KitAllocateBitmap(KitBitmapHandle* bitmap, int width, int height, int bits)
{
    if (bits == 0)
        bits = 8;
    if (width < 0 || height < 0 || (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return 0;
    const std::int64_t stride = StrideFor(width, bits);
    const std::int64_t bytes = stride * height;
    if (bytes > kMaxBitmapBytes)
        return 0;
    KitFreeBitmap(bitmap);
    BYTE* data = nullptr;
    if (bytes > 0) {
        data = static_cast<BYTE*>(std::calloc(std::size_t(bytes), 1));
        if (!data)
            return 0;
    }
    bitmap->Data = data;
    bitmap->Width = width;
    bitmap->Height = height;
    bitmap->BitsPerPixel = bits;
    bitmap->BytesPerLine = int(stride);
    bitmap->Allocated = TRUE;
    return 1;
}

void KitFreeBitmap(KitBitmapHandle* bitmap)
{
    std::free(bitmap->Data);
    const std::uintptr_t palette = bitmap->PaintPalette;
    *bitmap = KitBitmapHandle{};
    bitmap->PaintPalette = palette;
}
