/*
 * Gives each blend mode a function of one signature that turns a source and a target pixel with
 * their alphas into a result. Most kernels only pack the channels into arrays and leave the
 * arithmetic to the templates in namespace blend. Dissolve instead picks one of the two pixels by
 * a random state that SeedDissolveNoise sets. The component modes go through RGBToHSV and
 * HSVToRGB, built on the hue and saturation helpers at the end.
 */
#include "model/blend/BlendKernels.h"

namespace {

template <class Op>
void Separable(BYTE s0, BYTE s1, BYTE s2, BYTE d0, BYTE d1, BYTE d2, BYTE* o0, BYTE* o1, BYTE* o2,
               float* sa, float* da, float* oa)
{
    const BYTE s[3] = {s0, s1, s2};
    const BYTE d[3] = {d0, d1, d2};
    // Starts from the caller's bytes because SeparablePixel returns without writing o when the
    // result alpha is 0; the copies back then leave the output as it was.
    BYTE o[3] = {*o0, *o1, *o2};
    blend::SeparablePixel<Op>(s, d, o, *sa, *da, oa);
    *o0 = o[0];
    *o1 = o[1];
    *o2 = o[2];
}

template <blend::Component Which>
void ComponentKernel(BYTE s0, BYTE s1, BYTE s2, BYTE d0, BYTE d1, BYTE d2, BYTE* o0, BYTE* o1, BYTE* o2,
                     float* sa, float* da, float* oa)
{
    const BYTE s[3] = {s0, s1, s2};
    const BYTE d[3] = {d0, d1, d2};
    BYTE o[3] = {*o0, *o1, *o2};
    blend::ComponentPixel<Which>(s, d, o, *sa, *da, oa);
    *o0 = o[0];
    *o1 = o[1];
    *o2 = o[2];
}

thread_local std::uint32_t t_noise = 0x9E3779B9u;

// A 32-bit mixer (finaliser of a well-known hash) so that neighbouring
// pixels get unrelated numbers.
std::uint32_t Mix(std::uint32_t h)
{
    // Each xor-shift and each multiplication by an odd constant can be undone modulo 2^32, so
    // different inputs give different outputs; 0 stays 0.
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

} // namespace

void SeedDissolveNoise(std::uint32_t layerSeed, int column, int row)
{
    t_noise = Mix(layerSeed ^ Mix(std::uint32_t(column) * 0x9E3779B1u ^ Mix(std::uint32_t(row))));
}

void BlendNormal(BYTE s0, BYTE s1, BYTE s2, BYTE d0, BYTE d1, BYTE d2, BYTE* o0, BYTE* o1, BYTE* o2,
                 float* sa, float* da, float* oa)
{
    Separable<blend::Normal>(s0, s1, s2, d0, d1, d2, o0, o1, o2, sa, da, oa);
}

#define MERPHOTO_SEPARABLE_KERNEL(Name, Op)                                                        \
    void Name(BYTE s0, BYTE s1, BYTE s2, BYTE d0, BYTE d1, BYTE d2, BYTE* o0, BYTE* o1, BYTE* o2, \
              float* sa, float* da, float* oa)                                                     \
    {                                                                                              \
        Separable<Op>(s0, s1, s2, d0, d1, d2, o0, o1, o2, sa, da, oa);                             \
    }

MERPHOTO_SEPARABLE_KERNEL(BlendMultiply, blend::Multiply)
MERPHOTO_SEPARABLE_KERNEL(BlendScreen, blend::Screen)
MERPHOTO_SEPARABLE_KERNEL(BlendOverlay, blend::Overlay)
MERPHOTO_SEPARABLE_KERNEL(BlendSoftLight, blend::SoftLight)
MERPHOTO_SEPARABLE_KERNEL(BlendHardLight, blend::HardLight)
MERPHOTO_SEPARABLE_KERNEL(BlendColorDodge, blend::ColorDodge)
MERPHOTO_SEPARABLE_KERNEL(BlendColorBurn, blend::ColorBurn)
MERPHOTO_SEPARABLE_KERNEL(BlendDarken, blend::Darken)
MERPHOTO_SEPARABLE_KERNEL(BlendLighten, blend::Lighten)
MERPHOTO_SEPARABLE_KERNEL(BlendDifference, blend::Difference)
MERPHOTO_SEPARABLE_KERNEL(BlendExclusion, blend::Exclusion)
#undef MERPHOTO_SEPARABLE_KERNEL

#define MERPHOTO_COMPONENT_KERNEL(Name, Which)                                                     \
    void Name(BYTE s0, BYTE s1, BYTE s2, BYTE d0, BYTE d1, BYTE d2, BYTE* o0, BYTE* o1, BYTE* o2, \
              float* sa, float* da, float* oa)                                                     \
    {                                                                                              \
        ComponentKernel<blend::Component::Which>(s0, s1, s2, d0, d1, d2, o0, o1, o2, sa, da, oa);  \
    }

MERPHOTO_COMPONENT_KERNEL(BlendHue, Hue)
MERPHOTO_COMPONENT_KERNEL(BlendSaturation, Saturation)
MERPHOTO_COMPONENT_KERNEL(BlendColor, Color)
MERPHOTO_COMPONENT_KERNEL(BlendLuminosity, Luminosity)
#undef MERPHOTO_COMPONENT_KERNEL

// Either the opaque source or the untouched target, the source winning with
// a probability of about sa.
void BlendDissolve(BYTE s0, BYTE s1, BYTE s2, BYTE d0, BYTE d1, BYTE d2, BYTE* o0, BYTE* o1, BYTE* o2,
                   float* sa, float* da, float* oa)
{
    *o0 = s0;
    *o1 = s1;
    *o2 = s2;
    // t runs 0..255 and r 0..254, so sa = 1 always takes the source, sa = 0 never does, and sa =
    // 0.5 gives t = 127, which 127 of the 255 values of r fall below.
    const int t = int(*sa * 255.0f) & 0xFF;
    const int r = int(t_noise % 255u);
    // Steps before the branch, so a call uses up one draw whichever pixel wins; the added constant
    // moves a state of 0, which Mix maps to itself, off that value.
    t_noise = Mix(t_noise + 0x6D2B79F5u);
    if (r < t) {
        *oa = 1.0f;
        return;
    }
    *oa = std::max(0.0f, *da);
    *o0 = d0;
    *o1 = d1;
    *o2 = d2;
}

// For (200, 100, 50) the hue is 50 / 150 * 42.5 = 14.17, kept as 14, and the saturation 150 * 255
// / 200 = 191.25, kept as 191. HSVToRGB brings the green back as 99, since both directions
// truncate.
void RGBToHSV(int* c0, int* c1, int* c2)
{
    const int mx = std::max({*c0, *c1, *c2});
    const int mn = std::min({*c0, *c1, *c2});
    int h = 0;
    if (mx != mn) {
        if (*c0 == mx)
            h = blend::HueByte(*c1 - *c2, mx - mn, 0);
        else if (*c1 == mx)
            h = blend::HueByte(*c2 - *c0, mx - mn, 1);
        else
            h = blend::HueByte(*c0 - *c1, mx - mn, 2);
    }
    *c0 = h;
    *c1 = blend::SaturationByte(mx, mn);
    *c2 = mx;
}

void HSVToRGB(int* h, int* s, int* v)
{
    if (*s == 0) {
        *h = *v;
        *s = *v;
        return;
    }
    const int sector = blend::HueSector(*h);
    // A hue of 255 gives sector 6, past the six rows of PutSector's table; the three values then
    // stay as they came.
    if (sector > 5)
        return;
    // The inputs are all read into doubles first, as PutSector writes the channels over them.
    const double vf = *v / 255.0, sf = blend::SaturationFactor(*s), f = blend::HueFraction(*h);
    const double p = blend::FactorP(sf) * vf;
    const double q = blend::FactorQ(f, sf) * vf;
    const double t = blend::FactorT(f, sf) * vf;
    blend::PutSector(sector, vf, p, q, t, h, s, v);
}

namespace blend {

// The saturation is 0 exactly when max equals min, and only then is the
// hue left at 0.
int SaturationByte(int mx, int mn) { return mx == 0 ? 0 : int(double(mx - mn) * 255 / mx); }

// A sixth of the circle is 42.5, and each sector's hues centre on an even multiple of it: pure
// green has difference 0 and sector 1, so 2 * 42.5 = 85.
int HueByte(int difference, int delta, int sector)
{
    const double hp = difference / double(delta) + 2 * sector;
    double h = hp * 42.5;
    // Reds leaning to blue come out negative and wrap to the top: a difference of -10 over 255
    // gives -1.67, which ends as 253.
    if (h < 0)
        h += 255;
    if (h > 255)
        h -= 255;
    return int(h);
}

int HueSector(int h) { return int(h / 42.5); }
double HueFraction(int h)
{
    const double hh = h / 42.5;
    return hh - int(hh);
}

} // namespace blend

namespace blend {

template <Component Which>
void ComponentPixel(const BYTE* s, const BYTE* d, BYTE* o, float sa, float da, float* oa)
{
    ComponentPixelWith<Which>(ReferenceHsv{}, s, d, o, sa, da, oa);
}

// The header only declares ComponentPixel, so other source files link to these four; a further
// Component needs its own line.
template void ComponentPixel<Component::Hue>(const BYTE*, const BYTE*, BYTE*, float, float, float*);
template void ComponentPixel<Component::Saturation>(const BYTE*, const BYTE*, BYTE*, float, float, float*);
template void ComponentPixel<Component::Color>(const BYTE*, const BYTE*, BYTE*, float, float, float*);
template void ComponentPixel<Component::Luminosity>(const BYTE*, const BYTE*, BYTE*, float, float, float*);

} // namespace blend
