#pragma once

// Included by one source file per instruction set, after it has chosen its
// target: everything here has internal linkage, so the versions for
// different processors never mix. Isa is one of the batch sets of
// IsaLanes.h: the table reads over all kBatch lanes, the channel interleave
// of a batch (planes red first, pixels blue first), and two lane operations:
//   Bytes(const BYTE* table, const int (&index)[kBatch], int (&out)[kBatch]);
//   Quotients(const double* table, double divisor, const int (&index)[kBatch], double (&out)[kBatch]);
//       index / divisor as the division rounds it, which the table holds
//   Interleave(const BYTE (&planes)[3][kBatch], BYTE* pixels, int n);
//   static double Nearest(double q);                  // q >= 0 to the nearest integer
//   static double MulSub(double a, double b, double c);  // c - a b, a b exact
// and, where it has them, the channels of whole batches in and out of the
// lanes (lane c is memory channel 2 - c):
//   LoadChannels(const BYTE* pixels, int (&lanes)[3][kBatch]);
//   StoreChannels(const int (&lanes)[3][kBatch], BYTE* pixels);

#include <algorithm>
#include <cmath>

#include "model/blend/BlendKernels.h"
#include "model/blend/ComponentRows.h"
#include "model/blend/Compositor.h"
#include "model/blend/HsvTables.h"

namespace compositor {
namespace {

constexpr int kBatch = 64;

// Half a unit in the last place of the doubles just below 256, the widest
// gap below an integer from which a quotient below 256 can round up onto it.
constexpr double kHalfUlpBelow256 = 1.0 / double(1LL << 46);

// Lanes hold pixels: lane p of every array is pixel p of the batch, the
// channels red first as the kernels number them. Lanes past a short last
// batch keep earlier pixels, which are as good as any to compute.
struct ComponentBatch {
    alignas(64) int sc[kBatch];
    alignas(64) int tc[kBatch];
    alignas(64) int s[3][kBatch];
    alignas(64) int d[3][kBatch];
    alignas(64) double sa[kBatch];
    alignas(64) double da[kBatch];
    alignas(64) double divisor[kBatch];     // oa, or 1 where oa is 0
    alignas(64) double reciprocal[kBatch];  // of the divisor, to single precision
    alignas(64) int keep[kBatch];           // oa is 0: the kernel writes no colour
    alignas(64) int hueIndex[kBatch];       // the parts of the colour to convert back
    alignas(64) int value[kBatch];
    alignas(64) int hue[kBatch];
    alignas(64) int sat[kBatch];
    alignas(64) double sixths[kBatch];
    alignas(64) double sf[kBatch];
    alignas(64) double vf[kBatch];
    alignas(64) double worst[kBatch];  // see FloorQuotient
    // Results in ints too: a byte in a loop would make the compiler take
    // as many lanes as a vector has bytes, far more than the doubles fit.
    alignas(64) int out[3][kBatch];
    alignas(64) int coverage[kBatch];
    alignas(64) BYTE planes[3][kBatch];
};

// Whether some lane's quotient came too close to an integer for the
// estimate to settle.
bool Unsure(const ComponentBatch& b)
{
    int any = 0;
    for (int p = 0; p < kBatch; ++p)
        any |= b.worst[p] > -kHalfUlpBelow256;
    return any != 0;
}

bool AllClear(const BYTE* mask, int n)
{
    int any = 0;
    for (int i = 0; i < n; ++i)
        any |= mask[i];
    return any == 0;
}

bool AllOpaque(const BYTE* mask, int n)
{
    int all = 255;
    for (int i = 0; i < n; ++i)
        all &= mask[i];
    return all == 255;
}

template <class Isa>
void Load(ComponentBatch& b, const ComponentRow& r, int first, int n)
{
    const BYTE* source = r.source + 3 * first;
    const BYTE* target = r.target + 3 * first;
    for (int p = 0; p < n; ++p) {
        b.sc[p] = r.sourceMask[first + p];
        b.tc[p] = r.targetMask[first + p];
    }
    if constexpr (requires { Isa::LoadChannels(source, b.s); }) {
        if (n == kBatch) {
            Isa::LoadChannels(source, b.s);
            Isa::LoadChannels(target, b.d);
            return;
        }
    }
    for (int p = 0; p < n; ++p)
        for (int c = 0; c < 3; ++c) {
            b.s[c][p] = source[3 * p + 2 - c];
            b.d[c][p] = target[3 * p + 2 - c];
        }
}

template <class Isa>
void Store(ComponentBatch& b, const ComponentRow& r, int first, int n)
{
    for (int p = 0; p < n; ++p)
        r.targetMask[first + p] = BYTE(b.coverage[p]);
    BYTE* target = r.target + 3 * first;
    if constexpr (requires { Isa::StoreChannels(b.out, target); }) {
        if (n == kBatch) {
            Isa::StoreChannels(b.out, target);
            return;
        }
    }
    for (int c = 0; c < 3; ++c)
        for (int p = 0; p < kBatch; ++p)
            b.planes[c][p] = BYTE(b.out[c][p]);
    Isa::Interleave(b.planes, target, n);
}

// int(n / divisor) as the division gives it, from an estimate q of the
// quotient good to a small fraction of a unit. N, the integer nearest q,
// is then the floor of the exact quotient or one above it, and the sign of
// e = n - N * divisor (the product exact: 9 bits by 24) tells which. The
// correctly rounded quotient truncates to that floor unless it lies less
// than half a unit in the last place below an integer and rounds up onto
// it, which needs -2^-46 < e < 0: worst, the largest negative e of a
// lane's quotients, shows whether the division has to settle the lane.
template <class Isa>
[[gnu::always_inline]] inline int FloorQuotient(double n, double divisor, double reciprocal, double& worst)
{
    const double nearest = Isa::Nearest(n * reciprocal);
    const double e = Isa::MulSub(nearest, divisor, n);
    const bool below = e < 0;
    worst = std::max(worst, below ? e : -1.0);
    return int(below ? nearest - 1 : nearest);
}

// Batches whose target is opaque or clear throughout need no division.
// Onto an opaque target oa is 1 whatever sa is (sa + 1 - sa is 1 in
// double), so the quotients are their numerators, truncated, and the
// coverage stays 255. Onto a clear target oa is sa (sa + 0 - 0 in double)
// and both numerators are a byte times sa, exactly, so the quotients are
// those bytes; the loops give the bytes as the numerators.
enum class Onto { Any, Opaque, Clear };

template <class Isa, Onto Target>
[[gnu::always_inline]] inline int Quotient(double n, double divisor, double reciprocal, double& worst)
{
    if constexpr (Target != Onto::Any)
        return int(n);
    else
        return FloorQuotient<Isa>(n, divisor, reciprocal, worst);
}

[[gnu::always_inline]] inline int Max3(int a, int b, int c) { return std::max(a, std::max(b, c)); }
[[gnu::always_inline]] inline int Min3(int a, int b, int c) { return std::min(a, std::min(b, c)); }

// The hue table's index of a colour: the sector of its maximum (the first
// channel holding it) and the difference of the other two in the
// formula's order. A grey reads the 0 kept at delta 0.
[[gnu::always_inline]] inline int HueIndexOf(int c0, int c1, int c2)
{
    const int mx = Max3(c0, c1, c2);
    const int sector = c0 == mx ? 0 : c1 == mx ? 1 : 2;
    const int difference = c0 == mx ? c1 - c2 : c1 == mx ? c2 - c0 : c0 - c1;
    return HsvTables::HueIndex(sector, difference, mx - Min3(c0, c1, c2));
}

// a where the condition holds, else b, without a branch.
[[gnu::always_inline]] inline int Pick(bool condition, int a, int b) { return b ^ ((a ^ b) & -int(condition)); }

// SaturationByte's int((max - min) * 255 / max) in single precision: the
// quotient of two integers is either whole or more than 1/255 from the
// next integer, far beyond either rounding, so both truncate alike.
[[gnu::always_inline]] inline int SaturationOf(int mx, int mn)
{
    return int(float((mx - mn) * 255) / float(std::max(mx, 1)));
}

// The alphas, X (the target over the source) as far as the mode needs it,
// and the hue index, saturation and value to convert back: Hue and Colour
// take the source's hue, Saturation and Colour its saturation, Luminosity
// its value, the rest come from X. Hue needs only the largest and smallest
// channel of X and Colour only the largest, and as the truncated quotient
// grows with the numerator, those are the quotients of the largest and
// smallest numerators. s sa (1 - da) is worked as s (sa (1 - da)): the
// inner product is exact (24 by 24 bits), so both round the same value
// once. Over an opaque target X is the target itself, over a clear one the
// source.
template <blend::Component Which, class Isa, Onto Target>
void Front(ComponentBatch& b, float opacity)
{
    using blend::Component;
    // One vector at a time: unrolled, the lanes would outgrow the registers.
#pragma GCC unroll 1
    for (int p = 0; p < kBatch; ++p) {
        const float sa = SourceAlpha(b.sc[p], opacity);
        const float da = Target == Onto::Opaque ? 1.0f : TargetAlpha(b.tc[p]);
        const float oa = Target == Onto::Opaque ? 1.0f : Target == Onto::Clear ? sa : blend::ResultAlpha(sa, da);
        const float divisor = oa == 0.0f ? 1.0f : oa;
        const double dsa = sa, dda = da, ddivisor = divisor, reciprocal = 1.0f / divisor;
        b.sa[p] = dsa;
        b.da[p] = dda;
        b.divisor[p] = ddivisor;
        b.reciprocal[p] = reciprocal;
        b.keep[p] = oa == 0.0f;
        b.coverage[p] = CoverageOf(oa);
        double worst = -1;
        const int s0 = b.s[0][p], s1 = b.s[1][p], s2 = b.s[2][p];
        const double u = dsa * (1.0 - dda);
        const int d0 = b.d[0][p], d1 = b.d[1][p], d2 = b.d[2][p];
        const double n0 = Target == Onto::Opaque ? d0 : Target == Onto::Clear ? s0 : s0 * u + d0 * dda;
        const double n1 = Target == Onto::Opaque ? d1 : Target == Onto::Clear ? s1 : s1 * u + d1 * dda;
        const double n2 = Target == Onto::Opaque ? d2 : Target == Onto::Clear ? s2 : s2 * u + d2 * dda;
        if constexpr (Which == Component::Hue || Which == Component::Color) {
            const int xMax = Quotient<Isa, Target>(std::max(n0, std::max(n1, n2)), ddivisor, reciprocal, worst);
            b.hueIndex[p] = HueIndexOf(s0, s1, s2);
            b.value[p] = xMax;
            if constexpr (Which == Component::Hue)
                b.sat[p] = SaturationOf(
                    xMax, Quotient<Isa, Target>(std::min(n0, std::min(n1, n2)), ddivisor, reciprocal, worst));
            else
                b.sat[p] = SaturationOf(Max3(s0, s1, s2), Min3(s0, s1, s2));
        } else {
            const int x0 = Quotient<Isa, Target>(n0, ddivisor, reciprocal, worst);
            const int x1 = Quotient<Isa, Target>(n1, ddivisor, reciprocal, worst);
            const int x2 = Quotient<Isa, Target>(n2, ddivisor, reciprocal, worst);
            const int xMax = Max3(x0, x1, x2);
            b.hueIndex[p] = HueIndexOf(x0, x1, x2);
            if constexpr (Which == Component::Saturation) {
                b.sat[p] = SaturationOf(Max3(s0, s1, s2), Min3(s0, s1, s2));
                b.value[p] = xMax;
            } else {
                b.sat[p] = SaturationOf(xMax, Min3(x0, x1, x2));
                b.value[p] = Max3(s0, s1, s2);
            }
        }
        b.worst[p] = worst;
    }
}

template <class Isa>
void LookUp(ComponentBatch& b, const HsvTables& t)
{
    Isa::Bytes(t.Hues(), b.hueIndex, b.hue);
    Isa::Quotients(t.HueSixths(), 42.5, b.hue, b.sixths);
    Isa::Quotients(t.SaturationFactors(), 255.0, b.sat, b.sf);
    Isa::Quotients(t.Values(), 255.0, b.value, b.vf);
}

// HSVToRGB of the looked-up parts, then the result over the target as
// Normal puts the source over it. Hues come from RGBToHSV and so stay
// below 255, in sectors 0..5. (1 - sa) d da is worked as d ((1 - sa) da):
// both other products are exact, so the two round the same value once.
template <class Isa, Onto Target>
void Back(ComponentBatch& b)
{
    // One vector at a time: unrolled, the lanes would outgrow the registers.
#pragma GCC unroll 1
    for (int p = 0; p < kBatch; ++p) {
        const double hh = b.sixths[p], vf = b.vf[p], sf = b.sf[p];
        const int i = int(hh);
        const double f = hh - i;
        const int V = int(vf * 255);
        const int P = int(blend::FactorP(sf) * vf * 255);
        const int Q = int(blend::FactorQ(f, sf) * vf * 255);
        const int T = int(blend::FactorT(f, sf) * vf * 255);
        // Sectors 0..5 give (V, T, P), (Q, V, P), (P, V, T), (P, Q, V), (T, P, V), (V, P, Q).
        const bool grey = b.sat[p] == 0;
        const int v = b.value[p];
        const int y0 = Pick(grey, v, Pick(i == 0 || i == 5, V, Pick(i == 1, Q, Pick(i == 4, T, P))));
        const int y1 = Pick(grey, v, Pick(i == 0, T, Pick(i <= 2, V, Pick(i == 3, Q, P))));
        const int y2 = Pick(grey, v, Pick(i <= 1, P, Pick(i == 2, T, Pick(i == 5, Q, V))));
        const double sa = b.sa[p], w = Target == Onto::Opaque ? 1.0 - sa : (1.0 - sa) * b.da[p];
        const double divisor = b.divisor[p], reciprocal = b.reciprocal[p];
        const int d0 = b.d[0][p], d1 = b.d[1][p], d2 = b.d[2][p];
        double worst = b.worst[p];
        const bool clear = Target == Onto::Clear;
        const int o0 = Quotient<Isa, Target>(clear ? y0 : d0 * w + y0 * sa, divisor, reciprocal, worst);
        const int o1 = Quotient<Isa, Target>(clear ? y1 : d1 * w + y1 * sa, divisor, reciprocal, worst);
        const int o2 = Quotient<Isa, Target>(clear ? y2 : d2 * w + y2 * sa, divisor, reciprocal, worst);
        const bool keep = b.keep[p] != 0;
        b.out[0][p] = Pick(keep, d0, o0);
        b.out[1][p] = Pick(keep, d1, o1);
        b.out[2][p] = Pick(keep, d2, o2);
        b.worst[p] = worst;
    }
}

template <blend::Component Which, class Isa, Onto Target>
[[gnu::always_inline]] inline void Blend(ComponentBatch& b, const HsvTables& tables, float opacity)
{
    Front<Which, Isa, Target>(b, opacity);
    LookUp<Isa>(b, tables);
    Back<Isa, Target>(b);
}

// The kernel itself for every pixel of a batch in which some quotient
// came too close to an integer for the estimate to settle.
template <blend::Component Which>
void ByKernel(ComponentBatch& b, float opacity, int n)
{
    for (int p = 0; p < n; ++p) {
        const BYTE s[3] = {BYTE(b.s[0][p]), BYTE(b.s[1][p]), BYTE(b.s[2][p])};
        const BYTE d[3] = {BYTE(b.d[0][p]), BYTE(b.d[1][p]), BYTE(b.d[2][p])};
        BYTE o[3] = {d[0], d[1], d[2]};
        float oa;
        blend::ComponentPixel<Which>(s, d, o, SourceAlpha(b.sc[p], opacity), TargetAlpha(b.tc[p]), &oa);
        for (int c = 0; c < 3; ++c)
            b.out[c][p] = o[c];
        b.coverage[p] = CoverageOf(oa);
    }
}

// Batches whose source is clear throughout keep the target: with sa = 0
// the kernel gives back d da / da = d and the target's coverage.
template <blend::Component Which, class Isa>
__attribute__((flatten)) void RunComponent(const ComponentRow& r)
{
    ComponentBatch b{};
    const HsvTables& tables = *r.hsv;
    for (int first = 0; first < r.width; first += kBatch) {
        const int n = std::min(kBatch, r.width - first);
        if (AllClear(r.sourceMask + first, n))
            continue;
        Load<Isa>(b, r, first, n);
        if (AllOpaque(r.targetMask + first, n))
            Blend<Which, Isa, Onto::Opaque>(b, tables, r.opacity);
        else if (AllClear(r.targetMask + first, n))
            Blend<Which, Isa, Onto::Clear>(b, tables, r.opacity);
        else
            Blend<Which, Isa, Onto::Any>(b, tables, r.opacity);
        if (Unsure(b))
            ByKernel<Which>(b, r.opacity, n);
        Store<Isa>(b, r, first, n);
    }
}

template <class Isa>
ComponentRowFn ComponentRowFor(blend::Component which)
{
    using blend::Component;
    switch (which) {
    case Component::Hue: return RunComponent<Component::Hue, Isa>;
    case Component::Saturation: return RunComponent<Component::Saturation, Isa>;
    case Component::Color: return RunComponent<Component::Color, Isa>;
    default: return RunComponent<Component::Luminosity, Isa>;
    }
}

} // namespace
} // namespace compositor
