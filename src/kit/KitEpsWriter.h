#pragma once

// Encapsulated PostScript, written here: the codec library would hand
// PostScript to an outside program, and the file is only a header around
// the pixels.

#include "kit/KitBitmapHandle.h"

#include <QByteArray>

namespace kiteps {

// A one-page EPSF 3.0 file of the bitmap, printed at its resolution (72 dots
// per inch when it has none): grey for an 8-bit bitmap without a palette,
// colour otherwise.
int EncodeEps(const KitBitmapHandle* bitmap, QByteArray* out);

} // namespace kiteps
