#pragma once

#include "platform/WinTypes.h"

// Places a region on another grid: the point (x, y) of the source lands on
// (x * XScaleNumerator / XScaleDenominator + XOffset, y * ... + YOffset) of
// the target, rounded down. The selection uses {0, 1, 1, 1, 1, offset}; a
// view supplies its zoom and scroll position.
struct KitRegionTransform {
    LONG ViewPerspective = 0;  // rows top first, the only order the editor stores
    LONG XScaleNumerator = 1;
    LONG XScaleDenominator = 1;
    LONG YScaleNumerator = 1;
    LONG YScaleDenominator = 1;
    LONG XOffset = 0;
    LONG YOffset = 0;
};
static_assert(sizeof(KitRegionTransform) == 7 * sizeof(LONG));
