#pragma once

// Pixels between the codec library's images and toolkit bitmaps.

#include "kit/KitFile.h"

namespace MagickCore { struct _Image; struct _ExceptionInfo; }

namespace kitpixels {

// The depth the file stores: 1, 2, 4 or 8 for indexed and grey images, 24, or 32 with alpha.
int StoredBits(const MagickCore::_Image* image);
// Size, stored depth, palette, orientation and resolution of the image.
void DescribeImage(const MagickCore::_Image* image, KitFileInfo* info);
// Fills the bitmap at the given depth (0: as stored); indexed results leave their palette in info.
int ImageToBitmap(MagickCore::_Image* image, int bits, KitBitmapHandle* bitmap, KitFileInfo* info);
// The palette index of pixel (x, y) of a 1-, 2-, 4- or 8-bit bitmap.
int IndexAt(const KitBitmapHandle* bitmap, int x, int y);
// The bitmap as a save stores it: the options' palette and resolution in place
// of its own, grey levels for a palette larger than its depth holds (count 0).
// It shares the bitmap's pixels, to read, and is never freed.
const KitBitmapHandle SavedView(const KitBitmapHandle* bitmap, const KitSaveOptions* options);
// A new image of the bitmap at the given depth (0: its own), or nullptr.
MagickCore::_Image* BitmapToImage(const KitBitmapHandle* bitmap, int bits, const KitSaveOptions* options,
                                  MagickCore::_ExceptionInfo* exception);

} // namespace kitpixels
