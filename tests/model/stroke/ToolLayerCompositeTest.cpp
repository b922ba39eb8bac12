// Putting a stroke into a layer: the seventeen stroke composites against
// the kernels, the strength threshold, erase, growing the target, gating by
// the selection in every stroke mode, and the mask-channel operations.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/layers/LayerTestSupport.h"
#include "model/stroke/ToolLayerTestSupport.h"
#include "kit/KitBitmapOps.h"
#include "model/blend/BlendKernels.h"
#include "model/layers/CMaskLayer.h"

using layertest::Bgr;
using tooltest::Bitmap;

namespace {

// Fills stroke buffers with known coverage and colours, puts them into layers or mask channels,
// and compares the result pixel by pixel with a value worked out here. The composite tests set the
// coverage by hand and call Apply directly; GatedStroke runs a whole stroke, from BeginStroke
// through dabs and EndStroke to the commit. Buffer, gate and clip share canvas coordinates, while
// a target is read in its own, so expected values go through the target's position. Strength acts
// as a threshold in the composites and in PaintIntoMask, but as a scale in EraseFromMask. Random
// data is seeded from the parameters, so a failure repeats.
constexpr int kW = 12;
constexpr int kH = 6;
// The values straddle the thresholds used below. At threshold 128, coverage 127 and 128 give
// nothing and 129 gives 1; at threshold 253, 254 gives 1 and 255 gives 2.
constexpr BYTE kEdgeCoverage[] = {0, 1, 127, 128, 129, 200, 254, 255};

// A buffer whose coverage runs through the edge values and whose image
// holds random colours (the per-pixel colours of the source modes).
void FillBuffer(CToolLayer& buffer, std::mt19937& rng)
{
    ASSERT_TRUE(buffer.Allocate(kW, kH));
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Twelve columns run through the eight values, so a row holds them all. The shift of 3
            // per row varies a column too: column 0 reads 0, 128, 254, 1 going down.
            buffer.Mask()->Row(y)[x] = kEdgeCoverage[(x + 3 * y) % 8];
            for (int b = 0; b < 3; ++b)
                buffer.Image()->Row(y)[x * 3 + b] = BYTE(byte(rng));
        }
}

std::string ModeName(int mode)
{
    // The name table starts at BLEND_NORMAL, hence the subtraction. Spaces must go because
    // googletest accepts only letters, digits and underscores in a parameter's test name.
    std::string name = g_BlendModeNames[mode - BLEND_NORMAL].toStdString();
    std::erase(name, ' ');
    return name;
}

class StrokeComposite : public testing::TestWithParam<int> {};

// The target lies partly off the canvas and the clip leaves out a column,
// so the common area, the coordinates and the kernel are all checked.
TEST_P(StrokeComposite, AppliesTheModesKernelToTheThresholdedCoverage)
{
    const int mode = GetParam();
    // Dissolve is expected to blend like Normal here: its randomness belongs to laying the dabs,
    // and this test writes the coverage by hand.
    const BlendKernel kernel = GetBlendFunc(mode == BLEND_DISSOLVE ? BLEND_NORMAL : mode);
    // The threshold is 255 - strength * 255 / 100 in integers: strength 50 gives 255 - 127 = 128,
    // and strength 1 gives 255 - 2 = 253. At strength 0 the threshold is 255, so even full
    // coverage must leave the target unchanged.
    const struct {
        int strength, threshold;
    } strengths[] = {{100, 0}, {50, 128}, {1, 253}, {0, 255}};
    for (const auto& st : strengths)
        for (int sourceMode : {SOURCE_PAINT, SOURCE_PATTERN, SOURCE_BUCKET}) {
            std::mt19937 rng(mode * 7 + st.strength + sourceMode);
            CToolLayer buffer;
            FillBuffer(buffer, rng);
            buffer.SetBlendMode(mode);
            buffer.SetOpacity(st.strength);
            buffer.SetSourceMode(sourceMode);
            buffer.SetPaint(RGB(200, 90, 30));
            CLayer target, before;
            target.Create(8, 5, FILL_TRANSPARENT, 0);
            layertest::FillRandom(target, rng);
            // The target spans canvas x 6 to 13 and y 3 to 7, but the buffer ends at x 11 and y 5.
            // The clip removes column 11 as well, so x 6 to 10 and y 3 to 5 may change.
            target.SetPosition(6, 3);
            // The target's opacity takes no part.
            target.SetOpacity(40);
            // Apply writes into the target, so the destination values for the kernel must come
            // from a copy taken first.
            before.CopyFrom(&target, QString());
            const CRect clip(0, 0, 11, kH);
            buffer.Apply(&target, &clip);
            for (int v = 0; v < 5; ++v)
                for (int u = 0; u < 8; ++u) {
                    const int X = u + 6, Y = v + 3;
                    const Bgr d = layertest::ColourAt(before, u, v);
                    const int dc = layertest::CoverageAt(before, u, v);
                    // The bounds are tested before the mask is read, because X reaches 13 and Y
                    // reaches 7, past the buffer's last column and row.
                    const int e = X < 11 && Y < kH ? std::max(0, buffer.GetMask()->Row(Y)[X] - st.threshold) : 0;
                    Bgr want = d;
                    int wantCoverage = dc;
                    if (e > 0) {
                        const BYTE* img = buffer.GetImage()->Row(Y) + X * 3;
                        // RGB takes red first while the pixels are stored blue first, so paint
                        // RGB(200, 90, 30) is Bgr 30, 90, 200. The other source modes take the
                        // buffer's own image pixel.
                        const Bgr s = sourceMode == SOURCE_PAINT ? Bgr{30, 90, 200} : Bgr{img[0], img[1], img[2]};
                        // The result is cut to an integer below, so a last-bit difference in these
                        // floats could move the expected value by one. Keep the form of both
                        // conversions when editing.
                        float sa = e * 0.003921569f, da = dc / 255.0f, oa;
                        kernel(s.r, s.g, s.b, d.r, d.g, d.b, &want.r, &want.g, &want.b, &sa, &da, &oa);
                        wantCoverage = int(oa * 255);
                    }
                    ASSERT_EQ(layertest::ColourAt(target, u, v), want)
                        << "strength " << st.strength << " source " << sourceMode << " at " << X << "," << Y;
                    ASSERT_EQ(layertest::CoverageAt(target, u, v), wantCoverage) << X << "," << Y;
                }
        }
}

// testing::Range leaves out its end value, so the + 1 is what brings Luminosity in.
INSTANTIATE_TEST_SUITE_P(ToolLayer, StrokeComposite, testing::Range(int(BLEND_NORMAL), int(BLEND_LUMINOSITY) + 1),
                         [](const testing::TestParamInfo<int>& info) { return ModeName(info.param); });

TEST(ToolLayerComposite, FullStrengthNormalPaintsThePaintColourOpaque)
{
    // Mode and strength are not set, so the test also relies on a new buffer starting with Normal
    // at full strength. The old coverage of 64 must rise to 255, leaving nothing of the old grey.
    CToolLayer buffer;
    ASSERT_TRUE(buffer.Allocate(4, 4));
    KitFillBitmap(buffer.Mask(), 255);
    buffer.SetPaint(RGB(10, 20, 30));
    CLayer target;
    layertest::MakeLayer(target, 0, 0, 4, 4, {200, 200, 200}, 64);
    buffer.Apply(&target, nullptr);
    EXPECT_EQ(layertest::ColourAt(target, 2, 2), (Bgr{30, 20, 10}));
    EXPECT_EQ(layertest::CoverageAt(target, 2, 2), 255);
}

TEST(ToolLayerComposite, EraseLowersTheTargetCoverageByTheStrokesCoverage)
{
    CToolLayer buffer;
    ASSERT_TRUE(buffer.Allocate(2, 1));
    buffer.Mask()->Row(0)[0] = 255;
    buffer.Mask()->Row(0)[1] = 128;
    buffer.SetBlendMode(BLEND_ERASE);
    CLayer target;
    layertest::MakeLayer(target, 0, 0, 2, 1, {5, 6, 7}, 255);
    buffer.Apply(&target, nullptr);
    EXPECT_EQ(layertest::CoverageAt(target, 0, 0), 0);
    // Coverage 128 takes 128 from 255 and leaves 127. The colour must survive, since erasing acts
    // on the coverage alone.
    EXPECT_EQ(layertest::CoverageAt(target, 1, 0), 127);
    EXPECT_EQ(layertest::ColourAt(target, 1, 0), (Bgr{5, 6, 7}));
}

TEST(ToolLayerComposite, ExtendTargetLayerGrowsToTheStrokeUnlessErasing)
{
    // The grown rectangle is the union of layer and stroke: 2, 2, 10, 10 with 8, 0, 14, 4 gives 2,
    // 0, 14, 10. An empty layer takes the stroke's rectangle and adds nothing from its own origin.
    // For the eraser the call still reports success but leaves the size alone.
    const struct {
        const char* name;
        CRect layer;
        CRect stroke;
        int mode;
        CRect grown;
    } cases[] = {
        {"inside", {2, 2, 10, 10}, {3, 3, 5, 5}, BLEND_NORMAL, {2, 2, 10, 10}},
        {"crossing", {2, 2, 10, 10}, {8, 0, 14, 4}, BLEND_NORMAL, {2, 0, 14, 10}},
        {"empty layer", {0, 0, 0, 0}, {8, 1, 14, 4}, BLEND_MULTIPLY, {8, 1, 14, 4}},
        {"eraser", {2, 2, 10, 10}, {8, 0, 14, 4}, BLEND_ERASE, {2, 2, 10, 10}},
    };
    for (const auto& c : cases) {
        CLayer target;
        layertest::MakeLayer(target, c.layer.left, c.layer.top, c.layer.Width(), c.layer.Height(), {1, 2, 3}, 99);
        CToolLayer buffer;
        ASSERT_TRUE(buffer.Allocate(16, 16));
        buffer.SetBlendMode(c.mode);
        buffer.SetStrokeRect(c.stroke);
        EXPECT_TRUE(buffer.ExtendTargetLayer(&target)) << c.name;
        EXPECT_EQ(target.GetRect(), c.grown) << c.name;
        if (!c.layer.IsRectEmpty()) {
            // Old pixels keep their canvas place.
            EXPECT_EQ(layertest::CoverageAt(target, c.layer.left - target.GetX(), c.layer.top - target.GetY()), 99)
                << c.name;
        }
    }
}

TEST(ToolLayerComposite, LiveToneStrokeInTheFlattenedViewEqualsTheCommit)
{
    for (int mode : {int(BLEND_DODGE_STROKE), int(BLEND_BURN_STROKE)}) {
        std::mt19937 rng(mode);
        CToolLayer buffer;
        FillBuffer(buffer, rng);
        buffer.SetBlendMode(mode);
        buffer.SetOpacity(70);
        CLayer layer, live, committed;
        layertest::MakeLayer(layer, 2, 1, 9, 5, {0, 0, 0}, 255);
        layertest::FillRandom(layer, rng);
        live.Create(kW, kH, FILL_TRANSPARENT, 0);
        committed.Create(kW, kH, FILL_TRANSPARENT, 0);
        // While the stroke runs the buffer lies above the layer in the list.
        live.Flatten(CLayerList{&layer, &buffer}, nullptr);
        buffer.Apply(&layer, nullptr);
        committed.Flatten(CLayerList{&layer}, nullptr);
        EXPECT_TRUE(layertest::SamePixels(live, committed)) << mode;
    }
}

// Every stroke mode, run the way the document runs it, leaves the pixels
// outside the selection exactly as they were.
class GatedStroke : public testing::TestWithParam<int> {};

TEST_P(GatedStroke, ChangesNothingOutsideTheSelection)
{
    constexpr int W = 40, H = 30;
    const int mode = GetParam();
    // A soft-edged selection: a ring of 90 around a core of 255.
    const Bitmap gate(W, H, 8, [](int x, int y) {
        if (x >= 12 && x < 26 && y >= 9 && y < 21)
            return 255;
        return x >= 10 && x < 28 && y >= 7 && y < 23 ? 90 : 0;
    });
    // The tip falls from 255 in the middle to 255 - 20 * 8 = 95 at its corner, so no tip pixel is
    // empty and a leak past the selection would show.
    const Bitmap tip(9, 9, 8, [](int u, int v) { return 255 - 20 * (std::abs(u - 4) + std::abs(v - 4)); });
    const Bitmap pattern(3, 2, 24, [](int x, int y) { return 0x305090 + 40 * x + 0x2000 * y; });
    std::mt19937 rng(mode);
    CLayer target, before;
    layertest::MakeLayer(target, 0, 0, W, H, {0, 0, 0}, 255);
    layertest::FillRandom(target, rng);
    before.CopyFrom(&target, QString());
    CToolLayer buffer;
    ASSERT_TRUE(buffer.Allocate(W, H));
    buffer.SetGateMask(gate.get());
    buffer.SetSourceMode(mode == BLEND_OVERLAY ? SOURCE_PATTERN : SOURCE_PAINT);
    ASSERT_TRUE(buffer.BeginStroke(tip.get(), RGB(250, 10, 120), 100, mode, TRUE, pattern.get()));
    CRect strokeRect;
    // The centres run diagonally from (2, 6) to (38, 24), starting and ending outside the
    // selection. At x = 17 the centre is (17, 13), well inside the core.
    for (int x = 2; x < W; x += 3) {
        const POINT centre{x, 5 + x / 2};
        const CRect dab = buffer.GetDabRect(&centre);
        // Smudge needs the layer's pixels under the first dab before that dab is laid, as its
        // starting colour.
        if (x == 2 && mode == STROKE_SMUDGE) {
            ASSERT_TRUE(buffer.CopyFromLayer(&target, &dab));
        }
        buffer.ApplyDab(&centre);
        strokeRect |= dab;
        // In-place modes put each dab into the layer at once, so the next dab works on the changed
        // pixels. The other modes gather coverage and commit once after the loop.
        if (buffer.IsInPlaceMode())
            buffer.Apply(&target, &dab);
    }
    // The stroke rectangle must be set before EndStroke, which gates coverage inside it. The first
    // dab reaches left of the canvas, so the union is cut to the canvas.
    buffer.SetStrokeRect(strokeRect & CRect(0, 0, W, H));
    buffer.EndStroke();
    if (!buffer.IsInPlaceMode()) {
        // The target already fills the canvas, so it does not grow here and the comparison below
        // can use canvas coordinates directly.
        ASSERT_TRUE(buffer.ExtendTargetLayer(&target));
        const CRect stroke = buffer.GetStrokeRect();
        buffer.Apply(&target, &stroke);
    }
    int changedInside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool same = layertest::ColourAt(target, x, y) == layertest::ColourAt(before, x, y) &&
                              layertest::CoverageAt(target, x, y) == layertest::CoverageAt(before, x, y);
            if (gate.At(x, y) == 0) {
                ASSERT_TRUE(same) << "outside the selection at " << x << "," << y;
            }
            else
                changedInside += !same;
        }
    // Without this check a stroke that did nothing would pass, since nothing outside the selection
    // would have changed either.
    EXPECT_GT(changedInside, 20) << "the stroke must have acted inside";
}

std::vector<int> AllStrokeModes()
{
    std::vector<int> modes;
    // The loop counts on the modes from BLEND_NORMAL to BLEND_ERASE having consecutive values; the
    // remaining stroke modes are appended by name.
    for (int m = BLEND_NORMAL; m <= BLEND_ERASE; ++m)
        modes.push_back(m);
    modes.insert(modes.end(), {BLEND_DODGE_STROKE, BLEND_BURN_STROKE, STROKE_BLUR, STROKE_SHARPEN, STROKE_SMUDGE});
    return modes;
}

std::string StrokeModeName(int mode)
{
    switch (mode) {
    case BLEND_ERASE: return "Erase";
    case BLEND_DODGE_STROKE: return "Dodge";
    case BLEND_BURN_STROKE: return "Burn";
    case STROKE_BLUR: return "Blur";
    case STROKE_SHARPEN: return "Sharpen";
    case STROKE_SMUDGE: return "Smudge";
    default: return ModeName(mode);
    }
}

INSTANTIATE_TEST_SUITE_P(ToolLayer, GatedStroke, testing::ValuesIn(AllStrokeModes()),
                         [](const testing::TestParamInfo<int>& info) { return StrokeModeName(info.param); });

// --- the mask channel ---

struct MaskFixture {
    CToolLayer buffer;
    CMaskLayer channel;
    // The four gate values are 0, 85, 170 and 255, that is none, one third, two thirds and full.
    Bitmap gate{4, 1, 8, [](int x, int) { return x * 85; }};

    explicit MaskFixture(int strength, int coverage, int channelValue)
    {
        buffer.Allocate(4, 1);
        // An 8-bit bitmap takes its value from the low byte of the colour, where RGB puts red.
        KitFillBitmap(buffer.Mask(), RGB(coverage, 0, 0));
        buffer.SetOpacity(strength);
        buffer.SetGateMask(gate.get());
        channel.CreateMask(4, 1);
        KitFillBitmap(channel.Mask(), RGB(channelValue, 0, 0));
    }
    int Channel(int x) const { return channel.GetMask()->Row(0)[x]; }
};

TEST(ToolLayerMask, PaintIntoMaskRaisesTheChannelTowardFull)
{
    // Traced for coverage 200, channel 10 and gate 85: the coverage becomes 200 * 85 / 255 = 66,
    // then (189 * 10 + 255 * 66) / 255 = 73. Each division drops its remainder, so the order of
    // the steps matters to the exact result.
    const struct {
        int strength, coverage, channel;
        BOOL useGate;
        int want[4];
    } cases[] = {
        // s = c - th; m' = ((255 - s) m + 255 s) / 255
        {100, 255, 0, FALSE, {255, 255, 255, 255}},
        {100, 100, 60, FALSE, {136, 136, 136, 136}},
        {50, 128, 60, FALSE, {60, 60, 60, 60}},
        {50, 200, 60, FALSE, {115, 115, 115, 115}},
        // With the gate, the coverage is first scaled by gate / 255: 0, 85, 170, 255.
        {100, 255, 0, TRUE, {0, 85, 170, 255}},
        {100, 200, 10, TRUE, {10, 73, 137, 202}},
    };
    for (const auto& c : cases) {
        MaskFixture f(c.strength, c.coverage, c.channel);
        f.buffer.PaintIntoMask(&f.channel, nullptr, c.useGate);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(f.Channel(x), c.want[x]) << "strength " << c.strength << " coverage " << c.coverage << " x " << x;
        }
    }
}

TEST(ToolLayerMask, LivePaintingWithTheGateEqualsTheGatedCommit)
{
    for (int strength : {100, 73, 50}) {
        MaskFixture live(strength, 0, 40), commit(strength, 0, 40);
        // A stroke begun with a selection gates its coverage when it ends.
        ASSERT_TRUE(commit.buffer.BeginStroke(nullptr, 0, strength, commit.buffer.GetBlendMode(), TRUE, nullptr));
        for (int x = 0; x < 4; ++x)
            live.buffer.Mask()->Row(0)[x] = commit.buffer.Mask()->Row(0)[x] = BYTE(150 + 30 * x);
        live.buffer.PaintIntoMask(&live.channel, nullptr, TRUE);
        commit.buffer.SetStrokeRect(CRect(0, 0, 4, 1));
        commit.buffer.EndStroke();
        // EndStroke has already gated this coverage, so the gate is switched off here. Gating
        // twice would turn 180 under gate 85 into 60 and then 20, and the two paths would differ.
        commit.buffer.PaintIntoMask(&commit.channel, nullptr, FALSE);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(live.Channel(x), commit.Channel(x)) << strength << " " << x;
        }
    }
}

TEST(ToolLayerMask, EraseFromMaskScalesByGateAndStrength)
{
    // Strength scales here and does not act as a threshold. At strength 50 and gate 85, p is 85, q
    // is 42, and 200 - 42 * 200 / 255 = 200 - 32 = 168.
    const struct {
        int strength, coverage, channel;
        int want[4];
    } cases[] = {
        // p = c g / 255; q = p strength / 100; m' = m - q m / 255
        {100, 255, 200, {200, 134, 67, 0}},
        {50, 255, 200, {200, 168, 134, 101}},
        {0, 255, 200, {200, 200, 200, 200}},
        {100, 0, 200, {200, 200, 200, 200}},
    };
    for (const auto& c : cases) {
        MaskFixture f(c.strength, c.coverage, c.channel);
        f.buffer.EraseFromMask(&f.channel, nullptr);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(f.Channel(x), c.want[x]) << "strength " << c.strength << " x " << x;
        }
    }
}

TEST(ToolLayerMask, CopyMaskToWritesTheCoverageOverTheCommonArea)
{
    CToolLayer buffer;
    ASSERT_TRUE(buffer.Allocate(6, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            buffer.Mask()->Row(y)[x] = BYTE(10 * x + y);
    CLayer target;
    layertest::MakeLayer(target, 3, 1, 5, 5, {1, 1, 1}, 7);
    const CRect clip(0, 0, 5, 4);
    buffer.CopyMaskTo(&target, &clip);
    for (int v = 0; v < 5; ++v)
        for (int u = 0; u < 5; ++u) {
            const int X = u + 3, Y = v + 1;
            // Layer pixel (0, 0) lies at canvas (3, 1) and receives 31. The buffer also has column
            // 5, but the clip ends before it, so that column keeps 7.
            const int want = X < 5 && Y < 4 ? 10 * X + Y : 7;
            EXPECT_EQ(layertest::CoverageAt(target, u, v), want) << X << "," << Y;
        }
}

} // namespace
