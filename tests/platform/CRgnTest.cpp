/*
 * Checks region creation, combination, hit testing and bounding boxes against small shapes whose
 * results can be worked out by hand. Each test builds its own regions, so no state passes between
 * them. Return codes are checked as well as geometry, since they tell empty, single-rectangle and
 * more complex results apart from errors.
 */
#include <gtest/gtest.h>

#include "platform/CRgn.h"

namespace {

CRect Box(const CRgn& rgn)
{
    RECT r;
    rgn.GetRgnBox(&r);
    return CRect(r);
}

TEST(CRgnTest, PolygonKeepsRightAndBottomEdgesOutside)
{
    const POINT square[] = {{2, 3}, {12, 3}, {12, 8}, {2, 8}};
    CRgn rgn;
    // Right and bottom are exclusive: with edges at x=12 and y=8, (11, 7) is the last point
    // inside.
    ASSERT_TRUE(rgn.CreatePolygonRgn(square, 4, ALTERNATE));
    EXPECT_EQ(Box(rgn), CRect(2, 3, 12, 8));
    EXPECT_TRUE(rgn.PtInRegion(2, 3));
    EXPECT_TRUE(rgn.PtInRegion(11, 7));
    EXPECT_FALSE(rgn.PtInRegion(12, 7));
    EXPECT_FALSE(rgn.PtInRegion(11, 8));
    RECT box;
    EXPECT_EQ(rgn.GetRgnBox(&box), SIMPLEREGION);
}

TEST(CRgnTest, AlternateLeavesTheDoublyWoundCentreOut)
{
    // A pentagram: the centre is crossed twice, so alternate fill leaves it
    // out while winding fill takes it.
    const POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}};
    CRgn alternate, winding;
    ASSERT_TRUE(alternate.CreatePolygonRgn(star, 5, ALTERNATE));
    ASSERT_TRUE(winding.CreatePolygonRgn(star, 5, WINDING));
    EXPECT_FALSE(alternate.PtInRegion(50, 50));
    EXPECT_TRUE(winding.PtInRegion(50, 50));
    EXPECT_TRUE(alternate.PtInRegion(50, 10));
}

TEST(CRgnTest, IntersectionOfTurnedSquareWithRectangle)
{
    const POINT diamond[] = {{10, 0}, {20, 10}, {10, 20}, {0, 10}};
    CRgn poly, rect, both;
    ASSERT_TRUE(poly.CreatePolygonRgn(diamond, 4, ALTERNATE));
    ASSERT_TRUE(rect.CreateRectRgn(10, 0, 30, 30));
    EXPECT_EQ(both.CombineRgn(&poly, &rect, RGN_AND), COMPLEXREGION);
    const CRect box = Box(both);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 20);
    // The diamond's tips lie on slanted edges, so top and bottom may be one pixel off; left and
    // right must be exact.
    EXPECT_NEAR(box.top, 0, 1);
    EXPECT_NEAR(box.bottom, 20, 1);
    EXPECT_FALSE(both.PtInRegion(9, 10));
    EXPECT_TRUE(both.PtInRegion(12, 10));
}

TEST(CRgnTest, EmptyResultsAndErrors)
{
    CRgn a, b, out, never;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgn(20, 20, 30, 30));
    EXPECT_EQ(out.CombineRgn(&a, &b, RGN_AND), NULLREGION);
    // Nonzero start values show that an empty region overwrites the box with zeros.
    RECT box{1, 2, 3, 4};
    EXPECT_EQ(out.GetRgnBox(&box), NULLREGION);
    EXPECT_EQ(CRect(box), CRect(0, 0, 0, 0));
    EXPECT_EQ(out.CombineRgn(&a, &never, RGN_AND), RGN_ERROR);
    EXPECT_EQ(out.CombineRgn(&a, &b, 99), RGN_ERROR);
    EXPECT_EQ(out.CombineRgn(&a, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(out.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    // The box spans both squares and the gap between them.
    EXPECT_EQ(Box(out), CRect(0, 0, 30, 30));
    const POINT line[] = {{0, 0}, {5, 5}};
    // Two points enclose no area, so creation fails and the handle stays null.
    EXPECT_FALSE(never.CreatePolygonRgn(line, 2, ALTERNATE));
    EXPECT_EQ(never.GetSafeHandle(), nullptr);
    EXPECT_TRUE(a.DeleteObject());
    EXPECT_FALSE(a.PtInRegion(1, 1));
}

} // namespace
