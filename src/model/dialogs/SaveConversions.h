#pragma once

// The conversions the save option dialogs make to the export bitmap before
// they write it. Each returns the toolkit's result (1 on success) and leaves
// the bitmap as it was when it fails.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

namespace savedlg {

// The depth the toolkit stores a bits-per-pixel choice of 1 to 8 in: the
// next of 1, 2, 4 and 8 (3 bits are held as 4 bits with 8 colours).
int StorageBits(int bits);

// By colour mode (0 RGB, 1 256 colours, 2 grey, 3 16 colours, 4 four, 5 two):
// RGB is left alone, grey becomes 8-bit grey levels without a palette, the
// indexed modes are reduced to bits and colors with the document palette.
int ConvertForMode(KitBitmapHandle* bitmap, int colorMode, int bits, int colors, const RGBQUAD* palette);

// The bitmap becomes 32-bit with alpha = 255 - coverage (the mask channel's
// convention); a bitmap below 24 bits is widened to its colours first. The
// coverage itself is not changed.
int AddInvertedAlpha(KitBitmapHandle* bitmap, const KitBitmapHandle* coverage);

} // namespace savedlg
