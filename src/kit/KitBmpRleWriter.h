#pragma once

// Windows bitmap files with 4-bit rows run-length encoded (BI_RLE4), written
// here: the codec library compresses only 8-bit rows.

#include "kit/KitBitmapHandle.h"

#include <QByteArray>

namespace kitbmp {

// A 4-bit bitmap as a BMP file with a version 3 header, sixteen palette
// entries (its palette, the unused entries black, or grey levels without one)
// and its resolution. Indices past the palette are stored as its last entry.
// KIT_SUCCESS, or KIT_ERROR_INVALID for anything but a 4-bit bitmap.
int EncodeRle4(const KitBitmapHandle& bitmap, QByteArray* out);

} // namespace kitbmp
