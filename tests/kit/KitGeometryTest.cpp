/*
 * Checks flipping, mirroring, rotating and resizing of bitmaps held in memory. The parameterised
 * suite paints a source, changes a copy and compares the two pixel by pixel through a coordinate
 * mapping, over shapes that include an empty and a one-pixel picture. The single tests after it
 * pin down what such mappings cannot express: the size of a picture turned by an odd angle, fill
 * colours, smoothing, rounding and refused arguments. The operations change the bitmap in place
 * and return 1 on success.
 */
#include "KitTestBitmaps.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitResize.h"
#include "kit/KitRotate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using kittest::At;
using kittest::Bitmap;
using kittest::Distinct;
using kittest::SamePixels;

namespace {

struct Shape {
    int w, h, bits;
};

// Gives names such as 5x3_24bit, keeping to the letters, digits and underscores a test name may
// have.
std::string ShapeName(const testing::TestParamInfo<Shape>& info)
{
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_" + std::to_string(info.param.bits)
        + "bit";
}

class KitGeometryShapes : public testing::TestWithParam<Shape> {
protected:
    // src stays untouched as the reference while the tests change work. If an allocation or the
    // copy fails, the fatal assertion keeps the test body from running.
    void SetUp() override
    {
        const Shape s = GetParam();
        ASSERT_EQ(KitAllocateBitmap(src.get(), s.w, s.h, s.bits), 1);
        kittest::Paint(src.h, Distinct);
        ASSERT_EQ(KitCopyBitmap(work.get(), src.get()), 1);
    }

    // Every pixel of work equals src at from(x, y).
    void ExpectMoved(const std::function<std::pair<int, int>(int, int)>& from)
    {
        // The mapping goes backwards, from a place in the result to its place in the source, so
        // each result pixel is checked once. A mismatch ends only this helper, and the calling
        // test goes on.
        for (int y = 0; y < work->Height; ++y)
            for (int x = 0; x < work->Width; ++x) {
                const auto [sx, sy] = from(x, y);
                for (int k = 0; k < kittest::Step(src.h); ++k) {
                    ASSERT_EQ(At(work.h, x, y)[k], At(src.h, sx, sy)[k]) << x << "," << y;
                }
            }
    }

    Bitmap src, work;
};

TEST_P(KitGeometryShapes, FlipAndMirrorMovePixelsAndUndoThemselves)
{
    const int w = src->Width, h = src->Height;
    ASSERT_EQ(KitFlipBitmap(work.get()), 1);
    // With height 3, row 0 must now hold source row 2.
    ExpectMoved([h](int x, int y) { return std::pair{x, h - 1 - y}; });
    ASSERT_EQ(KitFlipBitmap(work.get()), 1);
    EXPECT_TRUE(SamePixels(work.h, src.h));
    ASSERT_EQ(KitMirrorBitmap(work.get()), 1);
    ExpectMoved([w](int x, int y) { return std::pair{w - 1 - x, y}; });
    ASSERT_EQ(KitMirrorBitmap(work.get()), 1);
    EXPECT_TRUE(SamePixels(work.h, src.h));
}

// Angles are in hundredths of a degree. Four quarter turns are chained on the same bitmap and
// compared with the source after each one, so an error is caught at the turn that made it.
TEST_P(KitGeometryShapes, QuarterTurnsAreExactWithAndWithoutSmoothing)
{
    const int w = src->Width, h = src->Height;
    for (int flags : {KIT_ROTATE_RESIZE, KIT_ROTATE_RESIZE | KIT_ROTATE_SMOOTH}) {
        SCOPED_TRACE(flags);
        // Each flag set starts from a fresh copy, so a failure in the first cannot carry over into
        // the second.
        ASSERT_EQ(KitCopyBitmap(work.get(), src.get()), 1);
        ASSERT_EQ(KitRotateBitmap(work.get(), 9000, flags, 0), 1);
        // A quarter turn swaps the sides; the mapping below relies on this.
        ASSERT_EQ(work->Width, h);
        ASSERT_EQ(work->Height, w);
        // Clockwise on screen: the top-left pixel ends up top right.
        ExpectMoved([h](int x, int y) { return std::pair{y, h - 1 - x}; });
        ASSERT_EQ(KitRotateBitmap(work.get(), 9000, flags, 0), 1);
        ExpectMoved([w, h](int x, int y) { return std::pair{w - 1 - x, h - 1 - y}; });
        ASSERT_EQ(KitRotateBitmap(work.get(), -27000, flags, 0), 1);  // the same as +9000
        // After three quarter turns the top left pixel comes from the source's top right, (4, 0)
        // for width 5.
        ExpectMoved([w](int x, int y) { return std::pair{w - 1 - y, x}; });
        ASSERT_EQ(KitRotateBitmap(work.get(), 9000, flags, 0), 1);
        EXPECT_TRUE(SamePixels(work.h, src.h));
    }
}

TEST_P(KitGeometryShapes, HalfTurnTwiceWithoutFlagsRestoresTheBytes)
{
    const int w = src->Width, h = src->Height;
    // Without the resize flag the size is kept, and a half turn covers it completely, so none of
    // the white fill may appear.
    ASSERT_EQ(KitRotateBitmap(work.get(), -18000, 0, RGB(255, 255, 255)), 1);
    ExpectMoved([w, h](int x, int y) { return std::pair{w - 1 - x, h - 1 - y}; });
    ASSERT_EQ(KitRotateBitmap(work.get(), -18000, 0, RGB(255, 255, 255)), 1);
    EXPECT_TRUE(SamePixels(work.h, src.h));
}

TEST_P(KitGeometryShapes, ResizeToTheSameSizeKeepsEveryPixel)
{
    // Smoothing must not blur when the scale is 1. The second pass reuses the result of the first,
    // which has just been compared with the source.
    for (int flags : {0, KIT_RESIZE_SMOOTH}) {
        ASSERT_EQ(KitResizeBitmap(work.get(), src->Width, src->Height, flags), 1);
        EXPECT_TRUE(SamePixels(work.h, src.h)) << flags;
    }
}

// The empty shape has no pixels to compare, but the operations must still report success for it.
INSTANTIATE_TEST_SUITE_P(Shapes, KitGeometryShapes,
                         testing::Values(Shape{0, 0, 8}, Shape{1, 1, 8}, Shape{1, 1, 24}, Shape{5, 3, 8},
                                         Shape{5, 3, 24}, Shape{7, 2, 24}, Shape{6, 6, 8}, Shape{3, 4, 32}),
                         ShapeName);

TEST(KitRotate, OddAngleGrowsToHoldThePictureAndFillsTheCorners)
{
    Bitmap b(10, 6, 24);
    ASSERT_EQ(KitFillBitmap(b.get(), RGB(10, 20, 30)), 1);
    ASSERT_EQ(KitRotateBitmap(b.get(), 3000, KIT_ROTATE_RESIZE, RGB(200, 100, 50)), 1);
    // 10 cos 30 + 6 sin 30 = 11.66, 10 sin 30 + 6 cos 30 = 10.2
    EXPECT_EQ(b->Width, 12);
    // Both extents are rounded up, 11.66 to 12 and 10.2 to 11, so that no part of the picture is
    // cut off.
    EXPECT_EQ(b->Height, 11);
    // Two opposite corners must show the fill, and a pixel near the centre the picture.
    EXPECT_EQ(KitGetPixel(b.get(), 0, 0), RGB(200, 100, 50));
    EXPECT_EQ(KitGetPixel(b.get(), 11, 10), RGB(200, 100, 50));
    EXPECT_EQ(KitGetPixel(b.get(), 6, 5), RGB(10, 20, 30));

    Bitmap same(20, 4, 8);
    ASSERT_EQ(KitFillBitmap(same.get(), 90), 1);
    // Without the resize flag the turned picture is clipped to the old 20 x 4. In this 8-bit
    // bitmap the white fill is stored as 255.
    ASSERT_EQ(KitRotateBitmap(same.get(), 4500, 0, RGB(255, 255, 255)), 1);
    EXPECT_EQ(same->Width, 20);
    EXPECT_EQ(same->Height, 4);
    EXPECT_EQ(same->Row(0)[0], 255);  // a corner the turned picture leaves uncovered
    EXPECT_EQ(same->Row(2)[10], 90);
}

TEST(KitRotate, SmoothKeepsFlatAreasFlatAndBlendsEdgesWithTheFill)
{
    Bitmap b(9, 9, 8);
    ASSERT_EQ(KitFillBitmap(b.get(), 100), 1);
    // The diagonal of a 9 x 9 square is 12.73, so the turned picture needs 13 x 13 pixels, with
    // its centre at (6, 6).
    ASSERT_EQ(KitRotateBitmap(b.get(), 4500, KIT_ROTATE_RESIZE | KIT_ROTATE_SMOOTH, 0), 1);
    EXPECT_EQ(b->Row(b->Height / 2)[b->Width / 2], 100);
    bool blended = false;
    for (int x = 0; x < b->Width; ++x) {
        // This is row 1 of 13, close to the upper tip of the turned square, where the slanted
        // edges cover some pixels only in part. Mixing 100 with the fill of 0 can never give more
        // than 100.
        const int v = b->Row(b->Height / 2 - 5)[x];
        EXPECT_LE(v, 100);
        blended |= v > 0 && v < 100;
    }
    EXPECT_TRUE(blended);
}

TEST(KitRotate, RefusesWhatItCannotTurn)
{
    Bitmap unallocated, packed(4, 4, 1);
    EXPECT_EQ(KitRotateBitmap(nullptr, 9000, 0, 0), KIT_ERROR_BAD_BITMAP);
    EXPECT_EQ(KitRotateBitmap(unallocated.get(), 9000, 0, 0), KIT_ERROR_BAD_BITMAP);
    // One-bit pixels are refused even for a quarter turn, although the resize without smoothing
    // accepts them.
    EXPECT_EQ(KitRotateBitmap(packed.get(), 9000, 0, 0), KIT_ERROR_BAD_BITMAP);
}

TEST(KitResize, NearestRepeatsAndPicksCentredPixels)
{
    Bitmap b(2, 2, 8);
    b->Row(0)[0] = 1, b->Row(0)[1] = 2, b->Row(1)[0] = 3, b->Row(1)[1] = 4;
    ASSERT_EQ(KitResizeBitmap(b.get(), 4, 3, 0), 1);
    // Each target pixel takes the source pixel under its centre. For three rows from two, the
    // centres fall at 0.33, 1 and 1.67, which gives rows 0, 1 and 1.
    const int want[3][4] = {{1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(b->Row(y)[x], want[y][x]) << x << "," << y;
        }

    Bitmap row(4, 1, 24);
    kittest::Paint(row.h, [](int x, int, int) { return x * 10; });
    ASSERT_EQ(KitResizeBitmap(row.get(), 2, 1, 0), 1);
    // The row holds 0, 10, 20, 30. When halved, the centres fall at 1 and 3, so the second and
    // fourth pixels are picked.
    EXPECT_EQ(At(row.h, 0, 0)[0], 10);
    EXPECT_EQ(At(row.h, 1, 0)[0], 30);
}

TEST(KitResize, NearestWorksOnPackedBits)
{
    Bitmap b(3, 1, 1);
    b->Row(0)[0] = 0xA0;  // 1 0 1
    ASSERT_EQ(KitResizeBitmap(b.get(), 6, 2, 0), 1);
    // Six pixels fill only part of the byte; the expected value also requires the two unused low
    // bits to be zero.
    EXPECT_EQ(b->Row(0)[0], 0xCC);  // 11 00 11
    EXPECT_EQ(b->Row(1)[0], 0xCC);
}

TEST(KitResize, SmoothAveragesAreasWhenShrinkingAndInterpolatesWhenGrowing)
{
    struct Case {
        std::vector<int> in;
        std::vector<int> out;
    };
    // Shrinking to half averages pairs: 200 and 255 give 227.5, rounded to 228. When growing, the
    // inner centres fall at 0.25 and 0.75 between 0 and 255, giving 63.75 and 191.25. The last
    // case averages groups of three.
    const Case cases[] = {
        {{0, 100, 200, 255}, {50, 228}},      // area means, halves rounded up
        {{0, 255}, {0, 64, 191, 255}},        // bilinear between centres, borders repeated
        {{0, 30, 60, 90, 120, 150}, {30, 120}},
    };
    for (const Case& c : cases) {
        Bitmap b(int(c.in.size()), 1, 8);
        for (std::size_t i = 0; i < c.in.size(); ++i)
            b->Row(0)[i] = BYTE(c.in[i]);
        ASSERT_EQ(KitResizeBitmap(b.get(), int(c.out.size()), 1, KIT_RESIZE_SMOOTH), 1);
        for (std::size_t i = 0; i < c.out.size(); ++i) {
            EXPECT_EQ(b->Row(0)[i], c.out[i]) << i;
        }
    }
}

TEST(KitResize, SmoothKeepsAFlatColourFlatAtAnyScale)
{
    // The first two sizes shrink one side while growing the other, and the rest shrink or grow
    // both. Weights that do not add up to exactly one would shift the colour, and the three
    // unequal channels would reveal a swap.
    for (auto [w, h] : {std::pair{3, 11}, std::pair{17, 2}, std::pair{1, 1}, std::pair{40, 29}}) {
        Bitmap b(7, 5, 24);
        ASSERT_EQ(KitFillBitmap(b.get(), RGB(201, 7, 99)), 1);
        ASSERT_EQ(KitResizeBitmap(b.get(), w, h, KIT_RESIZE_SMOOTH), 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(KitGetPixel(b.get(), x, y), RGB(201, 7, 99)) << w << "x" << h;
            }
    }
}

TEST(KitResize, EmptySizesAndBadArguments)
{
    Bitmap empty(0, 0, 24), b(3, 3, 24), packed(3, 3, 4);
    // An empty bitmap has no pixels to sample, so growing it gives black.
    ASSERT_EQ(KitResizeBitmap(empty.get(), 2, 2, KIT_RESIZE_SMOOTH), 1);
    EXPECT_EQ(KitGetPixel(empty.get(), 1, 1), RGB(0, 0, 0));
    // A zero size is accepted and leaves an empty bitmap, whereas a negative one is an error.
    EXPECT_EQ(KitResizeBitmap(b.get(), 0, 5, 0), 1);
    EXPECT_EQ(b->Width, 0);
    EXPECT_EQ(KitResizeBitmap(b.get(), -1, 5, 0), KIT_ERROR_BAD_ARGUMENT);
    // Smoothing cannot mix palette indexes packed into 4 bits, so the depth is refused.
    EXPECT_EQ(KitResizeBitmap(packed.get(), 2, 2, KIT_RESIZE_SMOOTH), KIT_ERROR_BAD_BITMAP);
    EXPECT_EQ(KitResizeBitmap(nullptr, 2, 2, 0), KIT_ERROR_BAD_BITMAP);
}

} // namespace
