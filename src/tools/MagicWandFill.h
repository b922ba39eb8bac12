#pragma once

// What the magic wand selects for a press: the pixels whose colour lies
// within a per-channel tolerance of the pressed pixel (and that have
// coverage), or, when the press falls on a clear pixel or off the source,
// the clear pixels with the whole canvas outside the source counting as
// clear. Either all of them or only those 4-connected to the press, found
// by a span fill with a worklist, so neither stack depth nor time grows
// beyond the filled area. The source's own coverage is never written.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

namespace magicwand {

struct Source {
    const KitBitmapHandle* image = nullptr;     // 24-bit, blue, green, red
    const KitBitmapHandle* coverage = nullptr;  // 8-bit, the image's size
    POINT offset{0, 0};                         // the source's top-left on the canvas
};

struct Settings {
    int tolerance = 0;
    bool contiguous = false;
};

// Allocates *mask (8-bit, 255 selected) and sets *offset to its canvas
// position: the source's size and place for a covered press, the canvas at
// (0, 0) for a clear one. FALSE when the mask cannot be allocated.
BOOL Select(const Source& source, CSize canvas, POINT press, const Settings& settings, KitBitmapHandle* mask,
            POINT* offset);

// The mask cut to the bounding box of its non-zero bytes, the offset moved
// with it; an all-zero mask stays as it is. FALSE when the copy fails.
BOOL TrimToContent(KitBitmapHandle* mask, POINT* offset);

} // namespace magicwand
