/*
 * Widens bitmap rows to colour triples, resolving indices through the palette or a grey scale, and
 * carries a handle's attributes over when its pixels are replaced.
 */
#include "kit/KitPixelAccess.h"

#include <algorithm>
#include <iterator>

namespace kitpx {

RGBQUAD IndexColor(const KitBitmapHandle& bitmap, int index)
{
    // An index past the last palette entry comes out black.
    if (bitmap.PaletteCount > 0)
        return index < bitmap.PaletteCount ? bitmap.Palette[index] : RGBQUAD{};
    // For 2 bits the top index is 3, so index 2 becomes 2 * 255 / 3 = 170.
    const int maxIndex = (1 << std::min(bitmap.BitsPerPixel, 8)) - 1;
    const BYTE v = BYTE(index * 255 / maxIndex);
    return RGBQUAD{v, v, v, 0};
}

void ReadRowBgr(const KitBitmapHandle& bitmap, int y, BYTE* out)
{
    const BYTE* row = bitmap.Row(y);
    const int bits = bitmap.BitsPerPixel;
    if (bits == 24 || bits == 32) {
        // Stepping by 4 passes over the fourth byte of 32-bit pixels.
        const int step = bits / 8;
        for (int x = 0; x < bitmap.Width; ++x, row += step, out += 3) {
            out[0] = row[0];
            out[1] = row[1];
            out[2] = row[2];
        }
        return;
    }
    for (int x = 0; x < bitmap.Width; ++x, out += 3) {
        const RGBQUAD c = IndexColor(bitmap, GetIndex(row, x, bits));
        out[0] = c.rgbBlue;
        out[1] = c.rgbGreen;
        out[2] = c.rgbRed;
    }
}

void CopyAttributes(KitBitmapHandle* dst, const KitBitmapHandle& src)
{
    dst->ViewPerspective = src.ViewPerspective;
    dst->XResolution = src.XResolution;
    dst->YResolution = src.YResolution;
    dst->PaletteCount = src.PaletteCount;
    std::copy(std::begin(src.Palette), std::end(src.Palette), dst->Palette);
}

void ReplacePixels(KitBitmapHandle* bitmap, KitBitmapHandle* fresh)
{
    // Attributes are taken while bitmap still has them, before it is freed.
    CopyAttributes(fresh, *bitmap);
    fresh->PaintPalette = bitmap->PaintPalette;
    KitFreeBitmap(bitmap);
    *bitmap = *fresh;
}

} // namespace kitpx
