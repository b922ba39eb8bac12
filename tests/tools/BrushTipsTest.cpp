#include "tools/BrushTips.h"

#include "BrushTestSupport.h"
#include "kit/KitBitmapDC.h"
#include "kit/GaussianBlur.h"
#include "tools/CBrushInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

using brushtest::At;

struct TipCase {
    const char* name;
    int size, hardness, roundness;
    int side;        // width and height of tip A
    int centre;      // tip A at its middle pixel; kStrongest: the smallest value of the tip
    bool mirrored;   // tip A equals its mirror images exactly
};

constexpr int kStrongest = -1;

// Values at the centre: 1 for the one-pixel tip (hardness 100 must not reach
// full paint), full paint inside a disc or a mildly blurred ellipse, and
// the strongest paint of the tip where the blur is wider than the ellipse.
const TipCase kTipCases[] = {
    {"Size1Hard", 1, 100, 100, 3, 1, true},
    {"Size1Soft", 1, 0, 100, 3, 255, true},
    {"Size10Disc", 10, 100, 100, 10, 0, true},
    {"Size11Disc", 11, 100, 100, 11, 0, true},
    {"Size10DiscRoundness30", 10, 100, 30, 10, 0, true},
    {"Size30Hardness50", 30, 50, 100, 49, 0, false},
    {"Size50Hardness0", 50, 0, 100, 106, kStrongest, false},
    {"Hardness101IsASquare", 10, 101, 100, 10, 0, true},
    {"HardnessMinus1IsASquare", 10, -1, 100, 10, 0, true},
};

class SoftTipTest : public testing::TestWithParam<TipCase> {};

TEST_P(SoftTipTest, SideCentreEdgeAndSymmetry)
{
    const TipCase& c = GetParam();
    OwnedBitmap tip;
    CSize extent;
    ASSERT_TRUE(brushtips::MakeSoftTip(c.size, c.hardness, c.roundness, 0, tip, extent));
    ASSERT_EQ(tip->BitsPerPixel, 8);
    EXPECT_EQ(tip->Width, c.side);
    EXPECT_EQ(tip->Height, c.side);
    const int w = tip->Width, h = tip->Height;
    int strongest = 255;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            strongest = std::min(strongest, At(*tip, x, y));
    EXPECT_EQ(At(*tip, w / 2, h / 2), c.centre == kStrongest ? strongest : c.centre);
    if (c.centre == kStrongest) {
        EXPECT_LT(strongest, 255);
    }
    const bool square = c.hardness < 0 || c.hardness > 100;
    EXPECT_EQ(At(*tip, 0, 0), square ? 0 : 255) << "corner";
    EXPECT_EQ(At(*tip, w - 1, h - 1), square ? 0 : 255) << "corner";
    if (!c.mirrored)
        return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(At(*tip, x, y), At(*tip, w - 1 - x, y)) << x << "," << y;
            ASSERT_EQ(At(*tip, x, y), At(*tip, x, h - 1 - y)) << x << "," << y;
            ASSERT_EQ(At(*tip, x, y), At(*tip, y, x)) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Tips, SoftTipTest, testing::ValuesIn(kTipCases),
                         [](const testing::TestParamInfo<TipCase>& info) { return std::string(info.param.name); });

TEST(SoftTipTest, TheDiscIsAntialiasedAcrossItsEdgeOnly)
{
    OwnedBitmap tip;
    CSize extent;
    ASSERT_TRUE(brushtips::MakeSoftTip(10, 100, 100, 0, tip, extent));
    // (0, 4): the centre lies 4.528 from the middle, 0.472 inside the radius 5.
    EXPECT_EQ(At(*tip, 0, 4), 255 - 247);
    // (1, 1): 4.950 out, just inside the edge: 140 of 255 covered.
    EXPECT_EQ(At(*tip, 1, 1), 255 - 140);
    // (0, 0): 6.364 out, past the edge by more than half a pixel.
    EXPECT_EQ(At(*tip, 0, 0), 255);
    // (2, 2): 4.243 out, inside by more than half a pixel.
    EXPECT_EQ(At(*tip, 2, 2), 0);
    EXPECT_EQ(extent, CSize(10, 10));
}

struct BlurredEllipseCase {
    const char* name;
    int size, hardness;
    double radius;
    CRect ellipse;
};

// The ellipse rectangles that the single-precision factors give: at
// roundness 100 an odd size is one pixel lower than wide.
const BlurredEllipseCase kBlurredCases[] = {
    {"Size30Hardness50", 30, 50, 9.3253, CRect(8, 8, 39, 39)},
    {"Size3Hardness0", 3, 0, 1.68, CRect(1, 1, 5, 4)},
};

class BlurredTipTest : public testing::TestWithParam<BlurredEllipseCase> {};

// The soft tip is the white ellipse in its black outline, blurred and turned
// into paint values.
TEST_P(BlurredTipTest, IsTheEllipseBlurredByTheRadius)
{
    const BlurredEllipseCase& c = GetParam();
    EXPECT_NEAR(brushtips::BlurRadius(c.size, c.hardness), c.radius, 1e-4);
    OwnedBitmap tip, expected;
    CSize extent;
    ASSERT_TRUE(brushtips::MakeSoftTip(c.size, c.hardness, 100, 0, tip, extent));
    ASSERT_EQ(KitAllocateBitmap(expected.get(), tip->Width, tip->Height, 0), 1);
    {
        BitmapDcPtr dc = OpenBitmapDC(expected.get());
        dc->Ellipse(&c.ellipse);
    }
    GaussianBlurBitmap(expected.get(), brushtips::BlurRadius(c.size, c.hardness),
                       brushtips::BlurRadius(c.size, c.hardness));
    for (int y = 0; y < expected->Height; ++y)
        for (int x = 0; x < expected->Width; ++x)
            expected->Row(y)[x] = BYTE(255 - expected->Row(y)[x]);
    EXPECT_TRUE(brushtest::SamePixels(*tip, *expected));
}

INSTANTIATE_TEST_SUITE_P(Tips, BlurredTipTest, testing::ValuesIn(kBlurredCases),
                         [](const testing::TestParamInfo<BlurredEllipseCase>& info) {
                             return std::string(info.param.name);
                         });

struct HardTipCase {
    const char* name;
    int size, roundness;
    CRect black;  // bounds of the painted pixels
};

const HardTipCase kHardCases[] = {
    {"Size1", 1, 100, CRect(1, 1, 2, 2)},
    {"Size2", 2, 100, CRect(1, 1, 3, 3)},
    {"Size3", 3, 100, CRect(1, 1, 4, 4)},
    {"Size10", 10, 100, CRect(1, 1, 11, 11)},
    {"Size10Roundness30", 10, 30, CRect(1, 4, 11, 7)},
    {"Size25", 25, 100, CRect(1, 1, 26, 26)},
};

class HardTipTest : public testing::TestWithParam<HardTipCase> {};

TEST_P(HardTipTest, IsABlackShapeInAWhiteBorderWithNothingBetween)
{
    const HardTipCase& c = GetParam();
    OwnedBitmap tip;
    CSize extent;
    ASSERT_TRUE(brushtips::MakeHardTip(c.size, c.roundness, 0, tip, extent));
    EXPECT_EQ(tip->Width, c.size + 2);
    EXPECT_EQ(tip->Height, c.size + 2);
    EXPECT_EQ(extent, CSize(c.size + 2, c.size + 2));
    const CRect all(0, 0, tip->Width, tip->Height);
    EXPECT_EQ(brushtest::BoundsWhere(*tip, all, [](int v) { return v != 0 && v != 255; }), CRect());
    EXPECT_EQ(brushtest::BoundsWhere(*tip, all, [](int v) { return v == 0; }), c.black);
    const int w = tip->Width;
    for (int y = 0; y < tip->Height; ++y)
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(At(*tip, x, y), At(*tip, w - 1 - x, y)) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Tips, HardTipTest, testing::ValuesIn(kHardCases),
                         [](const testing::TestParamInfo<HardTipCase>& info) { return std::string(info.param.name); });

TEST(TipTest, SizesOutsideTheBrushRangeMakeNoTip)
{
    for (int size : {0, -3, CBrushInfo::kMaxSize + 1}) {
        OwnedBitmap soft, hard;
        CSize extent;
        EXPECT_FALSE(brushtips::MakeSoftTip(size, 50, 100, 0, soft, extent)) << size;
        EXPECT_FALSE(brushtips::MakeHardTip(size, 100, 0, hard, extent)) << size;
    }
}

// A quarter turn moves pixels exactly: the tip at 90 degrees is the tip at 0
// turned counter-clockwise, so the wide ellipse stands upright.
TEST(TipTest, AngleOf90TurnsBothTipsAQuarterCounterClockwise)
{
    for (int hardness : {100, 50}) {
        SCOPED_TRACE(hardness);
        OwnedBitmap soft0, soft90, hard0, hard90;
        CSize extent;
        ASSERT_TRUE(brushtips::MakeSoftTip(20, hardness, 50, 0, soft0, extent));
        ASSERT_TRUE(brushtips::MakeSoftTip(20, hardness, 50, 90, soft90, extent));
        ASSERT_TRUE(brushtips::MakeHardTip(20, 50, 0, hard0, extent));
        ASSERT_TRUE(brushtips::MakeHardTip(20, 50, 90, hard90, extent));
        EXPECT_EQ(extent, CSize(hard90->Width, hard90->Height));
        const std::pair<const OwnedBitmap*, const OwnedBitmap*> turns[] = {{&soft0, &soft90}, {&hard0, &hard90}};
        for (const auto& [unturned, turned] : turns) {
            const KitBitmapHandle& before = **unturned;
            const KitBitmapHandle& after = **turned;
            ASSERT_EQ(after.Width, before.Height);
            ASSERT_EQ(after.Height, before.Width);
            for (int y = 0; y < after.Height; ++y)
                for (int x = 0; x < after.Width; ++x) {
                    ASSERT_EQ(At(after, x, y), At(before, before.Width - 1 - y, x)) << x << "," << y;
                }
        }
        const CRect black = brushtest::BoundsWhere(*hard90, CRect(0, 0, hard90->Width, hard90->Height),
                                                   [](int v) { return v == 0; });
        EXPECT_GT(black.Height(), black.Width());
    }
}

// Screen y grows downwards: an ellipse turned by 30 degrees rises to the
// right, so its upper right quarter holds more paint than its upper left.
TEST(TipTest, AGrowingAngleTurnsTheTipCounterClockwise)
{
    OwnedBitmap soft, hard;
    CSize extent;
    ASSERT_TRUE(brushtips::MakeSoftTip(20, 50, 40, 30, soft, extent));
    ASSERT_TRUE(brushtips::MakeHardTip(20, 40, 30, hard, extent));
    for (const OwnedBitmap* tip : {&soft, &hard}) {
        const KitBitmapHandle& t = **tip;
        long long left = 0, right = 0;
        for (int y = 0; y < t.Height / 2; ++y)
            for (int x = 0; x < t.Width; ++x)
                (x < t.Width / 2 ? left : right) += 255 - At(t, x, y);
        // Unturned the halves are equal; the blur of the soft tip evens them out somewhat.
        EXPECT_GT(right, left + left / 10) << (tip == &soft ? "soft" : "hard");
    }
}

} // namespace
