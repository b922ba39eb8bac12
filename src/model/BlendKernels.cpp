/*
 * Blends one source pixel with one target pixel and writes the result bytes and alpha through
 * pointers. Separable modes pass through one template into blend::SeparablePixel. Component modes
 * reach blend::ComponentPixel, which converts with RGBToHSV, swaps parts between the pixels and
 * returns through HSVToRGB. Dissolve mixes nothing: it picks one of the two pixels by a per-thread
 * number, so SeedDissolveNoise has to run on the same thread before the draw it should decide.
 */
#include "model/BlendKernels.h"

namespace {

template <class Op>
void Separable(BYTE s0, BYTE s1, BYTE s2, BYTE d0, BYTE d1, BYTE d2, BYTE* o0, BYTE* o1, BYTE* o2,
               float* sa, float* da, float* oa)
{
    const BYTE s[3] = {s0, s1, s2};
    const BYTE d[3] = {d0, d1, d2};
    // Starts from the caller's bytes because SeparablePixel leaves o alone at result alpha 0; the
    // copy back then changes nothing.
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
    blend::ComponentPixel(Which, s, d, o, *sa, *da, oa);
    *o0 = o[0];
    *o1 = o[1];
    *o2 = o[2];
}

// One state per thread, so threads neither race nor disturb each other's draws.
thread_local std::uint32_t t_noise = 0x9E3779B9u;

// A 32-bit mixer (finaliser of a well-known hash) so that neighbouring
// pixels get unrelated numbers.
std::uint32_t Mix(std::uint32_t h)
{
    // Each step can be undone (shifted xor, odd multiplier), so different inputs never give the
    // same output; 0 stays 0.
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
    // The row is mixed before the column joins it, so the two coordinates play different parts and
    // (1, 2) is not treated like (2, 1). Negative coordinates wrap modulo 2^32 in the cast.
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
    const int t = int(*sa * 255.0f) & 0xFF;
    // r runs 0..254, so t = 0 never takes the source and t = 255 always does; an sa of 0.5 gives t
    // = 127, which 127 of the 255 remainders pass.
    const int r = int(t_noise % 255u);
    // The number is used before it is advanced, so the seed itself decides the first draw. The
    // added constant keeps a state of 0 from staying 0 through Mix.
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

void RGBToHSV(int* c0, int* c1, int* c2)
{
    const int mx = std::max({*c0, *c1, *c2});
    const int mn = std::min({*c0, *c1, *c2});
    double h = 0, s = 0;
    if (mx != 0) {
        s = double(mx - mn) * 255 / mx;
        // A grey has no hue, and skipping it avoids dividing by a delta of 0.
        if (s != 0) {
            const double delta = mx - mn;
            double hp;
            if (*c0 == mx)
                hp = (*c1 - *c2) / delta;
            else if (*c1 == mx)
                hp = (*c2 - *c0) / delta + 2;
            else
                hp = (*c0 - *c1) / delta + 4;
            // Six sextants of 42.5 make the 255 scale. (200, 100, 150) gives hp = -50 / 100 =
            // -0.5, so h = -21.25, wrapped to 233.75 and cut to 233.
            h = hp * 42.5;
            if (h < 0)
                h += 255;
            if (h > 255)
                h -= 255;
        }
    }
    *c0 = int(h);
    *c1 = int(s);
    *c2 = mx;
}

void HSVToRGB(int* h, int* s, int* v)
{
    if (*s == 0) {
        *h = *v;
        *s = *v;
        return;
    }
    const double hh = *h / 42.5, sf = *s / 255.0, vf = *v / 255.0;
    // Hues 0..254 give sectors 0..5. A hue of 255 gives 6 and takes the default case, which leaves
    // all three values as they came.
    const int i = int(hh);
    const double f = hh - i;
    const double p = (1 - sf) * vf;
    const double q = (1 - f * sf) * vf;
    const double t = (1 - (1 - f) * sf) * vf;
    double r, g, b;
    switch (i) {
    case 0: r = vf; g = t; b = p; break;
    case 1: r = q; g = vf; b = p; break;
    case 2: r = p; g = vf; b = t; break;
    case 3: r = p; g = q; b = vf; break;
    case 4: r = t; g = p; b = vf; break;
    case 5: r = vf; g = p; b = q; break;
    default: return;
    }
    *h = int(r * 255);
    *s = int(g * 255);
    *v = int(b * 255);
}

namespace blend {

void ComponentPixel(Component which, const BYTE* s, const BYTE* d, BYTE* o, float sa, float da, float* oa)
{
    const float a = ResultAlpha(sa, da);
    *oa = a;
    if (a == 0.0f)
        return;
    const double dsa = sa, dda = da, doa = a;
    int x[3], src[3] = {s[0], s[1], s[2]};
    // The weights sa (1 - da) and da add up to the result alpha: a clear target gives the source's
    // colour, an opaque one its own.
    for (int c = 0; c < 3; ++c)
        x[c] = BYTE(int((s[c] * dsa * (1.0 - dda) + d[c] * dda) / doa));
    RGBToHSV(&src[0], &src[1], &src[2]);
    RGBToHSV(&x[0], &x[1], &x[2]);
    int y[3];
    // With both alphas 1, x is the target, so Luminosity keeps the target's hue and saturation and
    // takes the source's largest channel as value.
    switch (which) {
    case Component::Hue: y[0] = src[0]; y[1] = x[1]; y[2] = x[2]; break;
    case Component::Saturation: y[0] = x[0]; y[1] = src[1]; y[2] = x[2]; break;
    case Component::Color: y[0] = src[0]; y[1] = src[1]; y[2] = x[2]; break;
    case Component::Luminosity: y[0] = x[0]; y[1] = x[1]; y[2] = src[2]; break;
    }
    HSVToRGB(&y[0], &y[1], &y[2]);
    for (int c = 0; c < 3; ++c)
        o[c] = ToByte(((1.0 - dsa) * d[c] * dda + y[c] * dsa) / doa);
}

} // namespace blend
