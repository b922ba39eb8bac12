/*
 * Draws the gradient into a temporary bitmap of the item's size, composes it over a checkerboard
 * if it has transparency, and paints the result into the control.
 */
#include "panels/GradationPreview.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitPaint.h"
#include "model/dialogs/PreviewComposition.h"
#include "tools/CGradation.h"

namespace {

constexpr int kCheckerCell = 3;

} // namespace

void DrawGradationPreview(CDC* dc, const CRect& item, const CGradation& gradient, GradientKind kind, POINT press,
                          POINT release, int opacity)
{
    const int w = item.Width(), h = item.Height();
    // Zeroed because coverage and shown are freed at the end even when they were never allocated.
    KitBitmapHandle colours{}, coverage{}, shown{};
    if (w <= 0 || h <= 0 || KitAllocateBitmap(&colours, w, h, 24) != 1)
        return;
    // If the coverage bitmap cannot be had, the gradient is drawn without transparency instead of
    // not at all.
    const bool transparent = gradient.HasTransparency() && KitAllocateBitmap(&coverage, w, h, 8) == 1;
    DrawGradation(gradient, kind, press, release, &colours, transparent ? &coverage : nullptr);
    const KitBitmapHandle* painted = &colours;
    if (transparent && KitAllocateBitmap(&shown, w, h, 24) == 1) {
        preview::ComposeOverChecker(&shown, colours, coverage, RECT{0, 0, w, h}, preview::OpacityThreshold(opacity),
                                    kCheckerCell);
        painted = &shown;
    }
    const RECT src{0, 0, w, h};
    KitPaintBitmap(dc, painted, &src, nullptr, &item, nullptr, SRCCOPY);
    KitFreeBitmap(&shown);
    KitFreeBitmap(&coverage);
    KitFreeBitmap(&colours);
}
