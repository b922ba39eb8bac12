#pragma once

// The descriptor every raster of the editor lives in: layer images and masks,
// brush tips, previews, the display buffer, the selection mask. Its owner
// allocates and frees it through the Kit calls.

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>

struct KitBitmapHandle {
    // The pixels, reached through Bits() and Row(): a const handle hands out
    // read-only rows. Only KitWrapBitmapBits (which allocation calls) sets
    // them; the pointer is a member of its own, not a private field of the
    // handle, so that the handle keeps the plug-in interface's layout.
    // A copy of a const handle would write its pixels: only a mutable
    // handle copies.
    class PixelPointer {
    public:
        PixelPointer() = default;
        PixelPointer(PixelPointer&) = default;
        PixelPointer(PixelPointer&&) = default;
        PixelPointer& operator=(PixelPointer&) = default;
        PixelPointer& operator=(PixelPointer&&) = default;

    private:
        friend struct KitBitmapHandle;
        friend void KitWrapBitmapBits(KitBitmapHandle* bitmap, BYTE* bits);
        BYTE* m_bits = nullptr;  // row 0 is the top row
    };

    PixelPointer Pixels;

    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;     // 24: blue, green, red; 8: mask or palette index; 1 where asked
    int BytesPerLine = 0;     // a multiple of 4, so a QImage can wrap the rows
    BOOL Allocated = FALSE;
    std::uintptr_t PaintPalette = 0;  // the word the program keeps a paint palette in
    int ViewPerspective = 0;  // 0: row 0 is the top row; otherwise rows are stored bottom first
    int XResolution = 72;     // dots per inch
    int YResolution = 72;
    int PaletteCount = 0;     // entries of Palette in use; 0: indices are grey levels
    RGBQUAD Palette[256] = {};  // colours of a 1-, 2-, 4- or 8-bit bitmap

    const BYTE* Bits() const { return Pixels.m_bits; }
    BYTE* Bits() { return Pixels.m_bits; }
    const BYTE* Row(int y) const { return Pixels.m_bits + std::ptrdiff_t(y) * BytesPerLine; }
    BYTE* Row(int y) { return Pixels.m_bits + std::ptrdiff_t(y) * BytesPerLine; }
};

// Results of the bitmap calls besides 1 (success).
enum KitBitmapResult : int {
    KIT_ERROR_NO_MEMORY = -1,
    KIT_ERROR_BAD_BITMAP = -2,    // no bitmap, not allocated, or a depth the call does not take
    KIT_ERROR_BAD_ARGUMENT = -3,  // a size, rectangle, index or flag out of range
    KIT_ERROR_NO_IMAGE = -4,      // the clipboard holds no image
};

// An empty, unallocated handle.
void InitBitmapHandle(KitBitmapHandle* bitmap);
// bits 24, or 0 / 8 for an 8-bit mask (1, 2, 4 and 32 where asked); new pixels
// are 0; 0 x 0 succeeds. A side beyond the program's limit (KitLimits.h) fails.
int KitAllocateBitmap(KitBitmapHandle* bitmap, int width, int height, int bits);
// Points the handle at rows its caller owns and keeps alive while the handle
// is used; the geometry fields stay the caller's to fill. Such a handle is
// never given to KitFreeBitmap.
void KitWrapBitmapBits(KitBitmapHandle* bitmap, BYTE* bits);
// A handle of bitmap's size, depth, palette and resolution, without pixels:
// what a copy of a const handle may be.
KitBitmapHandle KitBitmapShape(const KitBitmapHandle& bitmap);
// Frees the pixels; the handle can be allocated again.
void KitFreeBitmap(KitBitmapHandle* bitmap);
