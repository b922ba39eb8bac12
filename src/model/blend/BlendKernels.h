#pragma once

// The seventeen per-pixel blend kernels and the colour-space helpers of the
// component modes. Each separable mode is a pure per-channel function in
// namespace blend, shared by its kernel and by the compositors' row loops,
// so that both give the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>

#include "model/blend/BlendModes.h"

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
template <class T>
[[gnu::always_inline]] inline T Coverage(const T& s, const T& d, const T& sa, const T& da)
{
    return s * sa * (1.0 - da) + d * da * (1.0 - sa);
}

inline int DodgeTerm(int s, int d) { return std::min(255, (256 * d) / (256 - s)); }
inline int BurnTerm(int s, int d) { return 255 - std::min(255, (256 * (255 - d)) / (s + 1)); }

// How a channel's quotient by oa becomes its byte.
enum class Finish { Truncate, Clamp255, Magnitude };

inline BYTE FinishQuotient(Finish finish, double q)
{
    switch (finish) {
    case Finish::Clamp255: return q > 255 ? BYTE(255) : ToByte(q);
    case Finish::Magnitude: return BYTE(std::abs(int(q)));
    default: return ToByte(q);
    }
}

// Each op gives the numerator of its channel's quotient by oa, evaluated in
// the order the formula is written, and how the quotient becomes a byte.
// Channel bytes enter as values of the number type: the products of two
// bytes stay exact, so double gives what integer products would.
// kCancels marks numerators that subtract terms of similar size, whose
// single-precision estimates err by an amount that grows as oa shrinks.
template <class Derived, Finish F = Finish::Truncate, bool Cancels = false>
struct ChannelOp {
    static constexpr Finish finish = F;
    static constexpr bool kCancels = Cancels;
    // Ops built on the dodge and burn terms give them through FromTerms,
    // so a row loop can look the integer quotients up instead.
    static constexpr bool kUsesTerms = false;
    static BYTE Channel(int s, int d, double sa, double da, double oa)
    {
        return FinishQuotient(F, Derived::Numerator(double(s), double(d), sa, da) / oa);
    }
};

struct Normal : ChannelOp<Normal> {
    template <class T>
    [[gnu::always_inline]] static T Numerator(const T& s, const T& d, const T& sa, const T& da)
    {
        return (1.0 - sa) * d * da + s * sa;
    }
};
struct Multiply : ChannelOp<Multiply> {
    template <class T>
    [[gnu::always_inline]] static T Numerator(const T& s, const T& d, const T& sa, const T& da)
    {
        return s * d * sa * da * k + Coverage(s, d, sa, da);
    }
};
struct Screen : ChannelOp<Screen, Finish::Truncate, true> {
    template <class T>
    [[gnu::always_inline]] static T Numerator(const T& s, const T& d, const T& sa, const T& da)
    {
        const T S = s * sa, D = d * da;
        return 255 - (255 - S) * (255 - D) * k;
    }
};
// Overlay weights by the target, Hard Light by the source.
template <bool WeightBySource>
struct OverlayOp : ChannelOp<OverlayOp<WeightBySource>, Finish::Truncate, true> {
    template <class T>
    [[gnu::always_inline]] static T Numerator(const T& s, const T& d, const T& sa, const T& da)
    {
        const T S = s * sa, D = d * da;
        const T sc = 255 - (255 - S) * (255 - D) * k;
        const T w = WeightBySource ? s : d;
        return (w * sc + (255 - w) * (S * D * k + Coverage(s, d, sa, da))) * k;
    }
};
using Overlay = OverlayOp<false>;
using HardLight = OverlayOp<true>;
struct SoftLight : ChannelOp<SoftLight> {
    static constexpr bool kUsesTerms = true;
    template <class T>
    [[gnu::always_inline]] static T FromTerms(const T& s, const T& d, const T& dodge, const T& burn, const T& sa,
                                              const T& da)
    {
        const T K = Coverage(s, d, sa, da);
        const T dt = dodge * sa * da + K;
        const T bt = burn * sa * da + K;
        return (s * dt + (255 - s) * bt) * k;
    }
    static double Numerator(double s, double d, double sa, double da)
    {
        return FromTerms(s, d, double(DodgeTerm(int(s), int(d))), double(BurnTerm(int(s), int(d))), sa, da);
    }
};
// Dodge and burn compare the unrounded quotient with 255.
template <bool Dodge>
struct DodgeBurnOp : ChannelOp<DodgeBurnOp<Dodge>, Finish::Clamp255> {
    static constexpr bool kUsesTerms = true;
    template <class T>
    [[gnu::always_inline]] static T FromTerms(const T& s, const T& d, const T& dodge, const T& burn, const T& sa,
                                              const T& da)
    {
        return (Dodge ? dodge : burn) * sa * da + Coverage(s, d, sa, da);
    }
    static double Numerator(double s, double d, double sa, double da)
    {
        const double term = Dodge ? DodgeTerm(int(s), int(d)) : BurnTerm(int(s), int(d));
        return FromTerms(s, d, term, term, sa, da);
    }
};
using ColorDodge = DodgeBurnOp<true>;
using ColorBurn = DodgeBurnOp<false>;
// Source over target when the test holds, else target over source; equal
// bytes take the second form.
template <bool Darken>
struct DarkenLightenOp : ChannelOp<DarkenLightenOp<Darken>> {
    static constexpr bool kDarken = Darken;
    template <class T>
    [[gnu::always_inline]] static T SourceOver(const T& s, const T& d, const T& sa, const T& da)
    {
        return (1.0 - sa) * d * da + s * sa;
    }
    template <class T>
    [[gnu::always_inline]] static T TargetOver(const T& s, const T& d, const T& sa, const T& da)
    {
        return (1.0 - da) * s * sa + d * da;
    }
    template <class T>
    [[gnu::always_inline]] static T Numerator(const T& s, const T& d, const T& sa, const T& da)
    {
        const bool sourceOver = Darken ? s < d : s > d;
        return sourceOver ? SourceOver(s, d, sa, da) : TargetOver(s, d, sa, da);
    }
};
using Darken = DarkenLightenOp<true>;
using Lighten = DarkenLightenOp<false>;
// The magnitude of the truncated quotient.
struct Difference : ChannelOp<Difference, Finish::Magnitude, true> {
    template <class T>
    [[gnu::always_inline]] static T Numerator(const T& s, const T& d, const T& sa, const T& da)
    {
        return s * sa - d * da;
    }
};
struct Exclusion : ChannelOp<Exclusion, Finish::Truncate, true> {
    template <class T>
    [[gnu::always_inline]] static T Numerator(const T& s, const T& d, const T& sa, const T& da)
    {
        return s * sa + d * da - sa * da * d * s * k2;
    }
};

// pick.template operator()<Op>() for the op of a separable mode (100,
// 102..112), or otherwise for any other mode.
template <class Pick, class Result>
Result WithSeparableOp(int mode, Pick pick, Result otherwise)
{
    switch (mode) {
    case 100: return pick.template operator()<Normal>();
    case 102: return pick.template operator()<Multiply>();
    case 103: return pick.template operator()<Screen>();
    case 104: return pick.template operator()<Overlay>();
    case 105: return pick.template operator()<SoftLight>();
    case 106: return pick.template operator()<HardLight>();
    case 107: return pick.template operator()<ColorDodge>();
    case 108: return pick.template operator()<ColorBurn>();
    case 109: return pick.template operator()<Darken>();
    case 110: return pick.template operator()<Lighten>();
    case 111: return pick.template operator()<Difference>();
    case 112: return pick.template operator()<Exclusion>();
    default: return otherwise;
    }
}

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

// The parts of RGBToHSV and HSVToRGB, each a function of one or two bytes
// so that the component compositors can keep them in tables.
int SaturationByte(int mx, int mn);
// The hue of a colour whose maximum is channel `sector` (0, 1, 2), with the
// difference of the other two in the formula's order and max - min > 0.
int HueByte(int difference, int delta, int sector);
// i of HSVToRGB: 0..5, 6 or more for a hue of 255 and above.
int HueSector(int h);
// f and sf of HSVToRGB, and the factors of vf in p, q and t made of them.
double HueFraction(int h);
inline double SaturationFactor(int s) { return s / 255.0; }
inline double FactorP(double sf) { return 1 - sf; }
inline double FactorQ(double f, double sf) { return 1 - f * sf; }
inline double FactorT(double f, double sf) { return 1 - (1 - f) * sf; }

// The sector's order of vf, p, q and t into the three channels, by table
// rather than by branch: sectors follow the colours, not a pattern.
[[gnu::always_inline]] inline void PutSector(int sector, double vf, double p, double q, double t, int* c0, int* c1,
                                             int* c2)
{
    static constexpr unsigned char kOrder[6][3] = {{0, 3, 1}, {2, 0, 1}, {1, 0, 3}, {1, 2, 0}, {3, 1, 0}, {0, 1, 2}};
    const double value[4] = {vf, p, q, t};
    const unsigned char* order = kOrder[sector];
    *c0 = int(value[order[0]] * 255);
    *c1 = int(value[order[1]] * 255);
    *c2 = int(value[order[2]] * 255);
}

enum class Component { Hue, Saturation, Color, Luminosity };

// The conversions as RGBToHSV and HSVToRGB do them.
struct ReferenceHsv {
    void ToHsv(int* c0, int* c1, int* c2) const { RGBToHSV(c0, c1, c2); }
    void ToRgb(int* h, int* s, int* v) const { HSVToRGB(h, s, v); }
};

// Truncated quotients by the division itself.
class DividedQuotient {
public:
    explicit DividedQuotient(double divisor) : m_divisor(divisor) {}
    int operator()(double numerator) const { return int(numerator / m_divisor); }

private:
    double m_divisor;
};

// The target composited over the source, recoloured by the source's hue,
// saturation or value, then put over the target like Normal; the
// conversions come from hsv, which must give RGBToHSV's and HSVToRGB's
// results, and the quotients by oa from Quotient, which must truncate as
// the division does. Always inlined: the channels then stay in registers
// instead of passing through memory.
template <Component Which, class Quotient = DividedQuotient, class Hsv>
[[gnu::always_inline]] inline void ComponentPixelWith(const Hsv& hsv, const BYTE* s, const BYTE* d, BYTE* o, float sa,
                                                      float da, float* oa)
{
    const float a = ResultAlpha(sa, da);
    *oa = a;
    if (a == 0.0f)
        return;
    const double dsa = sa, dda = da;
    const Quotient byOa(a);
    int x[3], src[3] = {s[0], s[1], s[2]};
    for (int c = 0; c < 3; ++c)
        x[c] = BYTE(byOa(s[c] * dsa * (1.0 - dda) + d[c] * dda));
    hsv.ToHsv(&src[0], &src[1], &src[2]);
    hsv.ToHsv(&x[0], &x[1], &x[2]);
    // Hue and Colour take the source's hue, Saturation and Colour its
    // saturation, Luminosity its value.
    constexpr bool kHue = Which == Component::Hue || Which == Component::Color;
    constexpr bool kSaturation = Which == Component::Saturation || Which == Component::Color;
    constexpr bool kValue = Which == Component::Luminosity;
    int y[3] = {kHue ? src[0] : x[0], kSaturation ? src[1] : x[1], kValue ? src[2] : x[2]};
    hsv.ToRgb(&y[0], &y[1], &y[2]);
    for (int c = 0; c < 3; ++c)
        o[c] = BYTE(byOa((1.0 - dsa) * d[c] * dda + y[c] * dsa));
}

template <Component Which>
void ComponentPixel(const BYTE* s, const BYTE* d, BYTE* o, float sa, float da, float* oa);

} // namespace blend
