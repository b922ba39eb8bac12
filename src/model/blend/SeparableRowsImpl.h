#pragma once

// The baseline row loop in double: everything here has internal linkage
// and inlines the kernels' channel formulas (flatten).

#include <algorithm>

#include "model/blend/BlendKernels.h"
#include "model/blend/Compositor.h"
#include "model/blend/SeparableRows.h"

namespace compositor {
namespace {

constexpr int kBatch = 64;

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

// Channels are held plane by plane: lane p of every array is pixel p, so
// the alphas need no spreading over three lanes.
template <class Op>
struct Batch {
    alignas(64) double sa[kBatch];
    alignas(64) double da[kBatch];
    alignas(64) double oa[kBatch];
    alignas(64) double divisor[kBatch];
    alignas(64) BYTE coverage[kBatch];
    alignas(64) int s[3][kBatch];
    alignas(64) int d[3][kBatch];
    alignas(64) int dodge[3][kBatch];
    alignas(64) int burn[3][kBatch];
    alignas(64) BYTE out[3][kBatch];

    void LoadAlphas(const BYTE* sourceMask, const BYTE* targetMask, float opacity, int n)
    {
        for (int p = 0; p < n; ++p) {
            const float a = SourceAlpha(sourceMask[p], opacity);
            const float b = TargetAlpha(targetMask[p]);
            const float o = blend::ResultAlpha(a, b);
            sa[p] = a;
            da[p] = b;
            oa[p] = o;
            // A lane whose oa is 0 keeps the target byte, as the kernel
            // does; it divides by 1 so that every lane runs alike.
            divisor[p] = double(o) + (o == 0.0f);
            coverage[p] = CoverageOf(o);
        }
    }

    void LoadChannels(const SeparableRow& r, const BYTE* source, const BYTE* target, int n)
    {
        for (int p = 0; p < n; ++p)
            for (int c = 0; c < 3; ++c) {
                s[c][p] = source[3 * p + c];
                d[c][p] = target[3 * p + c];
            }
        if constexpr (Op::kUsesTerms)
            for (int c = 0; c < 3; ++c)
                for (int p = 0; p < n; ++p) {
                    dodge[c][p] = r.dodgeTerms[s[c][p] * 256 + d[c][p]];
                    burn[c][p] = r.burnTerms[s[c][p] * 256 + d[c][p]];
                }
    }

    static double Numerator(int s, int d, int dodge, int burn, double sa, double da)
    {
        if constexpr (Op::kUsesTerms)
            return Op::FromTerms(double(s), double(d), double(dodge), double(burn), sa, da);
        else
            return Op::Numerator(double(s), double(d), sa, da);
    }

    BYTE Finish(int c, int p, double q) const
    {
        const int v = FinishLane<Op::finish>(q);
        return BYTE(oa[p] == 0.0 ? d[c][p] : v);
    }

    void Blend(int c, int n)
    {
        for (int p = 0; p < n; ++p)
            out[c][p] = Finish(c, p, Numerator(s[c][p], d[c][p], dodge[c][p], burn[c][p], sa[p], da[p]) / divisor[p]);
    }

    void Store(BYTE* target, BYTE* targetMask, int n) const
    {
        for (int p = 0; p < n; ++p) {
            for (int c = 0; c < 3; ++c)
                target[3 * p + c] = out[c][p];
            targetMask[p] = coverage[p];
        }
    }
};

template <class Op>
__attribute__((flatten)) void RunSeparable(const SeparableRow& r)
{
    Batch<Op> batch;
    for (int first = 0; first < r.width; first += kBatch) {
        const int n = std::min(kBatch, r.width - first);
        const BYTE* sourceMask = r.sourceMask + first;
        BYTE* targetMask = r.targetMask + first;
        if (r.skipClear && AllClear(sourceMask, n))
            continue;
        batch.LoadAlphas(sourceMask, targetMask, r.opacity, n);
        batch.LoadChannels(r, r.source + 3 * first, r.target + 3 * first, n);
        for (int c = 0; c < 3; ++c)
            batch.Blend(c, n);
        batch.Store(r.target + 3 * first, targetMask, n);
    }
}

SeparableRowFn SeparableRowFor(int mode)
{
    return blend::WithSeparableOp(mode, []<class Op>() { return &RunSeparable<Op>; }, SeparableRowFn(nullptr));
}

} // namespace
} // namespace compositor
