#pragma once

// The descriptor every raster of the editor lives in: layer images and masks,
// brush tips, previews, the display buffer, the selection mask. Its owner
// allocates and frees it through the Kit calls.

#include "platform/WinTypes.h"

#include <cstdint>

struct KitBitmapHandle {
    BYTE* Data = nullptr;     // row 0 is the top row
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;     // 24: blue, green, red; 8: mask or palette index; 1 where asked
    int BytesPerLine = 0;     // a multiple of 4, so a QImage can wrap the rows
    BOOL Allocated = FALSE;
    std::uintptr_t PaintPalette = 0;  // the word the program keeps a paint palette in

    BYTE* Row(int y) const { return Data + std::ptrdiff_t(y) * BytesPerLine; }
};

// An empty, unallocated handle.
void InitBitmapHandle(KitBitmapHandle* bitmap);
// bits 24, or 0 / 8 for an 8-bit mask; new pixels are 0; 0 x 0 succeeds.
int KitAllocateBitmap(KitBitmapHandle* bitmap, int width, int height, int bits);
// Frees the pixels; the handle can be allocated again.
void KitFreeBitmap(KitBitmapHandle* bitmap);
