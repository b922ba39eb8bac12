/*
 * Checks gradient colour ramps and the linear, radial and conic fills drawn with them. Each
 * drawing test builds a GradientRamp from stops placed in percent, hands it to a drawing call that
 * writes into a Bitmap, and reads single pixels back. With kRedToBlue the blue byte tells where on
 * the ramp a pixel landed: 0 at stop 0, about 64 at a quarter, 128 halfway and 255 at stop 100.
 */
#include "kit/KitGradient.h"

#include "kit/KitBitmapOps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// COLORREF keeps red in its low byte, whereas the 24-bit pixels read below store blue first.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
const std::array<GradientStop, 2> kRedToBlue{{{kRed, 0}, {kBlue, 100}}};

struct Bitmap {
    Bitmap(int w, int h, int bits) { KitAllocateBitmap(&b, w, h, bits); }
    ~Bitmap() { KitFreeBitmap(&b); }
    // Blue and red of a 24-bit pixel.
    std::pair<int, int> BlueRed(int x, int y) const
    {
        const BYTE* p = b.Row(y) + x * 3;
        return {p[0], p[2]};
    }
    // Initialised before the constructor body runs, so KitAllocateBitmap is not handed leftover
    // memory.
    KitBitmapHandle b{};
};

TEST(KitGradientTest, OneHundredPercentIsFullCoverage)
{
    EXPECT_EQ(OpacityCoverage(100), 255);
    EXPECT_EQ(OpacityCoverage(0), 0);
    // Half of 255 is 127.5 and must round up; 150 % is held at 255 rather than wrapping round in a
    // byte.
    EXPECT_EQ(OpacityCoverage(50), 128);
    EXPECT_EQ(OpacityCoverage(150), 255);
}

TEST(KitGradientTest, RampInterpolatesBetweenStopsAndHoldsItsEnds)
{
    // 0xC8 is 200 in the red byte, index 2 of an entry. Position 35 is halfway from 20 to 50 and
    // gives 100, while 0 and 100 lie outside the stops and take the value of the nearest one.
    const std::array<GradientStop, 3> stops{{{0x000000, 20}, {0x0000C8, 50}, {0x0000C8, 80}}};
    const GradientRamp ramp(stops, RampKind::Color);
    EXPECT_EQ(ramp.At(0)[2], 0);
    EXPECT_EQ(ramp.At(20)[2], 0);
    EXPECT_NEAR(ramp.At(35)[2], 100, 1);
    EXPECT_EQ(ramp.At(50)[2], 200);
    EXPECT_EQ(ramp.At(100)[2], 200);
    EXPECT_EQ(ramp.First()[2], 0);

    const std::array<GradientStop, 2> opacity{{{0, 0}, {100, 100}}};
    const GradientRamp greys(opacity, RampKind::Opacity);
    EXPECT_EQ(greys.BytesPerPixel(), 1);
    EXPECT_EQ(greys.At(0)[0], 0);
    EXPECT_EQ(greys.At(100)[0], 255);
}

TEST(KitGradientTest, BandedRampStepsInWholeSlices)
{
    // A 0 ... 10 % segment sweeps 36 degrees; four steps band it in 9-degree slices.
    const std::array<GradientStop, 2> stops{{{0x000000, 0}, {0x0000FF, 10}}};
    const GradientRamp ramp(stops, RampKind::Color, 4);
    EXPECT_EQ(ramp.At(0)[2], 0);
    EXPECT_EQ(ramp.At(2)[2], 0);             // 7.2 degrees: still the first slice
    // The colour is that of the slice's start, not of 9.36 degrees: 255 * 9 / 36 = 63.75, rounded
    // to 64.
    EXPECT_EQ(ramp.At(2.6)[2], 64);          // 9.36 degrees: 9 / 36 of the way
    EXPECT_EQ(ramp.At(10)[2], 255);
}

TEST(KitGradientTest, LinearPutsOneHundredAtPressAndZeroAtRelease)
{
    const GradientRamp ramp(kRedToBlue, RampKind::Color);
    Bitmap bm(21, 3, 24);
    // The drag is horizontal, so only x matters and the checks may use any row. x = 10 is halfway
    // between 5 and 15.
    KitDrawLinearGradient(&bm.b, ramp, POINT{5, 1}, POINT{15, 1});
    EXPECT_EQ(bm.BlueRed(0, 0), std::make_pair(255, 0));   // before the press: stop 100
    EXPECT_EQ(bm.BlueRed(5, 2), std::make_pair(255, 0));
    EXPECT_NEAR(bm.BlueRed(10, 1).first, 128, 1);
    EXPECT_EQ(bm.BlueRed(15, 0), std::make_pair(0, 255));
    EXPECT_EQ(bm.BlueRed(20, 1), std::make_pair(0, 255));  // past the release: stop 0

    // A diagonal drag: pixels on a line across the drag share a position.
    Bitmap diag(20, 20, 8);
    const std::array<GradientStop, 2> opacity{{{0, 0}, {100, 100}}};
    KitDrawLinearGradient(&diag.b, GradientRamp(opacity, RampKind::Opacity), POINT{0, 0}, POINT{10, 10});
    // (10, 0) and (0, 10) both project onto the middle of the drag.
    EXPECT_EQ(diag.b.Row(0)[10], diag.b.Row(10)[0]);
    EXPECT_EQ(diag.b.Row(0)[0], 255);
    EXPECT_EQ(diag.b.Row(10)[10], 0);
}

TEST(KitGradientTest, RadialReachesZeroAtItsEdgeAndLeavesTheOutside)
{
    const GradientRamp ramp(kRedToBlue, RampKind::Color);
    for (const bool rectangular : {false, true}) {
        Bitmap bm(21, 21, 24);
        // Green does not occur in the ramp, so a green byte of 255 marks a pixel the gradient left
        // alone.
        KitFillBitmap(&bm.b, RGB(0, 255, 0));
        KitDrawRadialGradient(&bm.b, ramp, RECT{0, 0, 20, 20}, rectangular);
        EXPECT_EQ(bm.BlueRed(10, 10), std::make_pair(255, 0));
        EXPECT_EQ(bm.BlueRed(20, 10), std::make_pair(0, 255));
        EXPECT_NEAR(bm.BlueRed(15, 10).first, 128, 1);
        // The corner is inside the square, outside the circle.
        const BYTE* corner = bm.b.Row(1) + 1 * 3;
        // (1, 1) is 9 across and 9 down from the centre. That is about 12.7 away, beyond the
        // circle's radius of 10, but within the square's half side of 10.
        EXPECT_EQ(corner[1], rectangular ? 0 : 255) << rectangular;
    }
}

TEST(KitGradientTest, ConicTurnsCounterClockwiseFromItsAngle)
{
    const GradientRamp ramp(kRedToBlue, RampKind::Color);
    Bitmap bm(41, 41, 24);
    KitDrawConicGradient(&bm.b, ramp, ConicGeometry{RECT{0, 0, 40, 40}, 50, 50, 0});
    EXPECT_EQ(bm.BlueRed(35, 20).second, 255);                 // at 0 degrees: stop 0
    // Rows count downwards, so y = 5 lies above the centre at (20, 20).
    EXPECT_NEAR(bm.BlueRed(20, 5).first, 64, 1);               // 90 degrees up: 25 %
    EXPECT_NEAR(bm.BlueRed(5, 20).first, 128, 1);              // 180 degrees
    EXPECT_NEAR(bm.BlueRed(20, 35).first, 191, 1);             // 270 degrees

    Bitmap turned(41, 41, 24);
    // With a start angle of 90 the pixel straight above the centre, a quarter of the way round
    // before, becomes stop 0.
    KitDrawConicGradient(&turned.b, ramp, ConicGeometry{RECT{0, 0, 40, 40}, 50, 50, 90});
    EXPECT_EQ(turned.BlueRed(20, 5).second, 255);
}

TEST(KitGradientTest, ConicWorksLargeAreasSmallAndTinyOnesInStopZero)
{
    // Both sides shrink by the same factor, which keeps the 2 : 1 shape; 1000 x 1000 is worked at
    // full size.
    EXPECT_EQ(ConicWorkingSize(2000, 1000).cx, 1428);
    EXPECT_EQ(ConicWorkingSize(2000, 1000).cy, 714);
    EXPECT_EQ(ConicWorkingSize(1000, 1000).cx, 1000);

    const GradientRamp ramp(kRedToBlue, RampKind::Color);
    Bitmap tiny(2, 2, 24);
    KitDrawConicGradient(&tiny.b, ramp, ConicGeometry{RECT{0, 0, 2, 2}, 50, 50, 0});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(tiny.BlueRed(x, y), std::make_pair(0, 255));
        }

    // Stretched from its working size, the large fill keeps its geometry.
    Bitmap large(2000, 1000, 24);
    KitDrawConicGradient(&large.b, ramp, ConicGeometry{RECT{0, 0, 2000, 1000}, 50, 50, 0});
    // Straight above the centre (1000, 500) is still 25 %, and straight left of it 50 %. The
    // tolerance is 2 here, to allow for the stretching.
    EXPECT_NEAR(large.BlueRed(1000, 10).first, 64, 2);
    EXPECT_NEAR(large.BlueRed(10, 500).first, 128, 2);
}

} // namespace
