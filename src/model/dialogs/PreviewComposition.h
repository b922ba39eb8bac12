#pragma once

// The picture of the zoomable preview: a layer image with its coverage and
// opacity over the transparency checkerboard, on a canvas-sized bitmap.
// Table look-ups only, so it can run on every zoom and refresh.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

namespace preview {

// Coverage at or below which the mask shows nothing at this opacity (0..100).
int OpacityThreshold(int opacity);

// Every pixel of display (24 bits): the image pixel at (x - place.left,
// y - place.top) inside the place rectangle, covered by mask - threshold,
// over checker cells of cell x cell pixels (white 255 at the top left, then
// grey 191 alternating); outside the place, or past the image, the bare
// checker. FALSE when a bitmap has the wrong depth.
BOOL ComposeOverChecker(KitBitmapHandle* display, const KitBitmapHandle& image, const KitBitmapHandle& mask,
                        const RECT& place, int threshold, int cell);

} // namespace preview
