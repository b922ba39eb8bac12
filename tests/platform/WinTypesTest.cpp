/*
 * Checks colour packing and rectangle arithmetic on plain values, with no window involved.
 * Rectangles are half-open, and normalising, offsetting and inflating change them in place. A
 * table of rectangle pairs feeds one parameterised test for intersection and union.
 */
#include "platform/WinTypes.h"

#include <gtest/gtest.h>

TEST(WinTypes, ColorrefKeepsRedInTheLowByte)
{
    const COLORREF c = RGB(0x12, 0x34, 0x56);
    // Red fills bits 0 to 7, green 8 to 15 and blue 16 to 23, so the hex digits read blue, green,
    // red.
    EXPECT_EQ(c, 0x563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
}

TEST(WinTypes, RightAndBottomAreExclusive)
{
    const CRect r(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_TRUE(r.PtInRect(CPoint(29, 39)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 39)));
    EXPECT_FALSE(r.PtInRect(CPoint(29, 40)));
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
}

TEST(WinTypes, NormalizeOffsetInflate)
{
    // Left 30 lies beyond right 10, so the rectangle counts as empty until normalising swaps both
    // pairs of edges.
    CRect r(30, 40, 10, 20);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(10, 20, 30, 40));
    r.OffsetRect(-5, 5);
    EXPECT_EQ(r, CRect(5, 25, 25, 45));
    // Every edge moves outward, so the width grows by twice the argument: 5-2=3 and 25+2=27 turn
    // 20 into 24.
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(3, 22, 27, 48));
}

struct RectCase {
    CRect a, b, intersection, unionRect;
    bool intersects;
};

class RectSetOps : public testing::TestWithParam<RectCase> {};

TEST_P(RectSetOps, IntersectAndUnion)
{
    const RectCase& c = GetParam();
    CRect i;
    EXPECT_EQ(bool(i.IntersectRect(c.a, c.b)), c.intersects);
    EXPECT_EQ(i, c.intersection);
    CRect u;
    u.UnionRect(c.a, c.b);
    EXPECT_EQ(u, c.unionRect);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectSetOps, testing::Values(
    RectCase{{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, true},
    // Touching edges share no pixel.
    RectCase{{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}, false},
    // An empty operand leaves the union alone.
    RectCase{{0, 0, 10, 10}, {50, 50, 50, 60}, {0, 0, 0, 0}, {0, 0, 10, 10}, false},
    RectCase{{2, 2, 4, 4}, {0, 0, 10, 10}, {2, 2, 4, 4}, {0, 0, 10, 10}, true}),
    [](const testing::TestParamInfo<RectCase>& info) { return std::to_string(info.index); });
