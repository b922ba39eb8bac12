#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/layers/LayerTestSupport.h"
#include "model/blend/BlendKernels.h"
#include "model/blend/ComponentRows.h"
#include "model/blend/Compositor.h"
#include "model/blend/HsvTables.h"
#include "model/blend/SeparableRows.h"

using namespace layertest;

namespace {

constexpr blend::Component kModes[] = {blend::Component::Hue, blend::Component::Saturation, blend::Component::Color,
                                       blend::Component::Luminosity};
constexpr int kOpacities[] = {100, 50, 1, 99};

int ModeCode(blend::Component which) { return 113 + int(which); }

// Pixel i of a layer gets the source pixel, the target pixel or both from
// a generator; layers are one row wide enough for any count.
using Generator = std::function<void(int i, Bgr& colour, int& coverage)>;

void FillLayer(CLayer& layer, int width, int height, const Generator& pixel)
{
    MakeLayer(layer, 0, 0, width, height, {0, 0, 0}, 0);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            Bgr colour{};
            int coverage = 0;
            pixel(r * width + c, colour, coverage);
            SetPixel(layer, c, r, colour, coverage);
        }
}

compositor::Job JobFor(const CLayer& s, CLayer& t, int mode, float opacity)
{
    compositor::Job job;
    job.source = {s.GetImage(), s.GetMask(), 0, 0};
    job.target = {t.Image(), t.Mask(), 0, 0};
    job.area = CRect(0, 0, s.GetWidth(), s.GetHeight());
    job.opacity = opacity;
    job.mode = mode;
    return job;
}

void RunRows(compositor::ComponentRowFn run, float opacity, const CLayer& source, CLayer& target)
{
    compositor::ComponentRow row;
    row.opacity = opacity;
    row.hsv = &HsvTables::Get();
    row.width = source.GetWidth();
    for (int y = 0; y < source.GetHeight(); ++y) {
        row.source = source.GetImage()->Row(y);
        row.sourceMask = source.GetMask()->Row(y);
        row.target = target.Image()->Row(y);
        row.targetMask = target.Mask()->Row(y);
        run(row);
    }
}

std::string Describe(const CLayer& source, const CLayer& start, const CLayer& fast, const CLayer& plain)
{
    for (int r = 0; r < fast.GetHeight(); ++r)
        for (int c = 0; c < fast.GetWidth(); ++c) {
            const Bgr a = ColourAt(fast, c, r), b = ColourAt(plain, c, r);
            if (a == b && CoverageAt(fast, c, r) == CoverageAt(plain, c, r))
                continue;
            const Bgr s = ColourAt(source, c, r), d = ColourAt(start, c, r);
            std::ostringstream out;
            auto rgb = [&](Bgr p, int cov) {
                out << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << " @" << cov << ")";
            };
            out << "pixel " << c << "," << r << ": source ";
            rgb(s, CoverageAt(source, c, r));
            out << " target ";
            rgb(d, CoverageAt(start, c, r));
            out << " fast ";
            rgb(a, CoverageAt(fast, c, r));
            out << " plain ";
            rgb(b, CoverageAt(plain, c, r));
            return out.str();
        }
    return {};
}

// The row loop's bytes against the plain path's for one mode and opacity.
std::string Compare(compositor::ComponentRowFn run, blend::Component which, float opacity, const CLayer& source,
                    const CLayer& target)
{
    CLayer fast, plain;
    fast.CopyFrom(&target, QString());
    plain.CopyFrom(&target, QString());
    RunRows(run, opacity, source, fast);
    compositor::CompositeAreaPlain(JobFor(source, plain, ModeCode(which), opacity));
    return SamePixels(fast, plain) ? std::string() : Describe(source, target, fast, plain);
}

struct IsaCase {
    const char* name;
    compositor::ComponentRowFn (*loopFor)(blend::Component);
    bool available;
};

class ComponentRowLoops : public testing::TestWithParam<IsaCase> {
protected:
    void SetUp() override
    {
        if (!GetParam().available)
            GTEST_SKIP() << "processor lacks the instruction set";
    }

    // Every mode at every opacity of the table.
    void ExpectPlainBytes(const CLayer& source, const CLayer& target)
    {
        for (blend::Component which : kModes)
            for (int percent : kOpacities) {
                const std::string diff =
                    Compare(GetParam().loopFor(which), which, compositor::OpacityFactor(percent), source, target);
                ASSERT_EQ(diff, "") << "mode " << ModeCode(which) << " opacity " << percent;
            }
    }
};

// Colours that take the conversions' special paths: black, white and
// greys (max = min), one channel or two at the maximum (ties go to the
// first), each sector, hues just below 255, full saturation, deltas of 1.
const Bgr kEdgeColours[] = {
    {0, 0, 0},       {255, 255, 255}, {1, 1, 1},       {128, 128, 128}, {254, 254, 254}, {0, 0, 255},
    {0, 255, 0},     {255, 0, 0},     {0, 255, 255},   {255, 255, 0},   {255, 0, 255},   {50, 100, 200},
    {50, 200, 100},  {200, 50, 100},  {100, 50, 200},  {1, 0, 255},     {2, 0, 255},     {1, 0, 254},
    {10, 255, 255},  {200, 200, 10},  {200, 10, 200},  {100, 100, 101}, {100, 101, 100}, {101, 100, 100},
};
constexpr int kEdgeCount = int(std::size(kEdgeColours));
const int kEdgeCoverages[] = {0, 1, 2, 64, 127, 128, 200, 254, 255};
constexpr int kCoverageCount = int(std::size(kEdgeCoverages));

// Random channels with the 0 and 255 extremes mixed in.
Bgr RandomColour(std::mt19937& rng)
{
    auto channel = [&] {
        const int k = std::uniform_int_distribution<int>(0, 5)(rng);
        return BYTE(k == 0 ? 0 : k == 1 ? 255 : std::uniform_int_distribution<int>(0, 255)(rng));
    };
    const BYTE b = channel(), g = channel(), r = channel();
    return {b, g, r};
}

// Every pair of source and target coverage, random colours with the 0 and
// 255 channel extremes mixed in; rows 317 wide, so batches come short and
// the first row starts with clear ones.
TEST_P(ComponentRowLoops, MatchPlainForEveryCoveragePairOnRandomColours)
{
    std::mt19937 rng(11);
    auto random = [&](int i, Bgr& colour, int& coverage, int shift) {
        colour = RandomColour(rng);
        coverage = (i >> shift) & 255;
    };
    CLayer source, target;
    FillLayer(source, 317, 207, [&](int i, Bgr& c, int& cov) { random(i, c, cov, 8); });
    FillLayer(target, 317, 207, [&](int i, Bgr& c, int& cov) { random(i, c, cov, 0); });
    ExpectPlainBytes(source, target);
}

// Runs of opaque and of clear target, which the loops work without
// dividing by oa, under every source coverage.
TEST_P(ComponentRowLoops, MatchPlainOverAnOpaqueOrAClearTarget)
{
    std::mt19937 rng(17);
    for (int targetCoverage : {255, 0}) {
        CLayer source, target;
        FillLayer(source, 317, 64, [&](int i, Bgr& c, int& cov) {
            c = RandomColour(rng);
            cov = i & 255;
        });
        FillLayer(target, 317, 64, [&](int, Bgr& c, int& cov) {
            c = RandomColour(rng);
            cov = targetCoverage;
        });
        SCOPED_TRACE(targetCoverage);
        ExpectPlainBytes(source, target);
    }
}

// Every edge colour over every edge colour at a spread of coverages.
TEST_P(ComponentRowLoops, MatchPlainOnEdgeColours)
{
    const int count = kEdgeCount * kEdgeCount * kCoverageCount * kCoverageCount;
    auto part = [](int i, int k) {
        const int sizes[] = {kEdgeCount, kEdgeCount, kCoverageCount, kCoverageCount};
        for (int j = 0; j < k; ++j)
            i /= sizes[j];
        return i % sizes[k];
    };
    CLayer source, target;
    FillLayer(source, 203, (count + 202) / 203, [&](int i, Bgr& c, int& cov) {
        c = kEdgeColours[part(i, 0)];
        cov = kEdgeCoverages[part(i, 2)];
    });
    FillLayer(target, 203, (count + 202) / 203, [&](int i, Bgr& c, int& cov) {
        c = kEdgeColours[part(i, 1)];
        cov = kEdgeCoverages[part(i, 3)];
    });
    ExpectPlainBytes(source, target);
}

// A few colour pairs at every coverage pair: equal colours (whose
// quotients land next to integers), grey over grey, a hue just below 255
// over a saturated colour.
TEST_P(ComponentRowLoops, MatchPlainForEveryCoveragePairOnChosenColours)
{
    const Bgr pairs[][2] = {
        {{30, 140, 220}, {30, 140, 220}}, {{77, 77, 77}, {200, 200, 200}}, {{1, 0, 255}, {0, 255, 128}}};
    for (const auto& pair : pairs) {
        CLayer source, target;
        FillLayer(source, 256, 256, [&](int i, Bgr& c, int& cov) {
            c = pair[0];
            cov = i >> 8;
        });
        FillLayer(target, 256, 256, [&](int i, Bgr& c, int& cov) {
            c = pair[1];
            cov = i & 255;
        });
        ExpectPlainBytes(source, target);
    }
}

// Rows shorter than a batch, a batch and a bit, and a short last batch
// after a full one.
TEST_P(ComponentRowLoops, MatchPlainOnShortRows)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int width : {1, 5, 63, 64, 65, 130}) {
        auto random = [&](int, Bgr& c, int& cov) {
            c = {BYTE(byte(rng)), BYTE(byte(rng)), BYTE(byte(rng))};
            cov = byte(rng);
        };
        CLayer source, target;
        FillLayer(source, width, 9, random);
        FillLayer(target, width, 9, random);
        ExpectPlainBytes(source, target);
    }
}

// Pixels (red, green, blue) whose quotients land within a few units in
// the last place below an integer, so close that the loops hand their
// batch to the kernel; found by the exhaustive check below.
TEST_P(ComponentRowLoops, MatchPlainWhereQuotientsLandNextToIntegers)
{
    struct Case {
        int s[3], d[3], sc, tc;
    };
    const Case cases[] = {
        {{196, 130, 254}, {51, 225, 254}, 51, 90},  {{181, 188, 165}, {123, 189, 15}, 51, 85},
        {{16, 172, 17}, {139, 18, 136}, 170, 170},  {{46, 222, 10}, {27, 100, 162}, 85, 170},
        {{113, 244, 39}, {18, 178, 90}, 17, 170},   {{12, 12, 150}, {14, 210, 213}, 85, 51},
        {{88, 3, 112}, {176, 18, 75}, 170, 170},    {{37, 251, 1}, {29, 52, 68}, 180, 102},
    };
    const int count = int(std::size(cases));
    auto colour = [](const int (&c)[3]) { return Bgr{BYTE(c[2]), BYTE(c[1]), BYTE(c[0])}; };
    CLayer source, target;
    FillLayer(source, count, 1, [&](int i, Bgr& c, int& cov) {
        c = colour(cases[i].s);
        cov = cases[i].sc;
    });
    FillLayer(target, count, 1, [&](int i, Bgr& c, int& cov) {
        c = colour(cases[i].d);
        cov = cases[i].tc;
    });
    ExpectPlainBytes(source, target);
}

// The exhaustive checks, run by hand in a release build
// (--gtest_also_run_disabled_tests --gtest_filter=*DISABLED_Exhaustive*):
// rows of 65536 pixels drawn by a generator from the pixel's number,
// spread over threads, each row composited by the loop and by the kernel.
struct RowPixels {
    std::vector<BYTE> source, sourceMask, target, targetMask;
};

using PixelGenerator = void (*)(std::uint64_t i, BYTE* source, BYTE& sourceCoverage, BYTE* target,
                                BYTE& targetCoverage);

constexpr int kRowWidth = 65536;

// The number of pixels on which the loop and the kernel disagree.
std::uint64_t Disagreements(compositor::ComponentRowFn run, blend::Component which, float opacity,
                            PixelGenerator pixel, std::uint64_t rows)
{
    std::atomic<std::uint64_t> next{0}, wrong{0};
    const BlendKernel kernel = GetBlendFunc(ModeCode(which));
    auto work = [&] {
        RowPixels px{std::vector<BYTE>(3 * kRowWidth), std::vector<BYTE>(kRowWidth), std::vector<BYTE>(3 * kRowWidth),
                     std::vector<BYTE>(kRowWidth)};
        for (std::uint64_t row; (row = next++) < rows;) {
            for (int i = 0; i < kRowWidth; ++i)
                pixel(row * kRowWidth + i, &px.source[3 * i], px.sourceMask[i], &px.target[3 * i], px.targetMask[i]);
            RowPixels fast = px;
            compositor::ComponentRow r;
            r.source = px.source.data();
            r.sourceMask = px.sourceMask.data();
            r.target = fast.target.data();
            r.targetMask = fast.targetMask.data();
            r.width = kRowWidth;
            r.opacity = opacity;
            r.hsv = &HsvTables::Get();
            run(r);
            for (int i = 0; i < kRowWidth; ++i) {
                const BYTE* s = &px.source[3 * i];
                BYTE* t = &px.target[3 * i];
                float sa = compositor::SourceAlpha(px.sourceMask[i], opacity);
                float da = compositor::TargetAlpha(px.targetMask[i]);
                float oa;
                kernel(s[2], s[1], s[0], t[2], t[1], t[0], &t[2], &t[1], &t[0], &sa, &da, &oa);
                px.targetMask[i] = compositor::CoverageOf(oa);
            }
            std::uint64_t bad = 0;
            for (int i = 0; i < kRowWidth; ++i)
                bad += px.targetMask[i] != fast.targetMask[i] ||
                       std::memcmp(&px.target[3 * i], &fast.target[3 * i], 3) != 0;
            wrong += bad;
        }
    };
    std::vector<std::thread> threads;
    const unsigned count = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u);
    for (unsigned k = 0; k < count; ++k)
        threads.emplace_back(work);
    for (auto& thread : threads)
        thread.join();
    return wrong;
}

std::uint64_t Mix64(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
}

// Every source colour eight times, each against a target colour and a
// coverage pair drawn from the pixel's number.
void EverySourceColour(std::uint64_t i, BYTE* s, BYTE& sc, BYTE* t, BYTE& tc)
{
    const std::uint64_t colour = i & 0xFFFFFF, h = Mix64(i);
    for (int c = 0; c < 3; ++c) {
        s[c] = BYTE(colour >> (8 * c));
        t[c] = BYTE(h >> (8 * c));
    }
    sc = BYTE(h >> 24);
    tc = BYTE(h >> 32);
}

void EverySourceColourOverOpaque(std::uint64_t i, BYTE* s, BYTE& sc, BYTE* t, BYTE& tc)
{
    EverySourceColour(i, s, sc, t, tc);
    tc = 255;
}

void EverySourceColourOverClear(std::uint64_t i, BYTE* s, BYTE& sc, BYTE* t, BYTE& tc)
{
    EverySourceColour(i, s, sc, t, tc);
    tc = 0;
}

// Grey over grey for every source and target byte and every coverage
// pair: in Luminosity the result is Y = the source grey, so both
// quotients meet every numerator their channel bytes and alphas can make.
void EveryGreyPair(std::uint64_t i, BYTE* s, BYTE& sc, BYTE* t, BYTE& tc)
{
    const BYTE sv = BYTE(i >> 24), dv = BYTE(i >> 16);
    sc = BYTE(i >> 8);
    tc = BYTE(i);
    for (int c = 0; c < 3; ++c) {
        s[c] = sv;
        t[c] = dv;
    }
}

TEST_P(ComponentRowLoops, DISABLED_ExhaustiveEverySourceColour)
{
    const std::pair<PixelGenerator, const char*> targets[] = {
        {EverySourceColour, "random"}, {EverySourceColourOverOpaque, "opaque"}, {EverySourceColourOverClear, "clear"}};
    for (const auto& [pixel, name] : targets)
        for (blend::Component which : kModes)
            for (int percent : {100, 50, 1, 99, 37, 0}) {
                const std::uint64_t wrong = Disagreements(GetParam().loopFor(which), which,
                                                          compositor::OpacityFactor(percent), pixel,
                                                          8 * (1ull << 24) / kRowWidth);
                EXPECT_EQ(wrong, 0u) << "mode " << ModeCode(which) << " opacity " << percent << " target " << name;
            }
}

TEST_P(ComponentRowLoops, DISABLED_ExhaustiveEveryGreyPair)
{
    for (int percent : {100, 50}) {
        const std::uint64_t wrong =
            Disagreements(GetParam().loopFor(blend::Component::Luminosity), blend::Component::Luminosity,
                          compositor::OpacityFactor(percent), EveryGreyPair, (1ull << 32) / kRowWidth);
        EXPECT_EQ(wrong, 0u) << "opacity " << percent;
    }
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, ComponentRowLoops,
                         testing::Values(IsaCase{"Sse2", compositor::ComponentRowSse2, true},
                                         IsaCase{"Avx2", compositor::ComponentRowAvx2, compositor::HasAvx2()},
                                         IsaCase{"Avx512", compositor::ComponentRowAvx512, compositor::HasAvx512()}),
                         [](const testing::TestParamInfo<IsaCase>& info) { return std::string(info.param.name); });

// The row loops convert back without the branch for hue 255, which
// RGBToHSV never gives, and take the sector and fraction from one table.
TEST(ComponentRowTables, HuesStayBelow255AndSixthsSplitAsTheConversion)
{
    const HsvTables& tables = HsvTables::Get();
    EXPECT_LT(*std::max_element(tables.Hues(), tables.Hues() + 3 * 511 * 256), 255);
    for (int h = 0; h < 256; ++h) {
        const double hh = tables.HueSixths()[h];
        EXPECT_EQ(int(hh), blend::HueSector(h)) << h;
        EXPECT_EQ(hh - int(hh), blend::HueFraction(h)) << h;
    }
}

// The vector loops divide bytes without dividing; every byte must come
// out as the tables' divisions give it.
TEST(ComponentRowTables, ByteQuotientsRoundAsTheDivision)
{
    const HsvTables& tables = HsvTables::Get();
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(HsvTables::ByteQuotient(v, 42.5), tables.HueSixths()[v]) << v;
        EXPECT_EQ(HsvTables::ByteQuotient(v, 255.0), tables.Values()[v]) << v;
        EXPECT_EQ(HsvTables::ByteQuotient(v, 255.0), tables.SaturationFactors()[v]) << v;
    }
}

} // namespace
