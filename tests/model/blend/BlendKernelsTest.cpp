/*
 * Pins the blend kernels to exact byte results. The separable modes run over edge bytes and alphas
 * and must equal Reference, a second writing of their formulas in double precision, while the hue,
 * saturation, colour and luminosity kernels are compared with a round trip through HSV. Further
 * tests fix the behaviour at zero and full alpha, dissolve's dependence on its seed, the mapping
 * from mode codes to kernels, and the grey tables. Alphas are floats from 0 to 1, and a kernel
 * gives back three channels and the result alpha oa.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "model/blend/BlendKernels.h"
#include "model/blend/GreyBlendTables.h"

namespace {

constexpr int kEdges[] = {0, 1, 127, 128, 254, 255};
constexpr float k = 1.0f / 255.0f;

// The formulas written out per mode, independently of the kernels' code.
double Reference(int mode, int s, int d, double sa, double da, double oa)
{
    // S and D are the channels weighted by their alphas, and K is the share where only one of the
    // two layers covers. cd and cb are the dodge and burn bytes in integer division, with divisors
    // that stay at 1 or more for any byte s. For s = d = 128, cd is 32768 / 128 = 256, capped to
    // 255.
    const double S = s * sa, D = d * da;
    const double K = s * sa * (1 - da) + d * da * (1 - sa);
    const int cd = std::min(255, 256 * d / (256 - s));
    const int cb = 255 - std::min(255, 256 * (255 - d) / (s + 1));
    // Widening the float k keeps its rounding, slightly above 1/255, which can decide a truncated
    // byte; 1.0 / 255 would be another number.
    const double sc = 255 - (255 - S) * (255 - D) * double(k);
    const double over = ((1 - sa) * d * da + s * sa) / oa;
    const double under = ((1 - da) * s * sa + d * da) / oa;
    switch (mode) {
    case BLEND_NORMAL: return over;
    case BLEND_MULTIPLY: return (s * d * sa * da * double(k) + K) / oa;
    case BLEND_SCREEN: return sc / oa;
    case BLEND_OVERLAY: return (d * sc + (255 - d) * (S * D * double(k) + K)) * double(k) / oa;
    case BLEND_HARDLIGHT: return (s * sc + (255 - s) * (S * D * double(k) + K)) * double(k) / oa;
    case BLEND_SOFTLIGHT:
        return (s * (cd * sa * da + K) + (255 - s) * (cb * sa * da + K)) * double(k) / oa;
    case BLEND_COLORDODGE: return std::min(255.0, (cd * sa * da + K) / oa);
    case BLEND_COLORBURN: return std::min(255.0, (cb * sa * da + K) / oa);
    // The raw bytes choose, before any alpha, and a tie takes under in both modes. With s = 100, d
    // = 200 and both alphas 0.5, darken gives over = (50 + 50) / 0.75, which truncates to 133.
    case BLEND_DARKEN: return s < d ? over : under;
    case BLEND_LIGHTEN: return s > d ? over : under;
    case BLEND_DIFFERENCE: return std::abs(std::trunc((S - D) / oa));
    case BLEND_EXCLUSION: return (S + D - sa * da * d * s * double(2.0f / 255.0f)) / oa;
    }
    ADD_FAILURE() << "no reference for " << mode;
    return 0;
}

struct Pixel {
    BYTE c[3];
};

// Spreads one edge value into channels that mostly differ, so a mixed-up channel shows: Probe(127)
// is 127, 128, 1.
Pixel Probe(int s) { return {{BYTE(s), BYTE(255 - s), BYTE(kEdges[(s * 7) % 6])}}; }

class SeparableKernel : public testing::TestWithParam<int> {};

TEST_P(SeparableKernel, MatchesFormulaOverEdgeValues)
{
    const int mode = GetParam();
    const BlendKernel kernel = GetBlendFunc(mode);
    for (int sv : kEdges)
        for (int dv : kEdges)
            for (int sc : kEdges)
                for (int dc : kEdges) {
                    const Pixel s = Probe(sv), d = Probe(255 - dv);
                    float sa = sc * k, da = dc / 255.0f, oa = -1;
                    // These marks show whether the kernel wrote anything. At oa = 0 they must
                    // survive, so want is 7 + c there and Reference, which divides by oa, is not
                    // called.
                    BYTE o[3] = {7, 8, 9};
                    kernel(s.c[0], s.c[1], s.c[2], d.c[0], d.c[1], d.c[2], &o[0], &o[1], &o[2], &sa, &da, &oa);
                    const float expectOa = float(double(sa) + da - double(sa) * da);
                    ASSERT_EQ(oa, expectOa);
                    for (int c = 0; c < 3; ++c) {
                        const int want = oa == 0 ? 7 + c
                                                 : BYTE(int(Reference(mode, s.c[c], d.c[c], sa, da, oa)));
                        ASSERT_EQ(o[c], want) << "s=" << int(s.c[c]) << " d=" << int(d.c[c]) << " sc=" << sc
                                              << " dc=" << dc << " channel " << c;
                    }
                }
}

INSTANTIATE_TEST_SUITE_P(Modes, SeparableKernel,
                         testing::Values(BLEND_NORMAL, BLEND_MULTIPLY, BLEND_SCREEN, BLEND_OVERLAY,
                                         BLEND_SOFTLIGHT, BLEND_HARDLIGHT, BLEND_COLORDODGE, BLEND_COLORBURN,
                                         BLEND_DARKEN, BLEND_LIGHTEN, BLEND_DIFFERENCE, BLEND_EXCLUSION),
                         [](const testing::TestParamInfo<int>& info) {
                             // The name table starts at code 100. Spaces must go because gtest
                             // does not accept them in test names.
                             std::string name = g_BlendModeNames[info.param - 100].toStdString();
                             std::erase(name, ' ');
                             return name;
                         });

void RunKernel(BlendKernel kernel, Pixel s, Pixel d, float sa, float da, Pixel* o, float* oa)
{
    kernel(s.c[0], s.c[1], s.c[2], d.c[0], d.c[1], d.c[2], &o->c[0], &o->c[1], &o->c[2], &sa, &da, oa);
}

TEST(BlendKernels, PinnedValues)
{
    Pixel o{};
    float oa = 0;
    // Full source alpha gives the source exactly.
    RunKernel(BlendNormal, {{10, 200, 255}}, {{1, 2, 3}}, 255 * k, 0.5f, &o, &oa);
    EXPECT_EQ(oa, 1.0f);
    EXPECT_EQ(o.c[0], 10);
    EXPECT_EQ(o.c[1], 200);
    EXPECT_EQ(o.c[2], 255);
    // Screen with a transparent source can land one below the target.
    bool sawOneBelow = false;
    // As a float, k is a little above 1/255, so 255 - 255 * (255 - d) * k falls just under d and
    // truncation can lose one: d = 1 gives about 0.99998, hence 0.
    for (int d = 1; d < 256 && !sawOneBelow; ++d) {
        RunKernel(BlendScreen, {{0, 0, 0}}, {{BYTE(d), BYTE(d), BYTE(d)}}, 0.0f, 1.0f, &o, &oa);
        sawOneBelow = o.c[0] == d - 1;
        EXPECT_TRUE(o.c[0] == d || o.c[0] == d - 1);
    }
    EXPECT_TRUE(sawOneBelow);
    // Dodge by white saturates any non-black target; burn of white stays white.
    RunKernel(BlendColorDodge, {{255, 255, 255}}, {{1, 128, 0}}, 1.0f, 1.0f, &o, &oa);
    EXPECT_EQ(o.c[0], 255);
    EXPECT_EQ(o.c[1], 255);
    EXPECT_EQ(o.c[2], 0);
    RunKernel(BlendColorBurn, {{0, 128, 255}}, {{255, 255, 0}}, 1.0f, 1.0f, &o, &oa);
    EXPECT_EQ(o.c[0], 255);
    EXPECT_EQ(o.c[1], 255);
    EXPECT_EQ(o.c[2], 0);
}

TEST(BlendKernels, TransparentSourceKeepsTarget)
{
    const Pixel s{{200, 10, 90}}, d{{3, 128, 254}};
    // Screen is not in this list because it can come out one below the target. The channels of s
    // lie on both sides of d, so darken and lighten are tested on both outcomes of their
    // comparison.
    for (BlendKernel kernel : {BlendNormal, BlendDarken, BlendLighten, BlendDifference, BlendDissolve}) {
        for (int dc : {1, 128, 255}) {
            Pixel o{};
            float oa = 0;
            RunKernel(kernel, s, d, 0.0f, dc / 255.0f, &o, &oa);
            EXPECT_EQ(oa, dc / 255.0f);
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(o.c[c], d.c[c]);
            }
        }
    }
}

TEST(BlendKernels, ZeroAlphasLeaveOutputsExceptDissolve)
{
    for (const BlendModeInfo& mode : g_BlendModes) {
        Pixel o{{7, 8, 9}};
        float oa = -1;
        RunKernel(mode.kernel, {{1, 2, 3}}, {{4, 5, 6}}, 0.0f, 0.0f, &o, &oa);
        EXPECT_EQ(oa, 0.0f) << mode.name;
        // The kernel that uses random numbers copies the target's colour even at zero alpha; the
        // others must leave 7, 8, 9 in place and write only oa.
        const Pixel want = mode.usesRandom ? Pixel{{4, 5, 6}} : Pixel{{7, 8, 9}};
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(o.c[c], want.c[c]) << mode.name;
        }
    }
}

TEST(BlendKernels, DissolveIsSourceOrTargetAndFollowsItsSeed)
{
    const Pixel s{{250, 0, 0}}, d{{0, 0, 250}};
    auto draw = [&](float sa, int x, int y) {
        // Reseeding before each draw makes the outcome depend on seed and position, not on the
        // draws before it.
        SeedDissolveNoise(42, x, y);
        Pixel o{};
        float oa = 0;
        RunKernel(BlendDissolve, s, d, sa, 0.5f, &o, &oa);
        EXPECT_TRUE((o.c[0] == 250 && oa == 1.0f) || (o.c[2] == 250 && oa == 0.5f));
        return o.c[0] == 250;
    };
    int wins = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(draw(1.0f, i, 0));
        EXPECT_FALSE(draw(0.0f, i, 1));
        const bool won = draw(0.5f, i, 2);
        wins += won;
        EXPECT_EQ(won, draw(0.5f, i, 2)) << "same seed and pixel, same result";
    }
    // An even chance over 1000 draws gives about 500 wins with a standard deviation near 16, so
    // these limits are wide.
    EXPECT_GT(wins, 400);
    EXPECT_LT(wins, 600);
}

TEST(BlendKernels, GetBlendFuncDefaultsToNormal)
{
    for (int code : {0, 99, 100, 117, 118, 119, 124, -1}) {
        EXPECT_EQ(GetBlendFunc(code), BlendNormal) << code;
    }
    for (const BlendModeInfo& mode : g_BlendModes) {
        EXPECT_EQ(GetBlendFunc(mode.code), mode.kernel);
    }
    EXPECT_EQ(g_BlendModeNames[BLEND_COLORDODGE - 100], QString("Color Dodge"));
    // Index 16 stands for code 116; the next code, 117, already falls back to normal above.
    EXPECT_EQ(g_BlendModeNames[16], QString("Luminosity"));
}

struct HsvCase {
    int rgb[3];
    int hsv[3];
};

TEST(BlendKernels, RgbHsvConversions)
{
    // The full hue circle is scaled to 255 and truncated: magenta at 300 degrees is 300 / 360 *
    // 255 = 212.5, stored as 212.
    const HsvCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{77, 77, 77}, {0, 0, 77}},     {{255, 0, 0}, {0, 255, 255}},
        {{0, 255, 0}, {85, 255, 255}}, {{0, 0, 255}, {170, 255, 255}}, {{255, 0, 255}, {212, 255, 255}},
    };
    for (const HsvCase& c : cases) {
        int v[3] = {c.rgb[0], c.rgb[1], c.rgb[2]};
        RGBToHSV(&v[0], &v[1], &v[2]);
        EXPECT_EQ(v[0], c.hsv[0]);
        EXPECT_EQ(v[1], c.hsv[1]);
        EXPECT_EQ(v[2], c.hsv[2]);
    }
    int h = 0, s = 255, v = 255;
    HSVToRGB(&h, &s, &v);
    EXPECT_EQ(h, 255);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 0);
    // A hue of 255 or more leaves the values as they were.
    h = 255, s = 10, v = 20;
    HSVToRGB(&h, &s, &v);
    EXPECT_EQ(h, 255);
}

// The component modes against the four steps written out.
TEST(BlendKernels, ComponentModesFollowTheirSteps)
{
    const Pixel s{{200, 40, 90}}, d{{20, 180, 100}};
    const BlendKernel kernels[] = {BlendHue, BlendSaturation, BlendColor, BlendLuminosity};
    for (int which = 0; which < 4; ++which)
        for (int sc : kEdges)
            for (int dc : kEdges) {
                const float sa = sc * k, da = dc / 255.0f;
                const float oa = float(double(sa) + da - double(sa) * da);
                if (oa == 0)
                    continue;
                // x becomes the source laid under the target, truncated to bytes before the
                // conversion. RGBToHSV then overwrites both arrays in place, so from there on they
                // hold hue, saturation and value.
                int x[3], src[3] = {s.c[0], s.c[1], s.c[2]};
                for (int c = 0; c < 3; ++c)
                    x[c] = BYTE(int((s.c[c] * double(sa) * (1 - double(da)) + d.c[c] * double(da)) / oa));
                RGBToHSV(&src[0], &src[1], &src[2]);
                RGBToHSV(&x[0], &x[1], &x[2]);
                // Rows follow the order of kernels, columns are hue, saturation and value.
                // BlendColor, for example, takes the first two from the source and the value from
                // the mix in x.
                const bool fromSource[4][3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}};
                int y[3];
                for (int c = 0; c < 3; ++c)
                    y[c] = fromSource[which][c] ? src[c] : x[c];
                HSVToRGB(&y[0], &y[1], &y[2]);
                Pixel o{};
                float got = 0;
                RunKernel(kernels[which], s, d, sa, da, &o, &got);
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(o.c[c], BYTE(int(((1 - double(sa)) * d.c[c] * double(da) + y[c] * double(sa)) / oa)))
                        << which << " " << sc << " " << dc;
            }
}

TEST(GreyBlendTables, EdgesAndDuplicates)
{
    // One expected grey per table, so another table needs another entry here. Row v of a table
    // runs from that grey in column 0 to v in column 255.
    const int greys[] = {119, 227, 255, 191, 255};
    for (int t = 0; t < kGreyBlendTableCount; ++t)
        for (int v = 0; v < 256; ++v) {
            ASSERT_EQ(g_GreyBlendTables[t][v * 256], greys[t]);
            ASSERT_EQ(g_GreyBlendTables[t][v * 256 + 255], v);
        }
    // Between the ends the mix is linear and rounds down: (24257 + 12800) / 255 gives 145.
    EXPECT_EQ(g_GreyBlendTables[3][100 * 256 + 128], (191 * 127 + 100 * 128) / 255);
    EXPECT_EQ(0, std::memcmp(g_GreyBlendTables[2], g_GreyBlendTables[4], kGreyBlendTableSize));
}

} // namespace
