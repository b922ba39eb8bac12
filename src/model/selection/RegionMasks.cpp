/*
 * Allocates, copies, inverts, tests and hands over 8-bit masks, working row by row through Row().
 */
#include "model/selection/RegionMasks.h"

#include <algorithm>
#include <cstring>

namespace regionmask {

bool Allocate(KitBitmapHandle* mask, int width, int height)
{
    return KitAllocateBitmap(mask, std::max(width, 0), std::max(height, 0), 8) == 1;
}

void Paint(KitBitmapHandle* dst, const KitBitmapHandle& src, int x, int y)
{
    if (!dst->Bits() || !src.Bits())
        return;
    // Only the overlap is copied: 8 columns placed at x = -3 fill columns 0 to 4 from source
    // columns 3 to 7.
    const CRect area = CRect(0, 0, dst->Width, dst->Height) & Placed(src, POINT{x, y});
    if (area.IsRectEmpty())
        return;
    for (int row = area.top; row < area.bottom; ++row)
        std::memcpy(dst->Row(row) + area.left, src.Row(row - y) + (area.left - x), std::size_t(area.Width()));
}

void Invert(KitBitmapHandle* mask)
{
    for (int y = 0; y < mask->Height; ++y) {
        BYTE* row = mask->Row(y);
        std::transform(row, row + mask->Width, row, [](BYTE v) { return BYTE(255 - v); });
    }
}

bool Placeable(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    // Four values below 2^28 still add up to less than 2^30, well inside int.
    constexpr std::int64_t kLimit = std::int64_t(1) << 28;
    const auto near = [](std::int64_t v) { return v > -kLimit && v < kLimit; };
    return near(left) && near(top) && near(right) && near(bottom);
}

bool AnyAbove0(const KitBitmapHandle& mask)
{
    for (int y = 0; y < mask.Height; ++y) {
        const BYTE* row = mask.Row(y);
        if (std::any_of(row, row + mask.Width, [](BYTE v) { return v != 0; }))
            return true;
    }
    return false;
}

void Adopt(KitBitmapHandle* dst, KitBitmapHandle* src)
{
    // dst and src must be different handles, or the pixels would be freed before they are taken
    // over.
    KitFreeBitmap(dst);
    *dst = *src;
    *src = KitBitmapHandle{};
}

} // namespace regionmask
