#include "model/dialogs/SaveConversions.h"

#include "model/formats/ExportWriters.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitColorResolution.h"

namespace savedlg {

int StorageBits(int bits)
{
    for (int depth : {1, 2, 4})
        if (bits <= depth)
            return depth;
    return 8;
}

int ConvertForMode(KitBitmapHandle* bitmap, int colorMode, int bits, int colors, const RGBQUAD* palette)
{
    if (colorMode == 0)
        return 1;
    if (colorMode == 2)
        return KitChangeColorResolution(bitmap, bitmap, 8, KIT_CRF_NO_DITHERING, nullptr, 256);
    // Without a document palette the nearest choice is one made for the picture.
    const int flags = palette ? KIT_CRF_USER_PALETTE : KIT_CRF_OPTIMIZED_PALETTE;
    return KitChangeColorResolution(bitmap, bitmap, StorageBits(bits), flags, palette, colors);
}

int AddInvertedAlpha(KitBitmapHandle* bitmap, const KitBitmapHandle* coverage)
{
    // The dialogs always hand over the document's coverage; without it there is nothing to store.
    if (!bitmap || !coverage || !coverage->Bits() || coverage->BitsPerPixel != 8)
        return KIT_ERROR_BAD_BITMAP;
    if (coverage->Width != bitmap->Width || coverage->Height != bitmap->Height)
        return KIT_ERROR_BAD_ARGUMENT;
    if (bitmap->BitsPerPixel < 24) {
        const int widened = KitChangeColorResolution(bitmap, bitmap, 24, KIT_CRF_NO_DITHERING, nullptr, 0);
        if (widened != 1)
            return widened;
    }
    return AddChannelAlpha(bitmap, coverage);
}

} // namespace savedlg
