// The tone and filter strokes: the dodge and burn tables, and blur, sharpen
// and smudge on the bordered work copy, near every edge.

#include <gtest/gtest.h>

#include <string>

#include "model/layers/LayerTestSupport.h"
#include "model/stroke/ToolLayerTestSupport.h"
#include "kit/KitBitmapOps.h"

using layertest::Bgr;
using tooltest::Bitmap;
using tooltest::CoverageAt;

namespace {

// A 256 x 1 target whose pixel v holds grey v, under a buffer of one coverage.
struct ToneFixture {
    CToolLayer buffer;
    CLayer target;

    ToneFixture(int mode, int strength, int coverage)
    {
        buffer.Allocate(256, 1);
        KitFillBitmap(buffer.Mask(), RGB(coverage, 0, 0));
        buffer.SetBlendMode(mode);
        buffer.SetOpacity(strength);
        target.Create(256, 1, FILL_TRANSPARENT, 0);
        for (int v = 0; v < 256; ++v)
            layertest::SetPixel(target, v, 0, {BYTE(v), BYTE(v), BYTE(v)}, 77);
        buffer.Apply(&target, nullptr);
    }
    int At(int v) const { return layertest::ColourAt(target, v, 0).g; }
};

TEST(ToolLayerTone, FullCoverageMovesEachValueByItsTableEntry)
{
    const struct {
        int mode;
        std::vector<std::pair<int, int>> valueAndStep;
    } cases[] = {
        {BLEND_DODGE_STROKE,
         {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 5}, {12, 12}, {13, 13}, {14, 13}, {15, 14}, {46, 24},
          {47, 25}, {82, 25}, {83, 24}, {128, 21}, {129, 20}, {247, 2}, {248, 1}, {251, 1}, {252, 0}, {255, 0}}},
        {BLEND_BURN_STROKE,
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {109, 24}, {110, 25}, {145, 25}, {146, 24}, {247, 3},
          {248, 3}, {249, 1}, {250, 2}, {251, 2}, {252, 1}, {253, 1}, {254, 0}, {255, 0}}},
    };
    for (const auto& c : cases) {
        const ToneFixture f(c.mode, 100, 255);
        const int sign = c.mode == BLEND_DODGE_STROKE ? 1 : -1;
        for (const auto& [v, step] : c.valueAndStep) {
            EXPECT_EQ(f.At(v), v + sign * step) << "mode " << c.mode << " value " << v;
        }
        for (int v = 0; v < 256; ++v) {
            // Every value stays in range and moves the tool's way; coverage is left alone.
            ASSERT_TRUE(sign * (f.At(v) - v) >= 0) << v;
            ASSERT_EQ(layertest::CoverageAt(f.target, v, 0), 77);
        }
    }
}

TEST(ToolLayerTone, PartialCoverageScalesTheStepAndTheBufferKeepsItsCoverage)
{
    const struct {
        int mode, strength, coverage, value, want;
    } cases[] = {
        {BLEND_DODGE_STROKE, 100, 128, 60, 72},   // 60 + 25 * 128 / 255
        {BLEND_DODGE_STROKE, 50, 200, 60, 67},    // e = 200 - 128 = 72
        {BLEND_DODGE_STROKE, 50, 128, 60, 60},    // e = 0
        {BLEND_BURN_STROKE, 100, 128, 120, 108},  // 120 - 25 * 128 / 255
        {BLEND_BURN_STROKE, 0, 255, 120, 120},
    };
    for (const auto& c : cases) {
        const ToneFixture f(c.mode, c.strength, c.coverage);
        EXPECT_EQ(f.At(c.value), c.want) << c.mode << " " << c.strength << " " << c.coverage;
        // The live view runs these passes again on every refresh.
        EXPECT_EQ(CoverageAt(f.buffer, c.value, 0), c.coverage);
    }
}

// A small canvas and target for the in-place passes; the target's channel
// value at (x, y) comes from a function.
struct InPlaceFixture {
    CToolLayer buffer;
    CLayer target;
    Bitmap tip;

    InPlaceFixture(int mode, int strength, int w, int h, int tipW, int tipH, const std::function<int(int, int)>& value)
        : tip(tooltest::UniformTip(tipW, tipH, 255))
    {
        buffer.Allocate(w, h);
        EXPECT_TRUE(buffer.BeginStroke(tip.get(), 0, strength, mode, FALSE, nullptr));
        target.Create(w, h, FILL_TRANSPARENT, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const BYTE v = BYTE(value(x, y));
                layertest::SetPixel(target, x, y, {v, v, v}, 128);
            }
    }
    // Lays a dab and runs the pass on its rectangle, as the document does.
    void Dab(int x, int y)
    {
        const POINT centre{x, y};
        buffer.ApplyDab(&centre);
        const CRect dab = buffer.GetDabRect(&centre);
        buffer.Apply(&target, &dab);
    }
    int At(int x, int y) const { return layertest::ColourAt(target, x, y).r; }
};

TEST(ToolLayerBlur, MeansTheThreeByThreeNeighbourhoodAndUsesTheCoverageOnce)
{
    InPlaceFixture f(STROKE_BLUR, 100, 9, 9, 6, 6, [](int x, int y) { return x == 4 && y == 4 ? 255 : 0; });
    f.Dab(4, 4);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool near = std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1;
            EXPECT_EQ(f.At(x, y), near ? 255 / 9 : 0) << x << "," << y;
            EXPECT_EQ(CoverageAt(f.buffer, x, y), 0);
        }
    // The same dab again acts with its full coverage.
    const POINT centre{4, 4};
    f.buffer.ApplyDab(&centre);
    EXPECT_EQ(CoverageAt(f.buffer, 4, 4), 255);
}

TEST(ToolLayerBlur, RepeatsTheAreasEdgesIntoTheBorder)
{
    // p(x, y) = 5 x + 40 y; the dab covers the canvas's 3 x 3 corner.
    InPlaceFixture f(STROKE_BLUR, 100, 4, 4, 4, 4, [](int x, int y) { return 5 * x + 40 * y; });
    f.Dab(1, 1);
    // (0, 0): 4 p00 + 2 p10 + 2 p01 + p11 = 135; (2, 2): p11 + 2 p21 + 2 p12 + 4 p22 = 675.
    EXPECT_EQ(f.At(0, 0), 135 / 9);
    EXPECT_EQ(f.At(2, 2), 675 / 9);
    EXPECT_EQ(f.At(1, 1), 45);  // a linear ramp keeps its inner values
    EXPECT_EQ(f.At(3, 3), 135);  // outside the dab
}

TEST(ToolLayerSharpen, SharpensTheCentreAgainstItsNeighbours)
{
    const struct {
        int strength, centre, around, want;
    } cases[] = {
        {100, 100, 50, 107},  // (64 C - S) / 56
        {100, 250, 0, 255},   // clamped
        {100, 0, 255, 0},
        {50, 200, 40, 201},   // n = 204, mixed by 127 / 255
        {0, 200, 40, 200},
    };
    for (const auto& c : cases) {
        InPlaceFixture f(STROKE_SHARPEN, c.strength, 3, 3, 4, 4,
                         [&](int x, int y) { return x == 1 && y == 1 ? c.centre : c.around; });
        f.Dab(1, 1);
        EXPECT_EQ(f.At(1, 1), c.want) << "strength " << c.strength << " centre " << c.centre;
        EXPECT_EQ(CoverageAt(f.buffer, 1, 1), 0);
    }
}

TEST(ToolLayerSmudge, CarriesThePickedUpColoursToTheNextDab)
{
    // Columns 0..5 hold 10 x; the first dab picks up columns 2..5.
    InPlaceFixture f(STROKE_SMUDGE, 100, 12, 6, 4, 4, [](int x, int) { return 10 * x; });
    const CRect first(2, 1, 6, 5);
    ASSERT_TRUE(f.buffer.CopyFromLayer(&f.target, &first));
    f.Dab(6, 3);  // covers columns 4..7
    for (int x = 4; x < 8; ++x) {
        EXPECT_EQ(f.At(x, 2), 10 * (x - 2)) << x;
        EXPECT_EQ(layertest::CoverageAt(f.target, x, 2), 255);
    }
    EXPECT_EQ(f.At(8, 2), 80);
    // The work copy now holds what this dab left, so the next dab drags it on.
    f.Dab(7, 3);
    EXPECT_EQ(f.At(8, 2), 50);
}

TEST(ToolLayerSmudge, ReadsTheWorkCopyFromColumnOneAtTheCanvasEdge)
{
    InPlaceFixture f(STROKE_SMUDGE, 100, 10, 6, 4, 2, [](int x, int) { return 20 * (x + 1); });
    const POINT centre{1, 3};  // columns -1..2 clipped to 0..2
    const CRect dab = f.buffer.GetDabRect(&centre);
    ASSERT_TRUE(f.buffer.CopyFromLayer(&f.target, &dab));
    f.Dab(1, 3);
    EXPECT_EQ(f.At(0, 2), 40);
    EXPECT_EQ(f.At(1, 2), 60);
    EXPECT_EQ(f.At(2, 2), 0);  // beyond what was picked up
}

TEST(ToolLayerSmudge, CopyFromLayerNeedsAWorkCopyAndAnOverlap)
{
    InPlaceFixture f(STROKE_SMUDGE, 100, 10, 6, 4, 2, [](int, int) { return 9; });
    const CRect outside(20, 20, 24, 24);
    EXPECT_FALSE(f.buffer.CopyFromLayer(&f.target, &outside));
    f.buffer.EndStroke();
    const CRect inside(0, 0, 4, 2);
    EXPECT_FALSE(f.buffer.CopyFromLayer(&f.target, &inside));
}

std::string InPlaceName(const testing::TestParamInfo<int>& info)
{
    return info.param == STROKE_BLUR ? "Blur" : info.param == STROKE_SHARPEN ? "Sharpen" : "Smudge";
}

class InPlacePass : public testing::TestWithParam<int> {};

// Without a clip, or with one larger than the dab, a pass stays within the
// work copy's size (run under the sanitizer build for the reads).
TEST_P(InPlacePass, StaysInsideTheWorkCopyWhateverTheClip)
{
    InPlaceFixture f(GetParam(), 100, 20, 20, 4, 4, [](int x, int y) { return (x * 37 + y * 11) % 256; });
    KitFillBitmap(f.buffer.Mask(), RGB(255, 0, 0));
    CLayer before;
    before.CopyFrom(&f.target, QString());
    const CRect large(-5, -5, 30, 30);
    for (const RECT* clip : {static_cast<const RECT*>(nullptr), static_cast<const RECT*>(&large)}) {
        f.buffer.Apply(&f.target, clip);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inWork = x < 4 && y < 4;
                ASSERT_EQ(CoverageAt(f.buffer, x, y), inWork ? 0 : 255) << x << "," << y;
                if (!inWork) {
                    ASSERT_EQ(layertest::ColourAt(f.target, x, y), layertest::ColourAt(before, x, y));
                }
            }
    }
}

// Dabs on, across and beyond every edge of the canvas, onto a target that
// sticks out of the canvas: only the dab's own pixels change.
TEST_P(InPlacePass, DabsAtTheEdgesTouchOnlyTheirOwnPixels)
{
    InPlaceFixture f(GetParam(), 100, 12, 12, 5, 4, [](int x, int y) { return (x * 53 + y * 29) % 256; });
    f.target.SetPosition(-3, 2);
    const POINT start{6, 6};
    const CRect first = f.buffer.GetDabRect(&start);
    ASSERT_TRUE(f.buffer.CopyFromLayer(&f.target, &first));
    for (const POINT centre : {POINT{0, 0}, POINT{11, 0}, POINT{12, 12}, POINT{0, 11}, POINT{-1, 6}, POINT{6, -1},
                               POINT{13, 6}, POINT{6, 14}, POINT{-9, -9}, POINT{6, 6}}) {
        CLayer before;
        before.CopyFrom(&f.target, QString());
        f.Dab(centre.x, centre.y);
        const CRect dab = f.buffer.GetDabRect(&centre) & CRect(0, 0, 12, 12);
        for (int v = 0; v < f.target.GetHeight(); ++v)
            for (int u = 0; u < f.target.GetWidth(); ++u) {
                if (dab.PtInRect(POINT{u + f.target.GetX(), v + f.target.GetY()}))
                    continue;
                ASSERT_EQ(layertest::ColourAt(f.target, u, v), layertest::ColourAt(before, u, v))
                    << "dab at " << centre.x << "," << centre.y << " pixel " << u << "," << v;
            }
        // Coverage the pass could reach was used up; off the target it stays.
        for (int y = dab.top; y < dab.bottom; ++y)
            for (int x = dab.left; x < dab.right; ++x)
                if (f.target.GetRect().PtInRect(POINT{x, y})) {
                    ASSERT_EQ(CoverageAt(f.buffer, x, y), 0) << x << "," << y;
                }
    }
}

INSTANTIATE_TEST_SUITE_P(ToolLayer, InPlacePass,
                         testing::Values(int(STROKE_BLUR), int(STROKE_SHARPEN), int(STROKE_SMUDGE)), InPlaceName);

} // namespace
