// Laying dabs into the stroke buffer: geometry, accumulation, the gate,
// Dissolve, pattern and clone colours, and refused strokes.

#include <gtest/gtest.h>

#include <vector>

#include "model/layers/LayerTestSupport.h"
#include "model/stroke/ToolLayerTestSupport.h"
#include "kit/KitBitmapOps.h"
#include "model/blend/BlendModes.h"

using tooltest::Bitmap;
using tooltest::CoverageAt;

namespace {

// Lays dabs into a stroke buffer and checks the coverage, image or work copy they leave behind.
// The usual path is Allocate, then gate and source mode, then BeginStroke or BeginCloneStroke,
// then ApplyDab, and where needed SetStrokeRect and EndStroke. BeginStroke clears earlier coverage
// and can refuse, after which ApplyDab must lay nothing. Coverage builds up across dabs in Normal,
// while Dissolve sets pixels to 0 or 255 by noise and leaves gating to EndStroke. Tips and gates
// are small bitmaps with values chosen so that the expected result can be computed for a single
// pixel.
constexpr int kW = 24;
constexpr int kH = 20;

// A tip whose neighbouring pixels all differ and none is 0, so a test can
// tell which tip pixel landed where.
int TipValue(int u, int v) { return 1 + (u + 7 * v) % 255; }

struct GeometryCase {
    const char* name;
    int tipW, tipH;
    POINT centre;
    // Right and bottom are exclusive, as PtInRect treats them. An empty rectangle means the dab
    // must leave the buffer untouched.
    CRect covered;  // canvas pixels that receive coverage
};

class DabGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(DabGeometry, CoversHalfSizesAroundTheCentreClippedToTheCanvas)
{
    const GeometryCase& g = GetParam();
    const Bitmap tip(g.tipW, g.tipH, 8, TipValue);
    CToolLayer buffer;
    ASSERT_TRUE(buffer.Allocate(kW, kH));
    ASSERT_TRUE(buffer.BeginStroke(tip.get(), 0, 100, BLEND_NORMAL, FALSE, nullptr));
    buffer.ApplyDab(&g.centre);
    // Half the size is rounded down and laid on both sides of the centre. A 5 by 5 tip at (10, 10)
    // starts at 8 and ends before 12, so its last column and row are not laid. For tips hanging
    // over the canvas edge left or top is negative, and the lookup then starts inside the tip: a
    // width of 60 at x 12 gives left -18, so canvas column 0 reads tip column 18.
    const int left = g.centre.x - g.tipW / 2, top = g.centre.y - g.tipH / 2;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int expected = g.covered.PtInRect(POINT{x, y}) ? TipValue(x - left, y - top) : 0;
            ASSERT_EQ(CoverageAt(buffer, x, y), expected) << x << "," << y;
        }
}

// A centre on the canvas origin leaves just the lower right quarter of the dab, 3 by 3 pixels of a
// 6 by 6 tip. The far corner case is centred one past the last pixel and reaches back to columns
// 21 to 23. At x -3 the dab covers -6 to -1 and misses the canvas.
INSTANTIATE_TEST_SUITE_P(
    ToolLayer, DabGeometry,
    testing::Values(GeometryCase{"OddTipCoversFourByFour", 5, 5, {10, 10}, CRect(8, 8, 12, 12)},
                    GeometryCase{"EvenTip", 4, 6, {10, 10}, CRect(8, 7, 12, 13)},
                    GeometryCase{"AtOriginLowerRightQuarter", 6, 6, {0, 0}, CRect(0, 0, 3, 3)},
                    GeometryCase{"AtFarCornerUpperLeftQuarter", 6, 6, {kW, kH}, CRect(kW - 3, kH - 3, kW, kH)},
                    GeometryCase{"OutsideTheCanvas", 6, 6, {-3, 5}, CRect()},
                    GeometryCase{"LargerThanTheCanvas", 60, 50, {12, 10}, CRect(0, 0, kW, kH)}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

TEST(ToolLayerDab, RepeatedDabsApproachFullCoverageWithoutPassingIt)
{
    struct Case {
        int tip;
        std::vector<int> coverage;  // after each dab
    };
    // The values follow 255 - (255 - c) * (255 - t) / 255, with the division rounded down. For tip
    // 128 the second dab gives 255 - 127 * 127 / 255 = 255 - 63 = 192. Because the remaining gap
    // is rounded down, it reaches 0 after finitely many dabs; rounding the gain down would stall
    // short of 255.
    const Case cases[] = {
        {0, {0, 0, 0}},
        {1, {1, 2, 3}},
        {128, {128, 192, 224, 240, 248, 252, 254, 255, 255}},
        {254, {254, 255, 255}},
        {255, {255, 255}},
    };
    for (const Case& c : cases) {
        const Bitmap tip = tooltest::UniformTip(4, 4, c.tip);
        CToolLayer buffer;
        ASSERT_TRUE(buffer.Allocate(8, 8));
        ASSERT_TRUE(buffer.BeginStroke(tip.get(), 0, 100, BLEND_NORMAL, FALSE, nullptr));
        const POINT centre{4, 4};
        for (std::size_t i = 0; i < c.coverage.size(); ++i) {
            buffer.ApplyDab(&centre);
            // The 4 by 4 dab around (4, 4) covers pixels 2 to 5, so (3, 3) lies under each dab.
            EXPECT_EQ(CoverageAt(buffer, 3, 3), c.coverage[i]) << "tip " << c.tip << " dab " << i;
        }
    }
}

TEST(ToolLayerDab, BeginStrokeClearsTheCoverage)
{
    const Bitmap tip = tooltest::UniformTip(4, 4, 200);
    CToolLayer buffer;
    ASSERT_TRUE(buffer.Allocate(8, 8));
    ASSERT_TRUE(buffer.BeginStroke(tip.get(), 0, 100, BLEND_NORMAL, FALSE, nullptr));
    const POINT centre{4, 4};
    buffer.ApplyDab(&centre);
    // The second stroke begins without an EndStroke for the first, so the clearing must come from
    // BeginStroke itself. Otherwise new dabs would build on the 200 left here.
    ASSERT_TRUE(buffer.BeginStroke(tip.get(), 0, 100, BLEND_NORMAL, FALSE, nullptr));
    EXPECT_EQ(CoverageAt(buffer, 4, 4), 0);
}

TEST(ToolLayerDab, GateLimitsCoverageAndAStaleSmallerGateLimitsOnlyItsOwnPixels)
{
    // Tip and canvas have the same size and the centre is the middle, so one dab reaches the whole
    // canvas and differences come from the gate alone.
    const Bitmap tip = tooltest::UniformTip(kW, kH, 255);
    const POINT centre{kW / 2, kH / 2};
    // Document-size gate, then one left over from a smaller document.
    const Bitmap gate = tooltest::RectGate(kW, kH, CRect(5, 4, 15, 12));
    const Bitmap stale = tooltest::RectGate(10, 10, CRect(0, 0, 5, 5));
    struct Case {
        const Bitmap* gate;
        std::function<bool(int, int)> painted;
    };
    const Case cases[] = {
        {&gate, [](int x, int y) { return x >= 5 && x < 15 && y >= 4 && y < 12; }},
        {&stale, [](int x, int y) { return x >= 10 || y >= 10 || (x < 5 && y < 5); }},
        {nullptr, [](int, int) { return true; }},
    };
    for (const Case& c : cases) {
        CToolLayer buffer;
        ASSERT_TRUE(buffer.Allocate(kW, kH));
        buffer.SetGateMask(c.gate ? c.gate->get() : nullptr);
        ASSERT_TRUE(buffer.BeginStroke(tip.get(), 0, 100, BLEND_NORMAL, c.gate != nullptr, nullptr));
        buffer.ApplyDab(&centre);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                ASSERT_EQ(CoverageAt(buffer, x, y), c.painted(x, y) ? 255 : 0) << x << "," << y;
            }
    }
}

TEST(ToolLayerDab, EndStrokeGatesTheCoverageInsideTheStrokeRectangle)
{
    // The gate rises by 32 per column from 0 to 224, so a full gate does not occur and column 7
    // becomes 200 * 224 / 255 = 175.
    const Bitmap gate(8, 8, 8, [](int x, int) { return x * 32; });
    const Bitmap tip = tooltest::UniformTip(8, 8, 200);
    CToolLayer buffer;
    ASSERT_TRUE(buffer.Allocate(8, 8));
    buffer.SetGateMask(gate.get());
    ASSERT_TRUE(buffer.BeginStroke(tip.get(), 0, 100, BLEND_DISSOLVE, TRUE, nullptr));
    // Dissolve ignores the gate while laying; fill by hand to know the values.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            buffer.Mask()->Row(y)[x] = 200;
    // Rows 4 to 7 lie outside this rectangle and keep 200. A stroke rectangle smaller than what
    // was laid would thus leave ungated coverage behind, so callers must set it first and make it
    // large enough.
    buffer.SetStrokeRect(CRect(0, 0, 8, 4));
    buffer.EndStroke();
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(CoverageAt(buffer, x, 0), 200 * x * 32 / 255);
        EXPECT_EQ(CoverageAt(buffer, x, 4), 200) << "outside the stroke rectangle";
    }
}

TEST(ToolLayerDab, DissolveSetsFullCoverageByTipValueIgnoringTheGate)
{
    // An empty rectangle makes the gate 0 throughout. The full 4096 pixels expected for tip 255
    // therefore show that laying does not consult it.
    const Bitmap gate = tooltest::RectGate(64, 64, CRect());
    struct Case {
        int tip;
        int minSet, maxSet;  // of 4096 pixels after one dab
    };
    // The tip value acts as a probability: 128 should set about half of 4096, or 2048 pixels. The
    // range leaves room for noise, while 0 and 255 must be exact.
    for (const Case& c : {Case{0, 0, 0}, Case{255, 4096, 4096}, Case{128, 1800, 2300}}) {
        const Bitmap tip = tooltest::UniformTip(64, 64, c.tip);
        CToolLayer buffer;
        ASSERT_TRUE(buffer.Allocate(64, 64));
        buffer.SetGateMask(gate.get());
        ASSERT_TRUE(buffer.BeginStroke(tip.get(), 0, 100, BLEND_DISSOLVE, TRUE, nullptr));
        const POINT centre{32, 32};
        buffer.ApplyDab(&centre);
        int set = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int v = CoverageAt(buffer, x, y);
                ASSERT_TRUE(v == 0 || v == 255);
                set += v == 255;
            }
        EXPECT_GE(set, c.minSet) << "tip " << c.tip;
        EXPECT_LE(set, c.maxSet) << "tip " << c.tip;
    }
}

TEST(ToolLayerDab, DissolveStrokesAreReproducibleAndRepeatedDabsDrawFreshNoise)
{
    const Bitmap tip = tooltest::UniformTip(16, 16, 90);
    // The lambda returns nothing because the ASSERT macros inside it leave with a plain return.
    auto stroke = [&](CToolLayer& buffer, int dabs) {
        ASSERT_TRUE(buffer.Allocate(32, 32));
        ASSERT_TRUE(buffer.BeginStroke(tip.get(), 0, 100, BLEND_DISSOLVE, FALSE, nullptr));
        for (int i = 0; i < dabs; ++i) {
            // The centre moves over three columns and then repeats, so dabs 0 and 3 lie on the
            // same pixels and can add to each other only with different noise.
            const POINT centre{10 + i % 3, 12};
            buffer.ApplyDab(&centre);
        }
    };
    CToolLayer a, b, once, restarted;
    stroke(a, 6);
    stroke(b, 6);
    stroke(once, 1);
    // A second stroke on the same buffer starts the noise afresh.
    stroke(restarted, 3);
    stroke(restarted, 6);
    int inA = 0, inOnce = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(CoverageAt(a, x, y), CoverageAt(b, x, y));
            ASSERT_EQ(CoverageAt(a, x, y), CoverageAt(restarted, x, y));
            inA += CoverageAt(a, x, y) == 255;
            inOnce += CoverageAt(once, x, y) == 255;
        }
    // One dab of tip 90 sets about 90 of its 256 pixels. Together the six dabs are just two
    // columns wider than one, so noise fixed to canvas pixels would add about 11 pixels, well
    // under the 40 demanded.
    EXPECT_GT(inA, inOnce + 40);
}

// Colours and coverage that one dab takes from a pattern or clone source,
// laid normally or stochastically (param: the stroke mode).
class DabSource : public testing::TestWithParam<int> {};

// Pattern colours depend on the canvas point, so each pixel's colour can be
// checked under its own pixel, also where the dab crosses the selection.
TEST_P(DabSource, PatternColoursLieUnderTheirOwnPixels)
{
    const int mode = GetParam();
    const Bitmap pattern(5, 3, 24, [](int x, int y) { return 0x102030 + x * 0x010000 + y * 0x000100; });
    // The dab covers canvas columns 4 to 15. Its two empty tip columns land on 4 and 5, and the
    // gate closes from column 10, so uncovered and gated pixels can be told apart.
    const Bitmap tip(12, 12, 8, [](int u, int) { return u < 2 ? 0 : 255; });
    const Bitmap gate = tooltest::RectGate(kW, kH, CRect(0, 0, 10, kH));
    CToolLayer buffer;
    ASSERT_TRUE(buffer.Allocate(kW, kH));
    // The image gets a marker colour first, so that a pixel the dab skipped differs from one it
    // wrote as 0.
    KitFillBitmap(buffer.Image(), RGB(9, 9, 9));
    buffer.SetSourceMode(SOURCE_PATTERN);
    buffer.SetGateMask(gate.get());
    ASSERT_TRUE(buffer.BeginStroke(tip.get(), 0, 100, mode, TRUE, pattern.get()));
    const POINT centre{10, 10};
    buffer.ApplyDab(&centre);
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 16; ++x) {
            const BYTE* px = buffer.GetImage()->Row(y) + x * 3;
            // The pattern repeats from the canvas origin and not from the dab's corner, so
            // neighbouring dabs join without a seam. Canvas (12, 10) reads pattern pixel (2, 1).
            const BYTE* pat = pattern.handle.Row(y % 3) + (x % 5) * 3;
            // Normal skips pixels where the gate is 0, whereas Dissolve lays them and is gated
            // later, so its colours must be right there as well.
            const bool touched = mode == BLEND_DISSOLVE || x < 10;
            if (!touched) {
                EXPECT_EQ(px[0], 9) << "outside the gate the image stays";
                continue;
            }
            const bool covered = x >= 6;  // the tip's first two columns are empty
            for (int b = 0; b < 3; ++b) {
                ASSERT_EQ(px[b], covered ? pat[b] : 0) << x << "," << y;
            }
        }
}

TEST_P(DabSource, CloneTakesColourAndLimitsCoverageBySourceAndItsRectangle)
{
    const int mode = GetParam();
    CLayer source;
    source.Create(6, 6, FILL_TRANSPARENT, 0);
    source.SetPosition(2, 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            layertest::SetPixel(source, x, y, {BYTE(x), BYTE(y), 77}, x == 0 ? 100 : 255);
    const Bitmap tip = tooltest::UniformTip(8, 8, 255);
    CToolLayer buffer;
    ASSERT_TRUE(buffer.Allocate(kW, kH));
    buffer.SetSourceMode(SOURCE_CLONE);
    // Canvas point (x, y) takes the source's pixel at (x - 6, y - 5).
    ASSERT_TRUE(buffer.BeginCloneStroke(tip.get(), 0, 100, mode, FALSE, &source, -6, -5));
    const POINT centre{9, 8};
    buffer.ApplyDab(&centre);
    for (int y = 4; y < 12; ++y)
        for (int x = 5; x < 13; ++x) {
            const int sx = x - 6, sy = y - 5;
            const BYTE* px = buffer.GetImage()->Row(y) + x * 3;
            // The shifted point is a canvas point, and the source layer occupies x 2 to 7 and y 1
            // to 6 there. Canvas (8, 6) maps to (2, 1), which is layer pixel (0, 0), so its
            // coverage is 100.
            const bool inside = sx >= 2 && sx < 8 && sy >= 1 && sy < 7;
            if (!inside) {
                EXPECT_EQ(CoverageAt(buffer, x, y), 0) << x << "," << y;
                // Where the source has no pixel the image is written as 0 and the coverage stays
                // 0.
                EXPECT_EQ(px[2], 0);
                continue;
            }
            EXPECT_EQ(CoverageAt(buffer, x, y), sx == 2 ? 100 : 255) << x << "," << y;
            EXPECT_EQ(px[0], sx - 2);
            EXPECT_EQ(px[1], sy - 1);
            EXPECT_EQ(px[2], 77);
        }
}

INSTANTIATE_TEST_SUITE_P(ToolLayer, DabSource, testing::Values(int(BLEND_NORMAL), int(BLEND_DISSOLVE)),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == BLEND_DISSOLVE ? "Dissolve" : "Normal");
                         });

TEST(ToolLayerDab, CloneSourcePointsLeftOfOrAboveTheCanvasGiveNothing)
{
    // A source layer moved partly off the canvas: its off-canvas part is not cloned.
    CLayer source;
    layertest::MakeLayer(source, -4, 0, 8, 8, {50, 60, 70}, 255);
    const Bitmap tip = tooltest::UniformTip(4, 4, 255);
    CToolLayer buffer;
    ASSERT_TRUE(buffer.Allocate(kW, kH));
    buffer.SetSourceMode(SOURCE_CLONE);
    ASSERT_TRUE(buffer.BeginCloneStroke(tip.get(), 0, 100, BLEND_NORMAL, FALSE, &source, -6, 0));
    const POINT centre{6, 4};
    buffer.ApplyDab(&centre);
    // The shift of -6 sends canvas x 5 to -1. The layer starts at -4 and does have a pixel there
    // with full coverage, but points left of the canvas must still give nothing. Canvas x 6 maps
    // to 0 and is cloned.
    EXPECT_EQ(CoverageAt(buffer, 5, 3), 0);  // source x -1
    EXPECT_EQ(CoverageAt(buffer, 6, 3), 255);  // source x 0
    EXPECT_EQ(buffer.GetImage()->Row(3)[6 * 3], 50);
}

TEST(ToolLayerDab, StrokesOnABufferThatFailedToAllocateAreRefused)
{
    const Bitmap tip = tooltest::UniformTip(4, 4, 255);
    CToolLayer buffer;
    ASSERT_TRUE(buffer.Allocate(8, 8));
    // Too large for the toolkit: the old bitmaps are gone as well.
    EXPECT_FALSE(buffer.ResizeBuffer(40000, 40000));
    EXPECT_EQ(buffer.GetImage(), nullptr);
    EXPECT_EQ(buffer.GetMask(), nullptr);
    // With both bitmaps gone, the whole sequence of calls down to Apply must do nothing without
    // reading them; the target's unchanged coverage confirms it.
    EXPECT_FALSE(buffer.BeginStroke(tip.get(), 0, 100, BLEND_NORMAL, FALSE, nullptr));
    const POINT centre{4, 4};
    buffer.ApplyDab(&centre);
    buffer.SetStrokeRect(CRect(0, 0, 8, 8));
    buffer.EndStroke();
    CLayer target;
    layertest::MakeLayer(target, 0, 0, 8, 8, {1, 2, 3}, 255);
    buffer.Apply(&target, nullptr);
    EXPECT_EQ(layertest::CoverageAt(target, 4, 4), 255);
    // A later size that fits brings it back.
    EXPECT_TRUE(buffer.ResizeBuffer(8, 8));
    EXPECT_TRUE(buffer.BeginStroke(tip.get(), 0, 100, BLEND_NORMAL, FALSE, nullptr));
}

TEST(ToolLayerDab, InPlaceStrokesNeedATipForTheirWorkCopy)
{
    const Bitmap tip = tooltest::UniformTip(6, 4, 255);
    for (int mode : {int(STROKE_BLUR), int(STROKE_SHARPEN), int(STROKE_SMUDGE)}) {
        CToolLayer buffer;
        ASSERT_TRUE(buffer.Allocate(16, 16));
        EXPECT_FALSE(buffer.BeginStroke(nullptr, 0, 100, mode, FALSE, nullptr)) << mode;
        EXPECT_EQ(buffer.GetWorkCopy(), nullptr);
        // A refused stroke lays nothing that the live view could show.
        const POINT centre{8, 8};
        buffer.ApplyDab(&centre);
        EXPECT_EQ(CoverageAt(buffer, 8, 8), 0);
        // A tip whose work copy the toolkit refuses (its pixels are never read).
        BYTE pixel = 255;
        KitBitmapHandle huge;
        KitWrapBitmapBits(&huge, &pixel);
        huge.Width = huge.Height = 60000;
        huge.BitsPerPixel = 8;
        EXPECT_FALSE(buffer.BeginStroke(&huge, 0, 100, mode, FALSE, nullptr)) << mode;
        buffer.ApplyDab(&centre);
        EXPECT_EQ(CoverageAt(buffer, 8, 8), 0);
        ASSERT_TRUE(buffer.BeginStroke(tip.get(), 0, 100, mode, FALSE, nullptr)) << mode;
        ASSERT_NE(buffer.GetWorkCopy(), nullptr);
        // The work copy is two pixels wider and higher than the tip, so 6 by 4 becomes 8 by 6. It
        // lasts from a successful BeginStroke until EndStroke.
        EXPECT_EQ(buffer.GetWorkCopy()->Width, 8);
        EXPECT_EQ(buffer.GetWorkCopy()->Height, 6);
        buffer.EndStroke();
        EXPECT_EQ(buffer.GetWorkCopy(), nullptr);
    }
}

TEST(ToolLayerDab, DabTouchesTheCanvasAndTheSelectionBounds)
{
    const Bitmap tip = tooltest::UniformTip(6, 6, 255);
    CToolLayer buffer;
    ASSERT_TRUE(buffer.Allocate(kW, kH));
    ASSERT_TRUE(buffer.BeginStroke(tip.get(), 0, 100, BLEND_NORMAL, FALSE, nullptr));
    const CRect bounds(10, 10, 14, 14);
    const struct {
        POINT centre;
        bool canvas, selection;
    } cases[] = {{{-2, 5}, true, false}, {{-3, 5}, false, false}, {{8, 8}, true, true}, {{7, 8}, true, false}};
    for (const auto& c : cases) {
        // A null rectangle tests against the canvas alone. The casts turn BOOL into bool so that
        // it compares with the expected flags.
        EXPECT_EQ(bool(buffer.DabTouches(&c.centre, nullptr)), c.canvas) << c.centre.x;
        EXPECT_EQ(bool(buffer.DabTouches(&c.centre, &bounds)), c.selection) << c.centre.x;
    }
}

} // namespace
