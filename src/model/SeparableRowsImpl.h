#pragma once

// Included by one source file per instruction set: everything here has
// internal linkage and inlines the kernels' channel formulas (flatten), so
// the versions for different processors never mix.

#include <algorithm>

#include "model/BlendKernels.h"
#include "model/SeparableRows.h"

namespace compositor {
namespace {

constexpr int kBatch = 64;
constexpr int kLanes = kBatch * 3;

// Quotients stay far inside the int range, so clamping after the
// truncation gives what comparing the quotient with 255 gives.
template <blend::Finish F>
inline int FinishLane(double q)
{
    if constexpr (F == blend::Finish::Clamp255)
        return std::min(int(q), 255);
    else if constexpr (F == blend::Finish::Magnitude)
        return std::abs(int(q));
    else
        return int(q);
}

bool AllClear(const BYTE* mask, int n)
{
    int any = 0;
    for (int i = 0; i < n; ++i)
        any |= mask[i];
    return any == 0;
}

template <class Op>
struct Batch {
    alignas(64) double sa[kLanes];
    alignas(64) double da[kLanes];
    alignas(64) double oa[kLanes];
    alignas(64) int s[kLanes];
    alignas(64) int d[kLanes];
    alignas(64) int dodge[kLanes];
    alignas(64) int burn[kLanes];
    alignas(64) BYTE out[kLanes];
    float pixelAlpha[kBatch];

    // Alphas per pixel, spread over its three lanes.
    void LoadAlphas(const SeparableRow& r, int first, int n)
    {
        for (int p = 0; p < n; ++p) {
            const float a = r.sourceAlpha[r.sourceMask[first + p]];
            const float b = r.targetAlpha[r.targetMask[first + p]];
            const float o = blend::ResultAlpha(a, b);
            pixelAlpha[p] = o;
            for (int c = 0; c < 3; ++c) {
                sa[3 * p + c] = a;
                da[3 * p + c] = b;
                oa[3 * p + c] = o;
            }
        }
    }

    void LoadChannels(const SeparableRow& r, int first, int lanes)
    {
        const BYTE* src = r.source + 3 * first;
        const BYTE* dst = r.target + 3 * first;
        for (int l = 0; l < lanes; ++l) {
            s[l] = src[l];
            d[l] = dst[l];
        }
        if constexpr (Op::kUsesTerms)
            for (int l = 0; l < lanes; ++l) {
                dodge[l] = r.dodgeTerms[s[l] * 256 + d[l]];
                burn[l] = r.burnTerms[s[l] * 256 + d[l]];
            }
    }

    static double Numerator(int s, int d, int dodge, int burn, double sa, double da)
    {
        if constexpr (Op::kUsesTerms)
            return Op::FromTerms(s, d, dodge, burn, sa, da);
        else
            return Op::Numerator(s, d, sa, da);
    }

    // A lane whose oa is 0 keeps the target byte, as the kernel does; it
    // divides by 1 instead so that every lane runs the same instructions.
    void Blend(int lanes)
    {
        for (int l = 0; l < lanes; ++l) {
            const int clear = oa[l] == 0.0;
            const double q = Numerator(s[l], d[l], dodge[l], burn[l], sa[l], da[l]) / (oa[l] + clear);
            const int v = FinishLane<Op::finish>(q);
            out[l] = BYTE(clear ? d[l] : v);
        }
    }

    void Store(const SeparableRow& r, int first, int n) const
    {
        std::copy(out, out + 3 * n, r.target + 3 * first);
        for (int p = 0; p < n; ++p)
            r.targetMask[first + p] = BYTE(int(pixelAlpha[p] * 255));
    }
};

template <class Op>
__attribute__((flatten)) void RunSeparable(const SeparableRow& r)
{
    Batch<Op> batch;
    for (int first = 0; first < r.width; first += kBatch) {
        const int n = std::min(kBatch, r.width - first);
        if (r.skipClear && AllClear(r.sourceMask + first, n))
            continue;
        batch.LoadAlphas(r, first, n);
        batch.LoadChannels(r, first, 3 * n);
        batch.Blend(3 * n);
        batch.Store(r, first, n);
    }
}

SeparableRowFn SeparableRowFor(int mode)
{
    switch (mode) {
    case 100: return RunSeparable<blend::Normal>;
    case 102: return RunSeparable<blend::Multiply>;
    case 103: return RunSeparable<blend::Screen>;
    case 104: return RunSeparable<blend::Overlay>;
    case 105: return RunSeparable<blend::SoftLight>;
    case 106: return RunSeparable<blend::HardLight>;
    case 107: return RunSeparable<blend::ColorDodge>;
    case 108: return RunSeparable<blend::ColorBurn>;
    case 109: return RunSeparable<blend::Darken>;
    case 110: return RunSeparable<blend::Lighten>;
    case 111: return RunSeparable<blend::Difference>;
    case 112: return RunSeparable<blend::Exclusion>;
    default: return nullptr;
    }
}

} // namespace
} // namespace compositor
