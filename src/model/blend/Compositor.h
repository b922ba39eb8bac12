#pragma once

// The per-pixel pass that puts one layer's pixels onto another's, by blend
// mode. CompositeArea is the fast path: a colour table for the coverage
// pair that fills most of the area, vector row loops (SeparableRows) for
// the separable modes elsewhere, tables for the component modes' colour
// conversions, and skipped transparent source pixels where the mode leaves
// the target as it is. CompositeAreaPlain calls the mode's kernel for every
// pixel; both give the same bytes.

#include <cstdint>

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

namespace compositor {

struct Plane {
    const KitBitmapHandle* image = nullptr;  // 24-bit
    const KitBitmapHandle* mask = nullptr;   // 8-bit, same size
    int x = 0;                                // canvas position of pixel (0, 0)
    int y = 0;
};

struct TargetPlane {
    KitBitmapHandle* image = nullptr;
    KitBitmapHandle* mask = nullptr;
    int x = 0;
    int y = 0;
};

struct Job {
    Plane source;
    TargetPlane target;
    CRect area;              // canvas pixels, inside both planes
    float opacity = 1.0f;    // source opacity factor
    int mode = 100;          // 100..116
    std::uint32_t noiseSeed = 0;
};

void CompositeArea(const Job& job);
void CompositeAreaPlain(const Job& job);

// The source alpha of a coverage byte at an opacity factor, in single
// precision as every compositor computes it.
inline float SourceAlpha(int coverage, float opacity) { return coverage * opacity * (1.0f / 255.0f); }
inline float TargetAlpha(int coverage) { return float(coverage) / 255.0f; }
inline BYTE CoverageOf(float oa) { return BYTE(int(oa * 255)); }
// Opacity in percent as the single-precision factor.
inline float OpacityFactor(int percent) { return float(percent * 0.01); }

// Whether a source pixel of coverage 0 leaves target colour and coverage
// exactly as they were in this mode (so the fast path may skip it).
bool TransparentSourceKeepsTarget(int mode);

} // namespace compositor
