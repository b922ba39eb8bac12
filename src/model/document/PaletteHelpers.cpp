/*
 * Reads a bitmap's palette and matches colours against palettes whose usable size follows from the
 * colour mode. NearestPaletteColor falls back on PaletteSizeForMode when given no count; the other
 * functions stand alone.
 */
#include "model/document/PaletteHelpers.h"

#include "kit/KitBitmapOps.h"

#include <algorithm>

constexpr int kNoBitmap = -1;
constexpr int kTooManyBits = -27;

int GetKitBitmapPalette(const KitBitmapHandle* bitmap, RGBQUAD palette[256], int count)
{
    if (!bitmap)
        return kNoBitmap;
    if (bitmap->BitsPerPixel > 8)
        return kTooManyBits;
    // Reached only after both checks, so an error return leaves the caller's palette untouched.
    // The reserved byte isn't cleared.
    for (int i = 0; i < 256; ++i)
        palette[i].rgbBlue = palette[i].rgbGreen = palette[i].rgbRed = 0;
    return KitGetBitmapColors(bitmap, 0, std::clamp(count, 0, 256), palette);
}

int PaletteSizeForMode(int colorMode)
{
    switch (colorMode) {
    case 3:
        return 16;
    case 4:
        return 4;
    case 5:
        return 2;
    default:
        return 256;
    }
}

COLORREF NearestPaletteColor(const RGBQUAD* palette, int colorMode, COLORREF color, int count)
{
    if (count == -1)
        count = PaletteSizeForMode(colorMode);
    // The cap keeps the loop inside a 256-entry palette; a count below -1 ends in the return of 0,
    // which looks the same as black.
    count = std::min(count, 256);
    if (!palette || count <= 0)
        return 0;
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const long dr = long(palette[i].rgbRed) - GetRValue(color);
        const long dg = long(palette[i].rgbGreen) - GetGValue(color);
        const long db = long(palette[i].rgbBlue) - GetBValue(color);
        const long distance = dr * dr + dg * dg + db * db;
        // Strictly less keeps the first entry on a tie. With black and white entries, grey 100 is
        // 30000 from black and 72075 from white, so black wins.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return RGB(palette[best].rgbRed, palette[best].rgbGreen, palette[best].rgbBlue);
}

int GreyLevel(COLORREF color)
{
    // Truncated, not rounded: pure red 255 gives 76.5 and so 76. Regrouping the sum could change
    // its last bit and, near a whole number, the result.
    return int((GetBValue(color) * 0.11 + GetGValue(color) * 0.59) + GetRValue(color) * 0.3);
}
