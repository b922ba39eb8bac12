#pragma once

// Applying a colour rule to a layer's 24-bit image only where the selection
// lies, weighted by the selection mask.
//
// The work area is the selection bounds intersected with the image's canvas
// rectangle. Its pixels are copied into a crop, the rule changes the crop,
// and each work-area pixel with selection weight m > 0 becomes, byte by
// byte, (int)(old * (1 - m/255) + new * m/255), truncated; pixels with
// m = 0 and those outside the work area keep their values. The layer's own
// coverage mask never limits the change. The levels and colour balance mix
// in integers instead: new * m / 255 + (255 - m) * old / 255, each product
// divided with truncation before the sum.

#include <functional>

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

namespace imageops {

using BitmapRule = std::function<void(KitBitmapHandle* bitmap)>;

enum class SelectionMix { Fractional, TruncatedProducts };

// The canvas rectangle of the selection mask and where the image lies.
struct SelectionPlacement {
    const KitBitmapHandle* mask = nullptr;
    CRect bounds;
    CPoint imageOrigin;
};

// The work area in canvas pixels; empty when the selection misses the image.
CRect WorkArea(const KitBitmapHandle& image, const SelectionPlacement& selection);
// Blends crop (the work area's adjusted pixels) into image.
void BlendBySelection(KitBitmapHandle* image, const KitBitmapHandle& crop, CRect workArea,
                      const SelectionPlacement& selection, SelectionMix mix = SelectionMix::Fractional);
// The rule over the work area, blended; false, unchanged, when the crop
// cannot be allocated.
bool ApplyWithinSelection(KitBitmapHandle* image, const SelectionPlacement& selection, const BitmapRule& rule,
                          SelectionMix mix = SelectionMix::Fractional);

} // namespace imageops
