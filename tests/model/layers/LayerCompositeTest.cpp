#include <gtest/gtest.h>

#include <string>

#include "model/layers/LayerTestSupport.h"
#include "model/blend/BlendKernels.h"
#include "model/blend/Compositor.h"
#include "model/blend/GreyBlendTables.h"

using namespace layertest;

namespace {

std::string ModeName(int mode)
{
    std::string name = g_BlendModeNames[mode - 100].toStdString();
    std::erase(name, ' ');
    return name;
}

compositor::Job JobFor(const CLayer& s, CLayer& t, int mode, int opacity, CRect area)
{
    compositor::Job job;
    job.source = {s.GetImage(), s.GetMask(), s.GetX(), s.GetY()};
    job.target = {t.Image(), t.Mask(), t.GetX(), t.GetY()};
    job.area = area;
    job.opacity = compositor::OpacityFactor(opacity);
    job.mode = mode;
    job.noiseSeed = 77;
    return job;
}

class CompositorPaths : public testing::TestWithParam<int> {};

// The fast path (tables, skipped clear pixels) must give the plain path's bytes.
TEST_P(CompositorPaths, FastEqualsPlainOnRandomData)
{
    const int mode = GetParam();
    std::mt19937 rng(mode);
    // Coverage: random with clear and opaque runs, or mostly one pair of
    // values (which the fast path serves from a colour table).
    const int uniform[][2] = {{-1, -1}, {255, 255}, {200, 127}, {0, 90}};
    for (int opacity : {100, 50, 37, 0})
        for (int size : {9, 160})  // 160 x 160 is large enough for the colour tables
            for (const auto& pair : uniform) {
            CLayer source, fast, plain;
            MakeLayer(source, 3, -2, size, size, {0, 0, 0}, 0);
            MakeLayer(fast, 0, 0, size, size, {0, 0, 0}, 0);
            if (pair[0] < 0) {
                FillRandom(source, rng);
                FillRandom(fast, rng);
            } else {
                FillMostlyUniform(source, rng, pair[0]);
                FillMostlyUniform(fast, rng, pair[1]);
            }
            plain.CopyFrom(&fast, QString());
            const CRect area = source.GetRect() & fast.GetRect();
            compositor::CompositeArea(JobFor(source, fast, mode, opacity, area));
            compositor::CompositeAreaPlain(JobFor(source, plain, mode, opacity, area));
            ASSERT_TRUE(SamePixels(fast, plain)) << "opacity " << opacity << " size " << size << " pair " << pair[0];
        }
}

INSTANTIATE_TEST_SUITE_P(Modes, CompositorPaths, testing::Range(100, 117),
                         [](const testing::TestParamInfo<int>& info) { return ModeName(info.param); });

// The display cache renders in tiles: Dissolve must give the same pixels
// as one whole composite, and again on a second render.
TEST(LayerComposite, DissolveSameWholeOrInTiles)
{
    std::mt19937 rng(11);
    CLayer layer, whole, tiled;
    MakeLayer(layer, 3, 5, 40, 30, {0, 0, 0}, 0);
    FillRandom(layer, rng);
    layer.SetBlendMode(BLEND_DISSOLVE);
    layer.SetOpacity(60);
    MakeLayer(whole, 0, 0, 48, 40, {10, 20, 30}, 255);
    tiled.CopyFrom(&whole, QString());
    layer.Composite(&whole, nullptr);
    for (int ty = 0; ty < 40; ty += 16)
        for (int tx = 0; tx < 48; tx += 16) {
            const RECT tile{tx, ty, tx + 16, ty + 16};
            layer.Composite(&tiled, &tile);
        }
    EXPECT_TRUE(SamePixels(whole, tiled));
}

// The skip of clear source pixels is only taken where it is exact.
TEST(Compositor, TransparentSourceClaimHolds)
{
    for (const BlendModeInfo& mode : g_BlendModes) {
        if (!compositor::TransparentSourceKeepsTarget(mode.code))
            continue;
        for (int s : {0, 1, 127, 200, 255})
            for (int d = 0; d < 256; ++d)
                for (int tc = 0; tc < 256; ++tc) {
                    float sa = 0.0f, da = compositor::TargetAlpha(tc), oa;
                    BYTE o[3] = {BYTE(d), BYTE(d), BYTE(d)};
                    SeedDissolveNoise(1, d, tc);
                    mode.kernel(BYTE(s), BYTE(s), BYTE(s), BYTE(d), BYTE(d), BYTE(d), &o[0], &o[1], &o[2], &sa, &da,
                                &oa);
                    ASSERT_EQ(o[0], d) << mode.name << " s=" << s << " tc=" << tc;
                    ASSERT_EQ(compositor::CoverageOf(oa), tc) << mode.name;
                }
    }
}

struct OffsetCase {
    const char* name;
    int x, y;
    bool useClip;
    CRect clip;
};

class CompositeOffsets : public testing::TestWithParam<OffsetCase> {};

// A 4 x 3 source placed partly outside a 6 x 5 target changes exactly the
// overlap (within the clip), each pixel as the Normal kernel says.
TEST_P(CompositeOffsets, ChangesOnlyTheOverlap)
{
    const OffsetCase& c = GetParam();
    CLayer source, target;
    MakeLayer(source, c.x, c.y, 4, 3, {10, 20, 30}, 200);
    MakeLayer(target, 0, 0, 6, 5, {90, 80, 70}, 100);
    target.SetOpacity(50);  // must not count: the target's coverage enters as stored
    source.SetOpacity(60);
    source.CompositeNormal(&target, c.useClip ? &c.clip : nullptr);

    float sa = compositor::SourceAlpha(200, 0.6f), da = 100 / 255.0f, oa;
    BYTE want[3] = {70, 80, 90};
    BlendNormal(30, 20, 10, 70, 80, 90, &want[0], &want[1], &want[2], &sa, &da, &oa);
    CRect overlap = source.GetRect() & target.GetRect();
    if (c.useClip)
        overlap &= c.clip;
    for (int r = 0; r < 5; ++r)
        for (int col = 0; col < 6; ++col) {
            const bool inside = overlap.PtInRect(CPoint(col, r));
            const Bgr expect = inside ? Bgr{want[2], want[1], want[0]} : Bgr{90, 80, 70};
            EXPECT_EQ(ColourAt(target, col, r), expect) << col << "," << r;
            EXPECT_EQ(CoverageAt(target, col, r), inside ? compositor::CoverageOf(oa) : 100) << col << "," << r;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompositeOffsets,
    testing::Values(OffsetCase{"TopLeftOutside", -2, -1, false, {}}, OffsetCase{"BottomRightOutside", 4, 3, false, {}},
                    OffsetCase{"Inside", 1, 1, false, {}}, OffsetCase{"NoOverlap", 7, 0, false, {}},
                    OffsetCase{"Clipped", -1, 0, true, CRect(1, 1, 6, 2)},
                    OffsetCase{"ClipMisses", 1, 1, true, CRect(5, 4, 9, 9)}),
    [](const testing::TestParamInfo<OffsetCase>& info) { return std::string(info.param.name); });

TEST(LayerComposite, DispatchByModeAndErase)
{
    CLayer target, source;
    MakeLayer(source, 0, 0, 2, 1, {0, 0, 255}, 255);
    for (int mode : {118, 121, 99}) {
        MakeLayer(target, 0, 0, 2, 1, {1, 2, 3}, 40);
        source.SetBlendMode(mode);
        source.Composite(&target, nullptr);
        EXPECT_EQ(ColourAt(target, 0, 0), (Bgr{1, 2, 3})) << mode;
        EXPECT_EQ(CoverageAt(target, 0, 0), 40) << mode;
    }
    // Erase: full coverage clears; coverage 128 takes 255 down to 127.
    source.SetBlendMode(BLEND_ERASE);
    SetPixel(source, 1, 0, {0, 0, 255}, 128);
    MakeLayer(target, 0, 0, 2, 1, {1, 2, 3}, 255);
    source.Composite(&target, nullptr);
    EXPECT_EQ(CoverageAt(target, 0, 0), 0);
    EXPECT_EQ(CoverageAt(target, 1, 0), 127);
    EXPECT_EQ(ColourAt(target, 1, 0), (Bgr{1, 2, 3}));
    // An eraser away from the origin reaches its last column too.
    source.SetPosition(1, source.GetY());
    MakeLayer(target, 0, 0, 3, 1, {1, 2, 3}, 255);
    source.Composite(&target, nullptr);
    EXPECT_EQ(CoverageAt(target, 0, 0), 255);
    EXPECT_EQ(CoverageAt(target, 1, 0), 0);
    EXPECT_EQ(CoverageAt(target, 2, 0), 127);
}

// Dropping a clear source onto a 50 % layer must leave its coverage.
TEST(LayerComposite, TargetOpacityIsNotCountedTwice)
{
    CLayer floating, layer;
    MakeLayer(floating, 2, 2, 3, 3, {5, 5, 5}, 0);
    MakeLayer(layer, 0, 0, 8, 8, {50, 60, 70}, 255);
    layer.SetOpacity(50);
    floating.Composite(&layer, nullptr);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            ASSERT_EQ(CoverageAt(layer, c, r), 255);
        }
}

TEST(LayerComposite, CopyToScalesCoverageByOpacity)
{
    CLayer source, target;
    MakeLayer(source, 1, 0, 3, 2, {9, 8, 7}, 201);
    MakeLayer(target, 0, 0, 3, 2, {0, 0, 0}, 0);
    source.SetOpacity(50);
    source.CopyTo(&target, nullptr);
    EXPECT_EQ(CoverageAt(target, 0, 0), 0);
    EXPECT_EQ(CoverageAt(target, 1, 0), 100);
    EXPECT_EQ(ColourAt(target, 2, 1), (Bgr{9, 8, 7}));
    source.SetOpacity(100);
    const CRect only(2, 1, 3, 2);
    MakeLayer(target, 0, 0, 3, 2, {0, 0, 0}, 0);
    source.CopyTo(&target, &only);
    EXPECT_EQ(CoverageAt(target, 1, 1), 0);
    EXPECT_EQ(CoverageAt(target, 2, 1), 201);
}

// Layers that identify themselves as the stroke buffer or the floating selection.
class FakeStroke : public CLayer {
public:
    bool GetStrokeFields(StrokeFields* f) const override
    {
        f->gateMask = gate;
        f->sourceMode = sourceMode;
        f->paint = paint;
        return true;
    }
    COLORREF paint = RGB(255, 0, 0);
    const KitBitmapHandle* gate = nullptr;
    int sourceMode = 0;
};
class FakeFloating : public CLayer {
public:
    bool IsFloatingSelection() const override { return true; }
};

TEST(LayerFlatten, BottomFirstAndHiddenLayers)
{
    CLayer composite, bottom, top;
    MakeLayer(composite, 0, 0, 4, 1, {1, 1, 1}, 255);
    MakeLayer(bottom, 0, 0, 4, 1, {0, 0, 200}, 255);
    MakeLayer(top, 2, 0, 2, 1, {0, 200, 0}, 255);
    const CLayerList list{&bottom, &top};
    composite.Flatten(list, nullptr);
    EXPECT_EQ(ColourAt(composite, 0, 0), (Bgr{0, 0, 200}));
    EXPECT_EQ(ColourAt(composite, 3, 0), (Bgr{0, 200, 0}));
    EXPECT_EQ(CoverageAt(composite, 3, 0), 255);

    bottom.SetVisible(false);
    top.SetExcluded(TRUE);
    const CRect clip(1, 0, 3, 1);
    MakeLayer(composite, 0, 0, 4, 1, {1, 1, 1}, 255);
    composite.Flatten(list, &clip);
    EXPECT_EQ(CoverageAt(composite, 0, 0), 255);
    EXPECT_EQ(CoverageAt(composite, 1, 0), 0);
    EXPECT_EQ(CoverageAt(composite, 2, 0), 0);
    EXPECT_EQ(ColourAt(composite, 2, 0), (Bgr{1, 1, 1}));
}

TEST(LayerFlatten, SuccessorsAreConsumed)
{
    CLayer composite, layer;
    FakeFloating floating;
    FakeStroke stroke;
    MakeLayer(layer, 0, 0, 2, 1, {0, 0, 100}, 255);
    MakeLayer(floating, 0, 0, 1, 1, {200, 0, 0}, 255);
    MakeLayer(stroke, 0, 0, 2, 1, {0, 0, 0}, 0);
    stroke.Mask()->Row(0)[1] = 255;

    // A visible floating selection is laid over the layer below it.
    MakeLayer(composite, 0, 0, 2, 1, {0, 0, 0}, 0);
    composite.Flatten(CLayerList{&layer, &floating}, nullptr);
    EXPECT_EQ(ColourAt(composite, 0, 0), (Bgr{200, 0, 0}));
    EXPECT_EQ(ColourAt(composite, 1, 0), (Bgr{0, 0, 100}));

    // Hidden, it is not consumed and skipped on its own turn.
    floating.SetVisible(false);
    MakeLayer(composite, 0, 0, 2, 1, {0, 0, 0}, 0);
    composite.Flatten(CLayerList{&layer, &floating}, nullptr);
    EXPECT_EQ(ColourAt(composite, 0, 0), (Bgr{0, 0, 100}));

    // The stroke buffer paints its colour where its coverage is.
    MakeLayer(composite, 0, 0, 2, 1, {0, 0, 0}, 0);
    composite.Flatten(CLayerList{&layer, &stroke}, nullptr);
    EXPECT_EQ(ColourAt(composite, 0, 0), (Bgr{0, 0, 100}));
    EXPECT_EQ(ColourAt(composite, 1, 0), (Bgr{0, 0, 255}));

    // In erase mode it takes the layer's coverage away instead.
    stroke.SetBlendMode(BLEND_ERASE);
    MakeLayer(composite, 0, 0, 2, 1, {0, 0, 0}, 0);
    composite.Flatten(CLayerList{&layer, &stroke}, nullptr);
    EXPECT_EQ(CoverageAt(composite, 0, 0), 255);
    EXPECT_EQ(CoverageAt(composite, 1, 0), 0);
}

// The stroke path takes the layer's alpha as coverage / 255 times opacity
// rather than coverage times opacity times 1/255, so it may differ by one;
// colours under zero coverage may differ freely.
TEST(LayerComposite, StrokeAtZeroStrengthMatchesPlainComposite)
{
    std::mt19937 rng(5);
    CLayer layer, viaStroke, plain;
    FakeStroke stroke;
    MakeLayer(layer, 1, 1, 6, 5, {0, 0, 0}, 0);
    FillRandom(layer, rng);
    layer.SetBlendMode(BLEND_MULTIPLY);
    layer.SetOpacity(70);
    MakeLayer(stroke, 0, 0, 8, 8, {0, 0, 0}, 255);
    stroke.SetOpacity(0);
    MakeLayer(viaStroke, 0, 0, 8, 8, {0, 0, 0}, 0);
    FillRandom(viaStroke, rng);
    plain.CopyFrom(&viaStroke, QString());
    layer.CompositeWithStroke(&viaStroke, &stroke, nullptr);
    layer.Composite(&plain, nullptr);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const Bgr a = ColourAt(viaStroke, c, r), b = ColourAt(plain, c, r);
            if (CoverageAt(plain, c, r) == 0)
                continue;
            ASSERT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 3) << c << "," << r;
            ASSERT_LE(std::abs(CoverageAt(viaStroke, c, r) - CoverageAt(plain, c, r)), 1) << c << "," << r;
        }
}

// The pixel the live view shows under a stroke, as defined point by point:
// the stroke's colour put into the layer's pixel by the stroke's kernel at
// the stroke's thresholded, gated coverage, and that onto the target by the
// layer's kernel at the result's alpha times the layer's opacity.
void ReferenceStrokePixel(const CLayer& layer, const FakeStroke& stroke, CLayer& target, int X, int Y)
{
    auto inside = [](const CLayer& l, int x, int y) { return l.GetRect().PtInRect(CPoint(x, y)); };
    const bool inLayer = inside(layer, X, Y);
    const Bgr p = inLayer ? ColourAt(layer, X - layer.GetX(), Y - layer.GetY()) : Bgr{0, 0, 0};
    const int pc = inLayer ? CoverageAt(layer, X - layer.GetX(), Y - layer.GetY()) : 0;
    const int e = inside(stroke, X, Y) ? CoverageAt(stroke, X - stroke.GetX(), Y - stroke.GetY()) : 0;
    const int q = stroke.gate ? stroke.gate->Row(Y)[X] : 255;
    Bgr colour{GetBValue(stroke.paint), GetGValue(stroke.paint), GetRValue(stroke.paint)};
    if (stroke.sourceMode == 1 && inside(stroke, X, Y))
        colour = ColourAt(stroke, X - stroke.GetX(), Y - stroke.GetY());
    const int kS = 255 - int(stroke.GetOpacity() * 2.5500000000000003);
    float sa = std::max(0.0f, e * q * (1.0f / 255.0f) - kS) / 255.0f, la = pc / 255.0f, oa1;
    Bgr y = p;
    GetBlendFunc(stroke.GetBlendMode() == BLEND_DISSOLVE ? BLEND_NORMAL : stroke.GetBlendMode())(
        colour.r, colour.g, colour.b, p.r, p.g, p.b, &y.r, &y.g, &y.b, &sa, &la, &oa1);
    SeedDissolveNoise(layer.NoiseSeed(), X - layer.GetX(), Y - layer.GetY());
    BYTE* t = target.Image()->Row(Y) + X * 3;
    BYTE& cov = target.Mask()->Row(Y)[X];
    float a = oa1 * compositor::OpacityFactor(layer.GetOpacity()), da = cov / 255.0f, oa;
    GetBlendFunc(layer.GetBlendMode())(y.r, y.g, y.b, t[2], t[1], t[0], &t[2], &t[1], &t[0], &a, &da, &oa);
    cov = compositor::CoverageOf(oa);
}

// The live view's composite of a layer under a stroke, byte for byte, for
// the modes it takes inline (Normal) and by kernel, with the layer and the
// stroke partly off the target, with and without a gate, in the paint
// colour and in the buffer's own colours.
TEST(LayerComposite, StrokeCompositeIsThePointwiseDefinition)
{
    std::mt19937 rng(21);
    KitBitmapHandle gate{};
    KitAllocateBitmap(&gate, 12, 10, 8);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            gate.Row(y)[x] = BYTE(rng() % 3 == 0 ? 0 : rng() % 2 == 0 ? 255 : rng());
    for (const int strokeMode : {BLEND_NORMAL, BLEND_DISSOLVE, BLEND_MULTIPLY})
        for (const int layerMode : {BLEND_NORMAL, BLEND_DISSOLVE, BLEND_SCREEN, BLEND_HUE})
            for (const bool gated : {false, true})
                for (const int sourceMode : {0, 1}) {
                    CLayer layer, fast, reference;
                    FakeStroke stroke;
                    MakeLayer(layer, -2, 3, 9, 9, {0, 0, 0}, 0);
                    FillRandom(layer, rng);
                    layer.SetBlendMode(layerMode);
                    layer.SetOpacity(80);
                    MakeLayer(stroke, 1, -1, 10, 8, {0, 0, 0}, 0);
                    FillRandom(stroke, rng);
                    stroke.SetBlendMode(strokeMode);
                    stroke.SetOpacity(60);
                    stroke.gate = gated ? &gate : nullptr;
                    stroke.sourceMode = sourceMode;
                    MakeLayer(fast, 0, 0, 12, 10, {0, 0, 0}, 0);
                    FillRandom(fast, rng);
                    reference.CopyFrom(&fast, QString());
                    const CRect clip(1, 0, 11, 9);
                    layer.CompositeWithStroke(&fast, &stroke, &clip);
                    for (int Y = clip.top; Y < clip.bottom; ++Y)
                        for (int X = clip.left; X < clip.right; ++X)
                            ReferenceStrokePixel(layer, stroke, reference, X, Y);
                    ASSERT_TRUE(SamePixels(fast, reference))
                        << "stroke " << strokeMode << " layer " << layerMode << " gated " << gated << " source "
                        << sourceMode;
                }
    KitFreeBitmap(&gate);
}

TEST(LayerCheckerboard, CellPhaseAndOpacity)
{
    CLayer clear;
    MakeLayer(clear, 0, 0, 40, 20, {0, 0, 0}, 0);
    KitBitmapHandle dst;
    KitAllocateBitmap(&dst, 40, 20, 24);
    clear.DrawOverCheckerboard(&dst, 16, nullptr);
    auto at = [&](int c, int r) { return dst.Row(r)[c * 3]; };
    EXPECT_EQ(at(0, 0), 255);
    EXPECT_EQ(at(15, 15), 255);
    EXPECT_EQ(at(16, 0), 191);
    EXPECT_EQ(at(31, 15), 191);
    EXPECT_EQ(at(0, 16), 191);
    EXPECT_EQ(at(16, 16), 255);
    EXPECT_EQ(at(32, 0), 255);
    EXPECT_EQ(at(39, 19), 191);
    clear.DrawOverCheckerboard(&dst, 0, nullptr);
    EXPECT_EQ(at(20, 5), 255);

    // An opaque layer at 100 % shows itself; at 50 % it mixes with the cells.
    CLayer solid;
    MakeLayer(solid, 0, 0, 40, 20, {10, 20, 30}, 255);
    const CRect part(10, 0, 30, 5);
    solid.DrawOverCheckerboard(&dst, 16, &part);
    EXPECT_EQ(dst.Row(0)[10 * 3 + 2], 30);
    EXPECT_EQ(at(5, 0), 255);  // outside the rectangle: untouched
    solid.SetOpacity(50);
    solid.DrawOverCheckerboard(&dst, 16, nullptr);
    EXPECT_EQ(at(16, 0), g_GreyBlendTables[GREY_TABLE_191][10 * 256 + 127]);
    KitFreeBitmap(&dst);
}

TEST(LayerCheckerboard, DrawScaledPlacesTheLayer)
{
    CLayer layer;
    MakeLayer(layer, 20, 0, 20, 40, {0, 0, 255}, 255);  // on a 40-wide canvas
    KitBitmapHandle dst;
    KitAllocateBitmap(&dst, 10, 10, 24);
    layer.DrawScaled(&dst, 40);
    EXPECT_EQ(dst.Row(0)[0], 255);            // left half: checkerboard white
    EXPECT_EQ(dst.Row(0)[5 * 3 + 2], 255);    // right half: the layer's red
    EXPECT_EQ(dst.Row(0)[5 * 3 + 0], 0);
    EXPECT_EQ(dst.Row(4)[0], 191);            // 4-pixel cells
    KitFreeBitmap(&dst);
}

} // namespace
