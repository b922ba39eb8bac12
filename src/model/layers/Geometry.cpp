/*
 * Distances, sides, angles and rotation for whole-pixel points, worked in double so that
 * differences of large coordinates do not overflow.
 */
#include "model/layers/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double PointDistance(POINT a, POINT b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

int PointSide(int x0, int y0, int x1, int y1, int x2, int y2)
{
    // Compares slopes by cross-multiplying, so vertical lines need no special case. For (0,0),
    // (10,0) and (0,5) it tests 0 < 50 and gives 1.
    return (double(y1) - y0) * (double(x2) - x0) < (double(y2) - y0) * (double(x1) - x0) ? 1 : -1;
}

double AngleAtVertex(int x0, int y0, int x1, int y1, int x2, int y2)
{
    constexpr double pi = std::numbers::pi;
    const double a = PointDistance({x0, y0}, {x1, y1});
    const double b = PointDistance({x1, y1}, {x2, y2});
    const double c = PointDistance({x2, y2}, {x0, y0});
    // Law of cosines. A side of length zero has no direction; cosine 0 makes its angle a right
    // angle.
    const double cosine = (a == 0 || b == 0) ? 0.0 : (a * a + b * b - c * c) / (a * b + a * b);
    const long t = long(cosine * 1e6);
    // Whole-number cosines are answered exactly; rounding can push others a
    // hair past 1, which acos would not take.
    const double angle = t == -1000000 ? pi : t == 1000000 ? 0.0 : t == 0 ? pi / 2 : std::acos(std::clamp(cosine, -1.0, 1.0));
    const int s = PointSide(x0, y0, x1, y1, x2, y2);
    // For a right angle this gives -pi/2 when s is 1 and -3 pi/2 when s is -1.
    return -(pi - (pi - angle) * s);
}

void RotatePoint(int x, int y, int cx, int cy, double angle, POINT* out)
{
    double s = std::sin(angle), c = std::cos(angle);
    // The library cosine of this double is tiny but not zero; exact values keep quarter turns on
    // whole pixels.
    if (angle == std::numbers::pi / 2) {
        s = 1;
        c = 0;
    }
    const double dx = double(x) - cx, dy = double(y) - cy;
    out->x = LONG(((dx * c + cx) - dy * s) + 0.5);
    out->y = LONG(((dy * c + dx * s) + cy) + 0.5);
}

int RoundedDistance(int x1, int y1, int x2, int y2)
{
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    return int(std::sqrt(dx * dx + dy * dy) + 0.5);
}
