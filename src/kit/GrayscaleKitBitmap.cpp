#include "kit/GrayscaleKitBitmap.h"

BOOL GrayscaleKitBitmap(KitBitmapHandle* bitmap)
{
    if (!bitmap || !bitmap->Data || bitmap->BitsPerPixel != 24)
        return FALSE;
    for (int y = 0; y < bitmap->Height; ++y) {
        BYTE* p = bitmap->Row(y);
        for (int x = 0; x < bitmap->Width; ++x, p += 3) {
            // Summed blue, red, green in this order in double: other orders
            // round differently on thousands of colours.
            const BYTE grey = BYTE(int(p[0] * 0.11 + p[2] * 0.3 + p[1] * 0.59));
            p[0] = p[1] = p[2] = grey;
        }
    }
    return TRUE;
}
