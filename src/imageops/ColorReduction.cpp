/*
 * Reduces a bitmap to the few colours of an indexed mode and returns it at 24 bits with the
 * palette used. ReduceToMode works on a local bitmap and palette and hands both over only when
 * every step has succeeded.
 */
#include "imageops/ColorReduction.h"

#include <cstring>

#include "kit/KitColorResolution.h"
#include "model/document/PaletteHelpers.h"

namespace imageops {

int ColorsOfMode(int mode)
{
    const int bits = BitsOfMode(mode);
    // Mode 3 has 4 bits, so 1 << 4 = 16; without the test a mode that is not indexed would give 1.
    return bits ? 1 << bits : 0;
}

int BitsOfMode(int mode)
{
    switch (mode) {
    case 1: return 8;
    case 3: return 4;
    case 4: return 2;
    case 5: return 1;
    default: return 0;
    }
}

bool ReduceToMode(const KitBitmapHandle& source, int mode, int dither, int paletteKind, KitBitmapHandle* result,
                  RGBQUAD palette[256])
{
    const int bits = BitsOfMode(mode);
    if (!bits)
        return false;
    KitBitmapHandle reduced;
    InitBitmapHandle(&reduced);
    if (KitChangeColorResolution(&source, &reduced, bits, KitPaletteFlagOfItem(paletteKind) | KitDitherFlagOfItem(dither), nullptr, 0) != 1)
        return false;
    RGBQUAD chosen[256];
    std::memcpy(chosen, palette, sizeof chosen);
    // The palette is read first, since widening to 24 bits leaves the bitmap without one.
    const bool ok = GetKitBitmapPalette(&reduced, chosen, ColorsOfMode(mode)) == 1 &&
                    KitChangeColorResolution(&reduced, &reduced, 24, KIT_CRF_BYTEORDER_BGR, nullptr, 0) == 1;
    if (ok) {
        // The struct copy hands the pixels to result, so reduced is freed only on failure.
        KitFreeBitmap(result);
        *result = reduced;
        std::memcpy(palette, chosen, sizeof chosen);
    } else {
        KitFreeBitmap(&reduced);
    }
    return ok;
}

} // namespace imageops
