#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/layers/LayerTestSupport.h"
#include "model/layers/CRgnLayer.h"
#include "model/layers/LayerBitmaps.h"

using namespace layertest;

namespace {

constexpr int kDocW = 40, kDocH = 30;
constexpr COLORREF kBackground = RGB(10, 200, 90);

// An 8-bit selection mask of w x h: an ellipse-like blob of 255 in 0, so
// both selected and unselected pixels lie inside its bounds.
std::unique_ptr<KitBitmapHandle, void (*)(KitBitmapHandle*)> BlobMask(int w, int h, int inside = 255)
{
    KitBitmapHandle* mask = layerbits::NewBitmap(w, h, 8);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const double u = (c + 0.5) / w - 0.5, v = (r + 0.5) / h - 0.5;
            mask->Row(r)[c] = u * u + v * v < 0.2 ? BYTE(inside) : 0;
        }
    return {mask, [](KitBitmapHandle* m) { layerbits::DeleteBitmap(m); }};
}

// A layer of random colours; opaque, or with coverage 1..255 (0 would let a
// trim drop pixels whose colour no one can see).
void MakeSource(CLayer& layer, CRect rect, int fillKind, bool opaque, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255), cover(1, 255);
    MakeLayer(layer, rect.left, rect.top, rect.Width(), rect.Height(), {0, 0, 0}, 255);
    for (int r = 0; r < layer.GetHeight(); ++r)
        for (int c = 0; c < layer.GetWidth(); ++c)
            SetPixel(layer, c, r, {BYTE(byte(rng)), BYTE(byte(rng)), BYTE(byte(rng))}, opaque ? 255 : cover(rng));
    layer.SetFillKind(fillKind);
    layer.SetBlendMode(109);
    layer.SetOpacity(70);
}

struct RoundTripCase {
    const char* name;
    int fillKind;
    bool opaque;
    bool cut;
    bool wholeLayer;  // select the whole layer without a mask
};

class LiftAndMergeBack : public testing::TestWithParam<RoundTripCase> {};

// Lifting and applying without a move gives the layer back byte for byte,
// wherever the cut left its hole and however the source was trimmed.
TEST_P(LiftAndMergeBack, LeavesTheLayerAsItWas)
{
    const RoundTripCase& c = GetParam();
    CLayer source, original;
    MakeSource(source, CRect(4, 3, 34, 27), c.fillKind, c.opaque, 11);
    original.CopyFrom(&source, QString());
    const CRect bounds = c.wholeLayer ? source.GetRect() : CRect(8, 6, 28, 22);
    const auto mask = BlobMask(bounds.Width(), bounds.Height());

    CRgnLayer floating;
    ASSERT_TRUE(floating.LiftFromLayer(&source, &bounds, c.wholeLayer ? nullptr : mask.get(), kDocW, kDocH, c.cut,
                                       kBackground));
    EXPECT_EQ(floating.GetRect(), bounds);
    EXPECT_EQ(floating.GetOpacity(), 70);
    EXPECT_EQ(floating.GetBlendMode(), 109);
    EXPECT_EQ(floating.GetSourceLayer(), &source);
    floating.MergeBack(TRUE);

    EXPECT_EQ(source.GetRect(), original.GetRect());
    EXPECT_TRUE(SamePixels(source, original));
    EXPECT_FALSE(floating.IsActive());
    EXPECT_EQ(floating.GetSourceLayer(), nullptr);
    EXPECT_EQ(floating.GetImage(), nullptr);
    EXPECT_EQ(floating.GetMask(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LiftAndMergeBack,
    testing::Values(RoundTripCase{"TransparentCut", FILL_TRANSPARENT, false, true, false},
                    RoundTripCase{"TransparentCutWholeLayer", FILL_TRANSPARENT, false, true, true},
                    RoundTripCase{"WhiteCut", FILL_WHITE, true, true, false},
                    RoundTripCase{"ColourCut", FILL_COLOR, true, true, false},
                    RoundTripCase{"OpaqueCopy", FILL_TRANSPARENT, true, false, false}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

struct HoleCase {
    const char* name;
    int fillKind;
    Bgr hole;         // colour left behind
    int holeCoverage;
};

class CutHole : public testing::TestWithParam<HoleCase> {};

// A fully selected area leaves white, the background colour or
// transparency; the floating layer holds the pixels as they were.
TEST_P(CutHole, TakesTheFillKindsColour)
{
    const HoleCase& c = GetParam();
    CLayer source, original;
    MakeSource(source, CRect(0, 0, kDocW, kDocH), c.fillKind, true, 5);
    original.CopyFrom(&source, QString());
    const CRect bounds(10, 5, 20, 15);
    CRgnLayer floating;
    ASSERT_TRUE(floating.LiftFromLayer(&source, &bounds, nullptr, kDocW, kDocH, TRUE, kBackground));

    // What is left still reaches every edge, so a trim keeps the rectangle.
    EXPECT_EQ(source.GetRect(), CRect(0, 0, kDocW, kDocH));
    for (int r = bounds.top; r < bounds.bottom; ++r)
        for (int col = bounds.left; col < bounds.right; ++col) {
            const int u = col - bounds.left, v = r - bounds.top;
            ASSERT_EQ(ColourAt(floating, u, v), ColourAt(original, col, r));
            ASSERT_EQ(CoverageAt(floating, u, v), 255);
            ASSERT_EQ(CoverageAt(source, col, r), c.holeCoverage);
            if (c.holeCoverage) {
                ASSERT_EQ(ColourAt(source, col, r), c.hole) << col << "," << r;
            }
        }
    EXPECT_EQ(ColourAt(source, 9, 5), ColourAt(original, 9, 5));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CutHole,
    testing::Values(HoleCase{"White", FILL_WHITE, {255, 255, 255}, 255},
                    HoleCase{"Colour", FILL_COLOR, {90, 200, 10}, 255},
                    HoleCase{"Transparent", FILL_TRANSPARENT, {0, 0, 0}, 0}),
    [](const testing::TestParamInfo<HoleCase>& info) { return std::string(info.param.name); });

// A partly selected pixel keeps (255 - s)/255 of its colour and takes s/255
// of white; white stays white for every s.
TEST(CRgnLayerCut, PartialSelectionMixesInWhite)
{
    CLayer source;
    MakeLayer(source, 0, 0, 256, 2, {255, 255, 255}, 255);
    source.SetFillKind(FILL_WHITE);
    for (int c = 0; c < 256; ++c)
        SetPixel(source, c, 1, {0, 100, 200}, 255);
    KitBitmapHandle* ramp = layerbits::NewBitmap(256, 2, 8);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 256; ++c)
            ramp->Row(r)[c] = BYTE(c);
    const CRect bounds(0, 0, 256, 2);
    CRgnLayer floating;
    ASSERT_TRUE(floating.LiftFromLayer(&source, &bounds, ramp, 256, 2, TRUE, kBackground));
    layerbits::DeleteBitmap(ramp);

    for (int s = 0; s < 256; ++s) {
        ASSERT_EQ(ColourAt(source, s, 0), (Bgr{255, 255, 255})) << "s=" << s;
        ASSERT_EQ(CoverageAt(floating, s, 0), s);
        ASSERT_EQ(CoverageAt(source, s, 1), 255);
    }
    EXPECT_EQ(ColourAt(source, 128, 1), (Bgr{128, 177, 227}));  // (c * 127 + 255 * 128) / 255
    EXPECT_EQ(ColourAt(source, 1, 1), (Bgr{1, 100, 200}));
    EXPECT_EQ(ColourAt(floating, 128, 1), (Bgr{0, 100, 200}));
}

TEST(CRgnLayerLift, SecondLiftIsIgnoredAndDiscardKeepsTheHole)
{
    CLayer source, other;
    MakeSource(source, CRect(0, 0, kDocW, kDocH), FILL_WHITE, true, 3);
    MakeSource(other, CRect(0, 0, kDocW, kDocH), FILL_WHITE, true, 4);
    const CRect bounds(2, 2, 12, 12);
    CRgnLayer floating;
    ASSERT_TRUE(floating.LiftFromLayer(&source, &bounds, nullptr, kDocW, kDocH, TRUE, kBackground));
    CLayer afterCut, otherBefore;
    afterCut.CopyFrom(&source, QString());
    otherBefore.CopyFrom(&other, QString());

    const CRect elsewhere(20, 20, 30, 30);
    EXPECT_FALSE(floating.LiftFromLayer(&other, &elsewhere, nullptr, kDocW, kDocH, TRUE, kBackground));
    EXPECT_FALSE(floating.LiftFromBitmap(other.GetImage(), other.GetMask(), &other, kDocW, kDocH, 0, 0));
    EXPECT_EQ(floating.GetRect(), bounds);
    EXPECT_EQ(floating.GetSourceLayer(), &source);
    EXPECT_TRUE(SamePixels(other, otherBefore));

    floating.MergeBack(FALSE);
    EXPECT_TRUE(SamePixels(source, afterCut));
    EXPECT_FALSE(floating.IsActive());
    floating.MergeBack(TRUE);  // nothing floats any more
    EXPECT_TRUE(SamePixels(source, afterCut));
}

// Moved partly off the canvas and beyond its source: only canvas pixels are
// merged, the source grows to hold them, and the floating layer's own
// opacity and blend mode play no part.
TEST(CRgnLayerMerge, ClipsToTheCanvasAndGrowsTheSource)
{
    CLayer source;
    MakeLayer(source, 5, 5, 20, 20, {10, 20, 30}, 255);
    const CRect bounds(8, 8, 18, 18);
    CRgnLayer floating;
    ASSERT_TRUE(floating.LiftFromLayer(&source, &bounds, nullptr, kDocW, kDocH, FALSE, kBackground));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            SetPixel(floating, c, r, {200, 100, 50}, 255);
    floating.Offset(-12, 10);  // now (-4, 18) .. (6, 28)
    floating.SetOpacity(10);
    floating.SetBlendMode(102);
    floating.MergeBack(TRUE);

    EXPECT_EQ(source.GetRect(), CRect(0, 5, 25, 28));
    for (int r = 5; r < 28; ++r)
        for (int c = 0; c < 25; ++c) {
            const int u = c - source.GetX(), v = r - source.GetY();
            const bool merged = c < 6 && r >= 18;
            const bool old = c >= 5 && r < 25;
            if (merged) {
                ASSERT_EQ(ColourAt(source, u, v), (Bgr{200, 100, 50})) << c << "," << r;
                ASSERT_EQ(CoverageAt(source, u, v), 255);
            } else if (old) {
                ASSERT_EQ(ColourAt(source, u, v), (Bgr{10, 20, 30})) << c << "," << r;
                ASSERT_EQ(CoverageAt(source, u, v), 255);
            } else {
                ASSERT_EQ(CoverageAt(source, u, v), 0) << c << "," << r;
            }
        }
}

// A layer whose canvas cannot be resized, as when memory runs out.
class UngrowableLayer : public CLayer {
public:
    BOOL ResizeCanvas(int, int, int, int, int) override { return FALSE; }
};

// When the source cannot grow, the merge writes only inside it.
TEST(CRgnLayerMerge, StaysInsideASourceThatCouldNotGrow)
{
    UngrowableLayer source;
    MakeLayer(source, 10, 10, 10, 10, {1, 2, 3}, 255);
    CRgnLayer floating;
    KitBitmapHandle* image = layerbits::NewBitmap(12, 12, 24);
    KitBitmapHandle* mask = layerbits::NewBitmap(12, 12, 8);
    layerbits::Fill(image, RGB(9, 8, 7), CRect(0, 0, 12, 12));
    layerbits::Fill(mask, 255, CRect(0, 0, 12, 12));
    ASSERT_TRUE(floating.LiftFromBitmap(image, mask, &source, kDocW, kDocH, 14, 14));
    layerbits::DeleteBitmap(image);
    layerbits::DeleteBitmap(mask);
    EXPECT_FALSE(CRgnLayer::GrowToInclude(&source, floating.GetRect()));

    floating.MergeBack(TRUE);
    EXPECT_EQ(source.GetRect(), CRect(10, 10, 20, 20));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            ASSERT_EQ(ColourAt(source, c, r), (c >= 4 && r >= 4 ? Bgr{7, 8, 9} : Bgr{1, 2, 3})) << c << "," << r;
        }
}

// A selection beside the source floats nothing; merging changes no pixel
// (the source may still grow over the empty floating rectangle).
TEST(CRgnLayerMerge, SelectionMissingTheSourceChangesNoPixel)
{
    CLayer source, original;
    MakeSource(source, CRect(0, 0, 10, 10), FILL_TRANSPARENT, false, 8);
    original.CopyFrom(&source, QString());
    const CRect bounds(20, 0, 30, 10);
    CRgnLayer floating;
    ASSERT_TRUE(floating.LiftFromLayer(&source, &bounds, nullptr, kDocW, kDocH, TRUE, kBackground));
    EXPECT_EQ(floating.GetRect(), bounds);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            ASSERT_EQ(CoverageAt(floating, c, r), 0);
        }
    floating.MergeBack(TRUE);
    EXPECT_EQ(source.GetRect(), CRect(0, 0, 30, 10));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 30; ++c) {
            if (c < 10) {
                ASSERT_EQ(ColourAt(source, c, r), ColourAt(original, c, r));
                ASSERT_EQ(CoverageAt(source, c, r), CoverageAt(original, c, r));
            } else {
                ASSERT_EQ(CoverageAt(source, c, r), 0);
            }
        }
}

// The floating layer holds copies: the caller keeps its bitmaps.
TEST(CRgnLayerLift, FromBitmapTakesCopiesAndRefusesUnfitBitmaps)
{
    CLayer source;
    MakeLayer(source, 0, 0, 8, 8, {0, 0, 0}, 255);
    source.SetBlendMode(111);
    KitBitmapHandle* image = layerbits::NewBitmap(4, 3, 24);
    KitBitmapHandle* mask = layerbits::NewBitmap(4, 3, 8);
    KitBitmapHandle* wrongMask = layerbits::NewBitmap(4, 4, 8);
    CRgnLayer floating;
    floating.SetOpacity(40);
    EXPECT_FALSE(floating.LiftFromBitmap(image, wrongMask, &source, 8, 8, 1, 2));
    EXPECT_FALSE(floating.LiftFromBitmap(mask, mask, &source, 8, 8, 1, 2));
    EXPECT_FALSE(floating.IsActive());
    ASSERT_TRUE(floating.LiftFromBitmap(image, mask, &source, 8, 8, 1, 2));
    EXPECT_NE(floating.GetImage(), image);
    EXPECT_NE(floating.GetMask(), mask);
    EXPECT_TRUE(floating.HasPixels());
    EXPECT_EQ(floating.GetRect(), CRect(1, 2, 5, 5));
    EXPECT_EQ(floating.GetBlendMode(), 111);
    EXPECT_EQ(floating.GetOpacity(), 40);
    layerbits::DeleteBitmap(image);
    layerbits::DeleteBitmap(mask);
    layerbits::DeleteBitmap(wrongMask);
}

} // namespace
