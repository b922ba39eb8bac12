#pragma once

// The palettes colour reduction chooses from. Each fills up to count entries
// and answers how many it filled.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

namespace kitpal {

// Levels 0..255 evenly spread.
int GreyPalette(int count, RGBQUAD* out);
// Black and white; four greys; the sixteen basic display colours; and for
// larger counts 8 x 8 x 4 levels of red, green and blue.
int FixedPalette(int count, RGBQUAD* out);
// The display palette: the twenty static colours, then a 6 x 6 x 6 cube and greys.
int WindowsPalette(int count, RGBQUAD* out);
// The colours of the image when it has no more than count of them (exact),
// else a median cut of its colours, each entry the mean of its box.
int OptimizedPalette(const KitBitmapHandle& image, int count, RGBQUAD* out);

} // namespace kitpal
