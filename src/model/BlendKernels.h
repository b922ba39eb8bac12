#pragma once

// The seventeen per-pixel blend kernels and the colour-space helpers of the
// component modes. Each separable mode is a pure per-channel function in
// namespace blend, shared by its kernel and by the compositors' row loops,
// so that both give the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>

#include "model/BlendModes.h"

void BlendNormal(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendDissolve(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendMultiply(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendScreen(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendOverlay(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendSoftLight(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendHardLight(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendColorDodge(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendColorBurn(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendDarken(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendLighten(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendDifference(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendExclusion(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendHue(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendSaturation(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendColor(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);
void BlendLuminosity(BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE*, BYTE*, BYTE*, float*, float*, float*);

// In place, on a 0..255 scale; hue runs 0..254 for the full circle.
void RGBToHSV(int* c0, int* c1, int* c2);
void HSVToRGB(int* h, int* s, int* v);

// Dissolve draws one number per call from a per-thread source. A compositor
// seeds it for each pixel from the layer and the pixel's place, so a tile
// renders the same pixels as the whole canvas.
void SeedDissolveNoise(std::uint32_t layerSeed, int column, int row);

namespace blend {

// Single-precision constants, as the formulas multiply by them.
inline constexpr float k = 1.0f / 255.0f;
inline constexpr float k2 = 2.0f / 255.0f;

// Result alpha of every kernel but Dissolve: worked in double, stored as float.
inline float ResultAlpha(float sa, float da)
{
    return float(double(sa) + double(da) - double(sa) * double(da));
}

inline BYTE ToByte(double v) { return BYTE(int(v)); }

// The coverage terms s sa (1 - da) + d da (1 - sa).
inline double Coverage(int s, int d, double sa, double da)
{
    return s * sa * (1.0 - da) + d * da * (1.0 - sa);
}

inline int DodgeTerm(int s, int d) { return std::min(255, (256 * d) / (256 - s)); }
inline int BurnTerm(int s, int d) { return 255 - std::min(255, (256 * (255 - d)) / (s + 1)); }

// Each op: one channel's result byte given s, d, sa, da and oa (not 0).
struct Normal {
    static BYTE Channel(int s, int d, double sa, double da, double oa)
    {
        return ToByte(((1.0 - sa) * d * da + s * sa) / oa);
    }
};
struct Multiply {
    static BYTE Channel(int s, int d, double sa, double da, double oa)
    {
        return ToByte((s * d * sa * da * k + Coverage(s, d, sa, da)) / oa);
    }
};
struct Screen {
    static BYTE Channel(int s, int d, double sa, double da, double oa)
    {
        const double S = s * sa, D = d * da;
        return ToByte((255 - (255 - S) * (255 - D) * k) / oa);
    }
};
// Overlay weights by the target, Hard Light by the source.
template <bool WeightBySource>
struct OverlayOp {
    static BYTE Channel(int s, int d, double sa, double da, double oa)
    {
        const double S = s * sa, D = d * da;
        const double sc = 255 - (255 - S) * (255 - D) * k;
        const int w = WeightBySource ? s : d;
        return ToByte((w * sc + (255 - w) * (S * D * k + Coverage(s, d, sa, da))) * k / oa);
    }
};
using Overlay = OverlayOp<false>;
using HardLight = OverlayOp<true>;
struct SoftLight {
    static BYTE Channel(int s, int d, double sa, double da, double oa)
    {
        const double K = Coverage(s, d, sa, da);
        const double dt = DodgeTerm(s, d) * sa * da + K;
        const double bt = BurnTerm(s, d) * sa * da + K;
        return ToByte((s * dt + (255 - s) * bt) * k / oa);
    }
};
// Dodge and burn compare the unrounded quotient with 255.
template <bool Dodge>
struct DodgeBurnOp {
    static BYTE Channel(int s, int d, double sa, double da, double oa)
    {
        const int term = Dodge ? DodgeTerm(s, d) : BurnTerm(s, d);
        const double q = (term * sa * da + Coverage(s, d, sa, da)) / oa;
        return q > 255 ? BYTE(255) : ToByte(q);
    }
};
using ColorDodge = DodgeBurnOp<true>;
using ColorBurn = DodgeBurnOp<false>;
// Source over target when the test holds, else target over source; equal
// bytes take the second form.
template <bool Darken>
struct DarkenLightenOp {
    static BYTE Channel(int s, int d, double sa, double da, double oa)
    {
        const bool sourceOver = Darken ? s < d : s > d;
        if (sourceOver)
            return ToByte(((1.0 - sa) * d * da + s * sa) / oa);
        return ToByte(((1.0 - da) * s * sa + d * da) / oa);
    }
};
using Darken = DarkenLightenOp<true>;
using Lighten = DarkenLightenOp<false>;
struct Difference {
    static BYTE Channel(int s, int d, double sa, double da, double oa)
    {
        return BYTE(std::abs(int((s * sa - d * da) / oa)));
    }
};
struct Exclusion {
    static BYTE Channel(int s, int d, double sa, double da, double oa)
    {
        return ToByte((s * sa + d * da - sa * da * d * s * k2) / oa);
    }
};

// The common frame of the separable kernels.
template <class Op>
inline void SeparablePixel(const BYTE* s, const BYTE* d, BYTE* o, float sa, float da, float* oa)
{
    const float a = ResultAlpha(sa, da);
    *oa = a;
    if (a == 0.0f)
        return;
    for (int c = 0; c < 3; ++c)
        o[c] = Op::Channel(s[c], d[c], sa, da, a);
}

enum class Component { Hue, Saturation, Color, Luminosity };

// The target composited over the source, recoloured by the source's hue,
// saturation or value, then put over the target like Normal.
void ComponentPixel(Component which, const BYTE* s, const BYTE* d, BYTE* o, float sa, float da, float* oa);

} // namespace blend
