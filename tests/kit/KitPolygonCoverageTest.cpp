/*
 * Rasterises small polygons into 8-bit masks and checks the coverage byte of single pixels, where
 * 255 is fully inside and 0 outside. The shapes are chosen so that the right answer follows from
 * plain geometry: whole pixels, pixels cut in half, and an area enclosed twice.
 */
#include "kit/KitPolygonCoverage.h"

#include "KitTestBitmaps.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

using kittest::Bitmap;

BYTE CoverageAt(const KitBitmapHandle& mask, int x, int y) { return mask.Row(y)[x]; }

TEST(KitPolygonCoverage, CoversWholePixelsInsideAnEdgeAlignedPolygonRelativeToTheOrigin)
{
    // Open and explicitly closed outlines are the same polygon.
    const POINT open[] = {{12, 21}, {16, 21}, {16, 24}, {12, 24}};
    const POINT closed[] = {{12, 21}, {16, 21}, {16, 24}, {12, 24}, {12, 21}};
    // The pair constructor turns both arrays into pointers, which gives the two entries one type
    // despite their different lengths.
    for (const auto& [points, count] : {std::pair{open, 4}, std::pair{closed, 5}}) {
        Bitmap mask(8, 6, 8);
        // The origin is subtracted from the points: (12, 21) lands on (2, 1) and (16, 24) on (6,
        // 4), so x 2 to 5 and y 1 to 3 are covered.
        KitPolygonCoverage(points, count, POINT{10, 20}, mask.get());
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(CoverageAt(mask.h, x, y), x >= 2 && x < 6 && y >= 1 && y < 4 ? 255 : 0)
                    << x << "," << y << " of " << count << " points";
    }
}

TEST(KitPolygonCoverage, GivesAPixelHalfCoveredByAnEdgeHalfCoverage)
{
    const POINT triangle[] = {{0, 0}, {4, 0}, {0, 4}};
    Bitmap mask(4, 4, 8);
    KitPolygonCoverage(triangle, 3, POINT{0, 0}, mask.get());
    EXPECT_EQ(CoverageAt(mask.h, 0, 0), 255);
    EXPECT_EQ(CoverageAt(mask.h, 3, 3), 0);
    for (int x = 0; x < 4; ++x) {
        // The slanted edge x + y = 4 cuts these pixels from corner to corner, and half of 255 is
        // 127.5.
        EXPECT_NEAR(CoverageAt(mask.h, x, 3 - x), 128, 1) << x;
    }
}

TEST(KitPolygonCoverage, LeavesAreasWoundTwiceUncoveredByTheOddEvenRule)
{
    // The outer square and, through a slit walked both ways, an inner one in
    // the same direction.
    const POINT ring[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
    Bitmap mask(6, 6, 8);
    // The last point (2, 2) joins back to (0, 0) along the slit, which therefore encloses no area.
    // Counting turns alone would fill the inner square, wound twice the same way.
    KitPolygonCoverage(ring, int(std::size(ring)), POINT{0, 0}, mask.get());
    EXPECT_EQ(CoverageAt(mask.h, 2, 3), 0);
    EXPECT_EQ(CoverageAt(mask.h, 3, 3), 0);
    EXPECT_EQ(CoverageAt(mask.h, 1, 4), 255);
    EXPECT_EQ(CoverageAt(mask.h, 5, 5), 255);
}

} // namespace
