/*
 * Blends an image over a checkerboard by table lookup. OpacityThreshold turns an opacity into an
 * amount that ComposeOverChecker subtracts from the coverage values, so one pass handles both mask
 * and opacity.
 */
#include "model/dialogs/PreviewComposition.h"

#include "model/blend/GreyBlendTables.h"

#include <algorithm>

namespace preview {

int OpacityThreshold(int opacity)
{
    // In integers: 100 * 2.55 in floating point is just below 255 and would
    // leave a threshold of 1 at full opacity.
    return 255 - std::clamp(opacity, 0, 100) * 255 / 100;
}

BOOL ComposeOverChecker(KitBitmapHandle* display, const KitBitmapHandle& image, const KitBitmapHandle& mask,
                        const RECT& place, int threshold, int cell)
{
    if (!display || !display->Bits() || display->BitsPerPixel != 24 || !image.Bits() || image.BitsPerPixel != 24
        || !mask.Bits() || mask.BitsPerPixel != 8 || cell < 1)
        return FALSE;
    const BYTE* white = g_GreyBlendTables[GREY_TABLE_255];
    const BYTE* grey = g_GreyBlendTables[GREY_TABLE_191];
    // The part of the place rectangle that the image and its mask cover.
    const int left = place.left;
    const int top = place.top;
    // With left 10, an image 100 wide and a mask 80 wide, right is at most 90. With left -5,
    // display column 0 reads image column 5.
    const int right = std::min<int>(place.right, left + std::min(image.Width, mask.Width));
    const int bottom = std::min<int>(place.bottom, top + std::min(image.Height, mask.Height));
    for (int y = 0; y < display->Height; ++y) {
        BYTE* out = display->Row(y);
        const bool rowInside = y >= top && y < bottom;
        const BYTE* colour = rowInside ? image.Row(y - top) : nullptr;
        const BYTE* coverage = rowInside ? mask.Row(y - top) : nullptr;
        for (int x = 0; x < display->Width; ++x, out += 3) {
            const bool inside = rowInside && x >= left && x < right;
            const int m = inside ? coverage[x - left] : 0;
            // Opacity 50 gives threshold 128, so full coverage 255 counts as 127, and coverage of
            // 128 or less vanishes.
            const int c = m > threshold ? m - threshold : 0;
            // Neighbouring cells differ in parity: at cell 8, pixel (8, 0) takes the grey table
            // and (8, 8) the white one.
            const BYTE* table = ((x / cell + y / cell) & 1) == 0 ? white : grey;
            // A table has 256 coverage entries per colour value; pixels outside the place use
            // entry 0.
            for (int k = 0; k < 3; ++k)
                out[k] = table[(inside ? colour[3 * (x - left) + k] : 0) * 256 + c];
        }
    }
    return TRUE;
}

} // namespace preview
