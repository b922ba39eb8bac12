#include "model/layers/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

TEST(RotatePoint, QuarterTurnIsExactAndHalfTurnTruncatesTowardZero)
{
    const struct {
        int x, y, cx, cy;
        double angle;
        LONG ex, ey;
    } cases[] = {
        {10, 0, 0, 0, pi / 2, 0, 10},
        {10, 0, 0, 0, pi, -9, 0},        // -10 + 0.5 truncates to -9
        {0, 10, 0, 0, pi / 2, -9, 0},
        {15, 7, 5, 7, pi / 2, 5, 17},    // about a centre away from the origin
        {3, 4, 3, 4, 1.234, 3, 4},       // the centre stays
        {7, -2, 1, 1, 0, 7, -1},          // no turn: -2 + 0.5 truncates to -1
    };
    for (const auto& c : cases) {
        POINT out{};
        RotatePoint(c.x, c.y, c.cx, c.cy, c.angle, &out);
        EXPECT_EQ(out.x, c.ex) << c.x << "," << c.y << " by " << c.angle;
        EXPECT_EQ(out.y, c.ey) << c.x << "," << c.y << " by " << c.angle;
    }
}

TEST(AngleAtVertex, SignFollowsTheSideOfTheThirdPoint)
{
    const struct {
        int x0, y0, x1, y1, x2, y2;
        double expected;
    } cases[] = {
        {1, 0, 0, 0, 0, 1, -3 * pi / 2},   // right angle, PointSide -1
        {0, 1, 0, 0, 1, 0, -pi / 2},       // the same angle from the other side
        {1, 0, 0, 0, -1, 0, -pi},          // straight on: collinear counts as -1
        {1, 0, 0, 0, 2, 0, -2 * pi},       // folded back: angle 0
        {0, 0, 0, 0, 5, 5, -3 * pi / 2},   // a zero-length side gives cosine 0
        {2, 0, 0, 0, 1, 1, pi / 4 - 2 * pi},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AngleAtVertex(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2), c.expected, 1e-12)
            << c.x0 << "," << c.y0 << " " << c.x2 << "," << c.y2;
}

TEST(PointSide, CollinearPointsAnswerMinusOne)
{
    EXPECT_EQ(PointSide(0, 0, 4, 4, 8, 8), -1);
    EXPECT_EQ(PointSide(0, 0, 4, 0, 2, 3), 1);
    EXPECT_EQ(PointSide(0, 0, 4, 0, 2, -3), -1);
    // Products in double: no overflow on far-apart canvas points.
    EXPECT_EQ(PointSide(-2000000000, 0, 2000000000, 1, 0, 2000000000), 1);
}

TEST(Distances, ExactOnRowsAndColumnsAndRoundedOtherwise)
{
    EXPECT_EQ(PointDistance({3, 4}, {3, 4}), 0.0);
    EXPECT_EQ(PointDistance({3, 4}, {3, -6}), 10.0);
    EXPECT_EQ(PointDistance({-7, 2}, {5, 2}), 12.0);
    EXPECT_DOUBLE_EQ(PointDistance({0, 0}, {1, 1}), std::sqrt(2.0));
    EXPECT_EQ(RoundedDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(RoundedDistance(0, 0, 1, 1), 1);   // 1.414
    EXPECT_EQ(RoundedDistance(0, 0, 2, 3), 4);   // 3.606
    EXPECT_EQ(RoundedDistance(5, 5, 5, 5), 0);
}

} // namespace
