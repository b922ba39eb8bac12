/*
 * Checks how rectangles, ellipses, polygons and ready-made masks become a selection, and how each
 * combines with the one already there. A shape is turned into a mask with an offset, reduced to 0
 * and 255 in some colour modes, and then merged by the mode given. In these tests CreateRect,
 * CreateEllipse, CreatePolygon and SetFromMask return whether a selection exists afterwards, not
 * whether the shape was used. Input that cannot be placed therefore still gives TRUE when an older
 * selection survives. The last groups cover that input and shapes without area.
 */
#include "model/selection/RegionTestSupport.h"

#include "platform/MessageBoxHook.h"

#include <cstdlib>
#include <limits>

namespace {

using namespace regiontest;

using RegionShapes = RegionFixture;

TEST_F(RegionShapes, RectangleIsExactAndNotClippedToTheCanvas)
{
    EXPECT_TRUE(region.CreateRect(-2, 5, 3, 10, 0.0, REGION_NEW));
    EXPECT_EQ(region.GetOffset(), CPoint(-2, 5));
    EXPECT_EQ(region.GetMask()->Width, 5);
    EXPECT_EQ(region.GetMask()->Height, 5);
    EXPECT_EQ(Mask(), Rows(5, std::vector<int>(5, 255)));
    ExpectConsistent();
    // The mask spans x -2 to 3 and y 5 to 10. Only x 0 to 2 and y 5 to 7 are on the canvas, so the
    // gate shows 3 x 3 of its 5 x 5 pixels.
    EXPECT_EQ(Gate(), Picture({"........", "........", "........", "........", "........", "###.....", "###.....",
                               "###....."}));
}

TEST_F(RegionShapes, FeatheredRectangleGrowsByTheFeatherAndKeepsBoundsOnTheMask)
{
    Bind(20, 20);
    ASSERT_TRUE(region.CreateRect(4, 6, 14, 11, 2.0, REGION_NEW));
    // The 10 x 5 rectangle gains 2 pixels on each side, giving 14 x 9 from (2, 4).
    EXPECT_EQ(region.GetOffset(), CPoint(2, 4));
    EXPECT_EQ(region.GetMask()->Width, 14);
    EXPECT_EQ(region.GetMask()->Height, 9);
    const Rows mask = Mask();
    // Column 2 is the rectangle's own first column, 2 pixels in from the mask's edge. The blur
    // lowers it below 255 but not to 0.
    EXPECT_GT(mask[4][7], mask[4][2]);  // the edge is blurred
    EXPECT_GT(mask[4][2], 0);
    EXPECT_LT(mask[4][2], 255);
    ExpectConsistent();

    // Half pixels: the mask grows by trunc(2r), the offset by trunc(r).
    ASSERT_TRUE(region.CreateRect(4, 6, 14, 11, 1.5, REGION_NEW));
    EXPECT_EQ(region.GetOffset(), CPoint(3, 5));
    // For 1.5 the size grows by 3 and the offset moves by 1, so one extra pixel is on the left and
    // top and two are on the right and bottom.
    EXPECT_EQ(region.GetBounds(), CRect(3, 5, 3 + 13, 5 + 8));
    ExpectConsistent();
}

TEST_F(RegionShapes, HardEllipseRows)
{
    Bind(10, 8);
    ASSERT_TRUE(region.CreateEllipse(1, 1, 9, 7, FALSE, 0.0, REGION_NEW));
    EXPECT_EQ(region.GetOffset(), CPoint(1, 1));
    // The rows agree with a test of pixel centres. The top row is 2.5 from the middle of a half
    // height of 3, which leaves a half width of 4 * sqrt(1 - 0.694) = 2.2: centres at 0.5 and 1.5
    // on either side, four pixels.
    EXPECT_EQ(Mask(), Picture({"..####..", ".######.", "########", "########", ".######.", "..####.."}));
    ExpectConsistent();
}

TEST_F(RegionShapes, AntiAliasedEllipseCoverage)
{
    ASSERT_TRUE(region.CreateEllipse(0, 0, 5, 5, TRUE, 0.0, REGION_NEW));
    // The values fit radius + 0.5 - distance, limited to 1 and scaled to 255. A corner is 2.828
    // from the centre, so 3 - 2.828 gives 43; its neighbour at 2.236 gives 194.
    const Rows expected = {{43, 194, 255, 194, 43},
                           {194, 255, 255, 255, 194},
                           {255, 255, 255, 255, 255},
                           {194, 255, 255, 255, 194},
                           {43, 194, 255, 194, 43}};
    EXPECT_EQ(Mask(), expected);
    ExpectConsistent();
}

struct ColorModeCase {
    int colorMode;
    bool twoValued;
};

class RegionColorMode : public RegionFixture, public testing::WithParamInterface<ColorModeCase> {};

TEST_P(RegionColorMode, IndexedDocumentsKeepSelectionsTwoValued)
{
    Bind(8, 8, GetParam().colorMode);
    const OwnedMask soft(Rows{{0, 1, 127, 128, 200, 255}});
    ASSERT_TRUE(region.SetFromMask(&soft.bitmap, 1, 1, REGION_NEW));
    // Two-valued modes cut at 128, so 127 becomes 0 and 128 becomes 255. The mask keeps its width
    // even though its first three pixels are now 0.
    const Rows expected = GetParam().twoValued ? Rows{{0, 0, 0, 255, 255, 255}} : Rows{{0, 1, 127, 128, 200, 255}};
    EXPECT_EQ(Mask(), expected);

    ASSERT_TRUE(region.CreateEllipse(0, 0, 5, 5, TRUE, 0.0, REGION_NEW));
    const int corner = Mask()[0][0], nextToIt = Mask()[0][1];
    if (GetParam().twoValued) {
        // The soft ellipse has 43 and 194 here, and the same cut at 128 turns them into 0 and 255.
        EXPECT_EQ(corner, 0);
        EXPECT_EQ(nextToIt, 255);
    } else {
        EXPECT_EQ(corner, 43);
        EXPECT_EQ(nextToIt, 194);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RegionColorMode,
                         testing::Values(ColorModeCase{0, false}, ColorModeCase{1, true}, ColorModeCase{2, false},
                                         ColorModeCase{3, true}, ColorModeCase{4, true}, ColorModeCase{5, true}),
                         [](const testing::TestParamInfo<ColorModeCase>& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores, so the number gets a prefix.
                             return "Mode" + std::to_string(info.param.colorMode);
                         });

TEST_F(RegionShapes, HardPolygonFillsItsBox)
{
    const POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    ASSERT_TRUE(region.CreatePolygon(square, 4, FALSE, 0.0, REGION_NEW));
    // Right and bottom vertices are exclusive, as for a rectangle: x 1 to 5 is four pixels.
    EXPECT_EQ(region.GetBounds(), CRect(1, 1, 5, 4));
    EXPECT_EQ(Mask(), Rows(3, std::vector<int>(4, 255)));
    ExpectConsistent();
}

TEST_F(RegionShapes, AntiAliasedTriangleCoversByArea)
{
    // Fixes the std::rand sequence so that coverage drawn from it would repeat. The comparison
    // below still allows a difference of 2.
    std::srand(7);
    const POINT triangle[] = {{0, 0}, {4, 0}, {0, 4}};
    ASSERT_TRUE(region.CreatePolygon(triangle, 3, TRUE, 0.0, REGION_NEW));
    const Rows mask = Mask();
    ASSERT_EQ(mask.size(), 4u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // The slanted side is x + y = 4. A pixel's far corner is at x + y + 2, so sums up to 2
            // are fully inside, a sum of 3 is cut in half and the rest are outside.
            const int expected = x + y <= 2 ? 255 : x + y == 3 ? 128 : 0;
            EXPECT_NEAR(mask[std::size_t(y)][std::size_t(x)], expected, 2) << x << "," << y;
        }

    // Hard edges keep the half-covered diagonal.
    ASSERT_TRUE(region.CreatePolygon(triangle, 3, FALSE, 0.0, REGION_NEW));
    EXPECT_EQ(Mask(), Picture({"####", "###.", "##..", "#..."}));
}

TEST_F(RegionShapes, SelfCrossingLassoUsesTheOddEvenRule)
{
    Bind(40, 40);
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    const POINT star[] = {{20, 1}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    ASSERT_TRUE(region.CreatePolygon(star, 5, FALSE, 0.0, REGION_NEW));
    // Each line crosses others, and the middle is enclosed twice. Odd-even leaves it out, where a
    // nonzero winding rule would fill it.
    EXPECT_FALSE(region.PtInRegion(20, 20));
    EXPECT_TRUE(region.PtInRegion(20, 8));   // top point
    EXPECT_TRUE(region.PtInRegion(8, 15));   // left point
    ExpectConsistent();
}

TEST_F(RegionShapes, LassoIsClippedToTheCanvas)
{
    const POINT across[] = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
    ASSERT_TRUE(region.CreatePolygon(across, 4, FALSE, 0.0, REGION_NEW));
    // A polygon loses what is off the canvas for good, while a rectangle keeps it in its mask.
    EXPECT_EQ(region.GetBounds(), CRect(0, 0, 4, 4));
    ExpectConsistent();

    const POINT outside[] = {{10, 10}, {14, 10}, {14, 14}};
    EXPECT_FALSE(region.CreatePolygon(outside, 3, FALSE, 0.0, REGION_NEW));
    EXPECT_FALSE(region.HasSelection());
}

// ---- combine modes -------------------------------------------------------------

struct CombineCase {
    const char* name;
    int mode;
    std::vector<std::string> expected;  // the canvas afterwards
};

class RegionCombine : public RegionFixture, public testing::WithParamInterface<CombineCase> {};

// The squares share the pixels from 2 to 4 both ways. That 2 x 2 patch is counted once by Add,
// removed by Subtract and is all that Intersect keeps.
TEST_P(RegionCombine, RectangleMeetsRectangle)
{
    ASSERT_TRUE(region.CreateRect(0, 0, 4, 4, 0.0, REGION_NEW));
    const bool expectSelection = GetParam().expected != std::vector<std::string>(8, "........");
    EXPECT_EQ(region.CreateRect(2, 2, 6, 6, 0.0, GetParam().mode), expectSelection);
    EXPECT_EQ(Gate(), Picture(GetParam().expected));
    ExpectConsistent();
}

TEST_P(RegionCombine, PolygonCombinesLikeTheRectangleItOutlines)
{
    ASSERT_TRUE(region.CreateRect(0, 0, 4, 4, 0.0, REGION_NEW));
    const POINT square[] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    region.CreatePolygon(square, 4, FALSE, 0.0, GetParam().mode);
    // The vertices are the rectangle's corners with exclusive right and bottom, so the same
    // expected picture serves both tests.
    EXPECT_EQ(Gate(), Picture(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Modes, RegionCombine,
                         testing::Values(CombineCase{"New", REGION_NEW,
                                                     {"........", "........", "..####..", "..####..", "..####..",
                                                      "..####..", "........", "........"}},
                                         CombineCase{"Add", REGION_ADD,
                                                     {"####....", "####....", "######..", "######..", "..####..",
                                                      "..####..", "........", "........"}},
                                         CombineCase{"Subtract", REGION_SUBTRACT,
                                                     {"####....", "####....", "##......", "##......", "........",
                                                      "........", "........", "........"}},
                                         CombineCase{"Intersect", REGION_INTERSECT,
                                                     {"........", "........", "..##....", "..##....", "........",
                                                      "........", "........", "........"}}),
                         [](const testing::TestParamInfo<CombineCase>& info) { return std::string(info.param.name); });

TEST_F(RegionShapes, CombiningWithNothingSelected)
{
    MessageBoxHook boxes;
    // Adding to nothing acts like a new selection. Subtract and Intersect have nothing to work on,
    // so they return FALSE, leave the gate open and show no message.
    EXPECT_TRUE(region.CreateRect(1, 1, 3, 3, 0.0, REGION_ADD));
    EXPECT_EQ(region.GetBounds(), CRect(1, 1, 3, 3));
    ExpectConsistent();
    for (const int mode : {REGION_SUBTRACT, REGION_INTERSECT}) {
        region.FreeMask();
        EXPECT_FALSE(region.CreateEllipse(0, 0, 4, 4, FALSE, 0.0, mode)) << mode;
        EXPECT_EQ(Gate(), Rows(8, std::vector<int>(8, 255)));
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(RegionShapes, AddingSoftMasksSaturates)
{
    const OwnedMask half(Rows{{100, 200}, {200, 100}});
    ASSERT_TRUE(region.SetFromMask(&half.bitmap, 1, 1, REGION_NEW));
    ASSERT_TRUE(region.SetFromMask(&half.bitmap, 2, 1, REGION_ADD));
    EXPECT_EQ(region.GetBounds(), CRect(1, 1, 4, 3));
    // The second mask sits one pixel to the right, so only the middle column overlaps. Its sums,
    // 200 + 100 and 100 + 200, stop at 255 instead of wrapping.
    EXPECT_EQ(Mask(), (Rows{{100, 255, 200}, {200, 255, 100}}));
    ExpectConsistent();
}

TEST_F(RegionShapes, SubtractingEverythingLeavesNothingQuietly)
{
    MessageBoxHook boxes;
    ASSERT_TRUE(region.CreateRect(2, 2, 4, 4, 0.0, REGION_NEW));
    EXPECT_FALSE(region.CreateRect(0, 0, 8, 8, 0.0, REGION_SUBTRACT));
    EXPECT_FALSE(region.HasSelection());
    EXPECT_EQ(region.GetBounds(), CRect());
    EXPECT_EQ(Gate(), Rows(8, std::vector<int>(8, 255)));
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(RegionShapes, SubtractTrimsToWhatIsLeft)
{
    ASSERT_TRUE(region.CreateRect(0, 0, 6, 2, 0.0, REGION_NEW));
    ASSERT_TRUE(region.CreateRect(0, 0, 4, 2, 0.0, REGION_SUBTRACT));
    // Columns 0 to 3 are now 0 and are cut off, which moves the left bound to 4.
    EXPECT_EQ(region.GetBounds(), CRect(4, 0, 6, 2));
    ExpectConsistent();
}

TEST_F(RegionShapes, IntersectingWithoutOverlapLeavesNothing)
{
    MessageBoxHook boxes;
    ASSERT_TRUE(region.CreateRect(0, 0, 2, 2, 0.0, REGION_NEW));
    EXPECT_FALSE(region.CreateRect(5, 5, 7, 7, 0.0, REGION_INTERSECT));
    EXPECT_EQ(boxes.Count(), 0u);

    // Through a mask the user is told.
    ASSERT_TRUE(region.CreateRect(0, 0, 2, 2, 0.0, REGION_NEW));
    const OwnedMask far(Rows{{255}});
    EXPECT_FALSE(region.SetFromMask(&far.bitmap, 6, 6, REGION_INTERSECT));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("挿入された選択領域はありません。\n選択をｷｬﾝｾﾙします。"));
    EXPECT_EQ(boxes.Last().type, UINT(MB_OK));
}

TEST_F(RegionShapes, IntersectingZeroesNeverBecomeASelection)
{
    ASSERT_TRUE(region.CreateRect(0, 0, 4, 4, 0.0, REGION_NEW));
    const OwnedMask zeros(Rows{{0, 0}, {0, 0}});
    MessageBoxHook boxes;
    // The masks do overlap here, but the product is all 0, and that counts as no selection.
    EXPECT_FALSE(region.SetFromMask(&zeros.bitmap, 1, 1, REGION_INTERSECT));
    EXPECT_FALSE(region.HasSelection());
}

TEST_F(RegionShapes, MasksThatCannotBePlacedLeaveTheSelection)
{
    ASSERT_TRUE(region.CreateRect(1, 1, 3, 3, 0.0, REGION_NEW));
    KitBitmapHandle colour{};
    KitAllocateBitmap(&colour, 2, 2, 24);
    // A 24-bit bitmap is not taken as a mask. The call changes nothing, even with REGION_NEW, and
    // returns TRUE for the selection that is still there.
    EXPECT_TRUE(region.SetFromMask(&colour, 0, 0, REGION_NEW));
    KitFreeBitmap(&colour);
    const OwnedMask dot(Rows{{255, 255}});
    // Two pixels placed at max - 1 would end at max + 1, beyond the range of int. The rectangle
    // below has the same problem with its width, 4 - min.
    EXPECT_TRUE(region.SetFromMask(&dot.bitmap, std::numeric_limits<int>::max() - 1, 0, REGION_ADD));
    EXPECT_TRUE(region.CreateRect(std::numeric_limits<int>::min(), 0, 4, 4, 0.0, REGION_ADD));
    EXPECT_EQ(region.GetBounds(), CRect(1, 1, 3, 3));
    ExpectConsistent();

    // An image that could not be decoded is an empty mask: it adds nothing and replaces with nothing.
    const KitBitmapHandle undecoded{};
    EXPECT_TRUE(region.SetFromMask(&undecoded, 0, 0, REGION_ADD));
    EXPECT_EQ(region.GetBounds(), CRect(1, 1, 3, 3));
    // In contrast to the 24-bit bitmap, an empty mask is accepted, so REGION_NEW replaces the
    // selection with nothing and the gate opens.
    EXPECT_FALSE(region.SetFromMask(&undecoded, 0, 0, REGION_NEW));
    EXPECT_EQ(Gate(), Rows(8, std::vector<int>(8, 255)));
}

struct EmptyShapeCase {
    const char* name;
    int mode;
};

class RegionEmptyShape : public RegionFixture, public testing::WithParamInterface<EmptyShapeCase> {};

// An empty shape clears the selection only with REGION_NEW. Even Intersect leaves the old one
// alone, unlike an intersection with a real shape that misses it.
TEST_P(RegionEmptyShape, ShapeWithoutAreaKeepsTheSelectionWhenCombining)
{
    const bool replaces = GetParam().mode == REGION_NEW;
    const auto shapes = {
        +[](CRegion& r, int mode) { return r.CreateEllipse(3, 1, 3, 6, TRUE, 0.0, mode); },
        +[](CRegion& r, int mode) { return r.CreateEllipse(1, 3, 6, 3, FALSE, 0.0, mode); },
        +[](CRegion& r, int mode) { return r.CreateRect(1, 1, 1, 5, 0.0, mode); },
        +[](CRegion& r, int mode) {
            // Three points on one line enclose no area, although their box is 4 pixels wide.
            const POINT line[] = {{1, 1}, {5, 1}, {3, 1}};
            return r.CreatePolygon(line, 3, TRUE, 0.0, mode);
        },
    };
    for (const auto& shape : shapes) {
        // Set again for every shape, because with REGION_NEW the previous one has just cleared it.
        ASSERT_TRUE(region.CreateRect(2, 2, 5, 5, 0.0, REGION_NEW));
        EXPECT_EQ(shape(region, GetParam().mode), !replaces);
        EXPECT_EQ(region.HasSelection(), !replaces);
        if (!replaces) {
            EXPECT_EQ(region.GetBounds(), CRect(2, 2, 5, 5));
            ExpectConsistent();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RegionEmptyShape,
                         testing::Values(EmptyShapeCase{"New", REGION_NEW}, EmptyShapeCase{"Add", REGION_ADD},
                                         EmptyShapeCase{"Subtract", REGION_SUBTRACT},
                                         EmptyShapeCase{"Intersect", REGION_INTERSECT}),
                         [](const testing::TestParamInfo<EmptyShapeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
