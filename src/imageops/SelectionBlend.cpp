/*
 * Runs a colour rule on a copy of the pixels under a selection, then mixes the result back by mask
 * weight. ApplyWithinSelection gets the rectangle from WorkArea and passes that same rectangle to
 * BlendBySelection, because the crop's pixel (0, 0) is the rectangle's top left corner. Mask and
 * image positions come from canvas positions by subtracting the selection bounds' corner and the
 * image origin.
 */
#include "imageops/SelectionBlend.h"

#include <cstring>

#include "kit/KitBitmapHandle.h"

namespace imageops {

namespace {

constexpr int kPixelBytes = 3;

} // namespace

CRect WorkArea(const KitBitmapHandle& image, const SelectionPlacement& selection)
{
    const CRect layer(selection.imageOrigin.x, selection.imageOrigin.y, selection.imageOrigin.x + image.Width,
                      selection.imageOrigin.y + image.Height);
    CRect area;
    // Without an overlap the result is a fixed zero rectangle, so loops over its width and height
    // do nothing.
    if (!area.IntersectRect(&selection.bounds, &layer))
        return CRect(0, 0, 0, 0);
    return area;
}

void BlendBySelection(KitBitmapHandle* image, const KitBitmapHandle& crop, CRect workArea,
                      const SelectionPlacement& selection, SelectionMix mix)
{
    const KitBitmapHandle& mask = *selection.mask;
    for (int y = 0; y < workArea.Height(); ++y) {
        // With the work area's left at 30, bounds starting at 10 and the image at 25, reading
        // starts at mask column 20 and writing at image column 5.
        const BYTE* weights = mask.Row(workArea.top - selection.bounds.top + y) + (workArea.left - selection.bounds.left);
        const BYTE* adjusted = crop.Row(y);
        BYTE* target = image->Row(workArea.top - selection.imageOrigin.y + y) +
                       (workArea.left - selection.imageOrigin.x) * kPixelBytes;
        for (int x = 0; x < workArea.Width(); ++x) {
            const int m = weights[x];
            if (m == 0)
                continue;
            const double f = m * (1.0 / 255);
            for (int b = 0; b < kPixelBytes; ++b) {
                BYTE& t = target[x * kPixelBytes + b];
                const int n = adjusted[x * kPixelBytes + b];
                // Old 100, new 200 and weight 128 give 150 from the fractional mix (150.19 cut),
                // but 100 + 49 = 149 from the truncated products.
                t = mix == SelectionMix::Fractional ? BYTE(int(t * (1 - f) + n * f))
                                                    : BYTE(n * m / 255 + (255 - m) * t / 255);
            }
        }
    }
}

bool ApplyWithinSelection(KitBitmapHandle* image, const SelectionPlacement& selection, const BitmapRule& rule,
                          SelectionMix mix)
{
    const CRect area = WorkArea(*image, selection);
    KitBitmapHandle crop;
    if (KitAllocateBitmap(&crop, area.Width(), area.Height(), 24) != 1)
        return false;
    for (int y = 0; y < area.Height(); ++y)
        std::memcpy(crop.Row(y),
                    image->Row(area.top - selection.imageOrigin.y + y) +
                        (area.left - selection.imageOrigin.x) * kPixelBytes,
                    std::size_t(area.Width()) * kPixelBytes);
    rule(&crop);
    BlendBySelection(image, crop, area, selection, mix);
    KitFreeBitmap(&crop);
    return true;
}

} // namespace imageops
