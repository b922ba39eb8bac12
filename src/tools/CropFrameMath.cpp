/*
 * Moves, turns and reorders the eight handles of a crop frame that may stand at an angle. Corners
 * are the primary data: a resize or a turn changes them, SortCorners puts them back in their
 * places, and Midpoints then derives the odd handles. Turned frames are resized by turning points
 * back by the angle, working along the axes, and turning the result forward again. Coordinates are
 * whole pixels, so each turn may round.
 */
#include "tools/CropFrameMath.h"

#include <algorithm>
#include <cmath>

#include "model/layers/CLayer.h"
#include "model/layers/Geometry.h"

namespace cropframe {

namespace {

constexpr double kPi = 3.14159265358979323846;

POINT Mid(POINT a, POINT b)
{
    return POINT{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

POINT Turn(POINT p, POINT about, double angle)
{
    POINT out;
    RotatePoint(p.x, p.y, about.x, about.y, angle, &out);
    return out;
}

// The corner handle moves by d, its opposite stays; in the unturned frame
// about their midpoint the two others take one's x and the other's y.
void ResizeByCorner(Handles& h, int c, SIZE d, double angle)
{
    // Handles count clockwise, so two steps on is the next corner and four steps is the opposite
    // one.
    const int o = (c + 4) % 8, next = (c + 2) % 8, prev = (c + 6) % 8;
    const POINT moved{h[size_t(c)].x + d.cx, h[size_t(c)].y + d.cy};
    // The same pivot serves for turning back and forward, so the choice cancels out apart from
    // rounding.
    const POINT m = Mid(moved, h[size_t(o)]);
    const POINT p = Turn(moved, m, -angle), q = Turn(h[size_t(o)], m, -angle);
    // Corners 0 and 4 are followed clockwise by a corner on their own row.
    const bool rowFirst = c % 4 == 0;
    // For corner 0 with p (10,20) and q (110,80), the next corner is (110,20) and the previous one
    // (10,80).
    const POINT n = rowFirst ? POINT{q.x, p.y} : POINT{p.x, q.y};
    const POINT r = rowFirst ? POINT{p.x, q.y} : POINT{q.x, p.y};
    h[size_t(c)] = moved;
    h[size_t(next)] = Turn(n, m, angle);
    h[size_t(prev)] = Turn(r, m, angle);
}

// The edge's middle moves by d; the edge's corners line up with the
// opposite corners in the unturned frame.
void ResizeByEdge(Handles& h, int e, SIZE d, double angle)
{
    const POINT moved{h[size_t(e)].x + d.cx, h[size_t(e)].y + d.cy};
    // Reads the middle handles e and e + 4, so Midpoints must have run since the corners last
    // changed.
    const POINT m = Mid(moved, h[size_t((e + 4) % 8)]);
    const POINT q = Turn(moved, m, -angle);
    // e - 1 lies across from e + 5, e + 1 across from e + 3.
    const std::array<std::pair<int, int>, 2> pairs{{{(e + 7) % 8, (e + 5) % 8}, {(e + 1) % 8, (e + 3) % 8}}};
    const POINT a = Turn(h[size_t(pairs[0].second)], m, -angle), b = Turn(h[size_t(pairs[1].second)], m, -angle);
    // The two fixed corners differ in x when the edge runs across. Turning can shift them a pixel,
    // so a difference below 2 counts as a vertical edge.
    const bool horizontalEdge = std::abs(a.x - b.x) >= 2;
    for (const auto& [corner, across] : pairs) {
        const POINT o = Turn(h[size_t(across)], m, -angle);
        const POINT n = horizontalEdge ? POINT{o.x, q.y} : POINT{q.x, o.y};
        h[size_t(corner)] = Turn(n, m, angle);
    }
}

void ResizeUpright(Handles& h, int handle, SIZE d)
{
    // Hits run from 1 at the top left clockwise to 8 at the left middle. Handle 0 is hit 1 and
    // moves the left and top sides; handle 7 is hit 8 and moves the left side alone. This relies
    // on sorted corners.
    const int hit = handle + 1;
    auto owns = [hit](std::initializer_list<int> hits) { return std::find(hits.begin(), hits.end(), hit) != hits.end(); };
    if (owns({1, 7, 8}))
        h[0].x += d.cx, h[6].x += d.cx;
    if (owns({3, 4, 5}))
        h[2].x += d.cx, h[4].x += d.cx;
    if (owns({1, 2, 3}))
        h[0].y += d.cy, h[2].y += d.cy;
    if (owns({5, 6, 7}))
        h[4].y += d.cy, h[6].y += d.cy;
}

} // namespace

Handles Build(const RECT& r)
{
    const LONG hw = (r.right - r.left) / 2, hh = (r.bottom - r.top) / 2;
    return Handles{{{r.left, r.top},
                    {r.left + hw, r.top},
                    {r.right, r.top},
                    {r.right, r.top + hh},
                    {r.right, r.bottom},
                    {r.left + hw, r.bottom},
                    {r.left, r.bottom},
                    {r.left, r.top + hh}}};
}

POINT Centre(const Handles& h)
{
    return Mid(h[0], h[4]);
}

bool IsUpright(double angle)
{
    return CropFrame::WholeDegrees(angle) % 90 == 0;
}

double NormaliseAngle(double angle)
{
    // Adds whole turns: -1.5 pi becomes 0.5 pi.
    while (angle < -kPi)
        angle += 2 * kPi;
    return angle;
}

void Shift(Handles& h, SIZE d)
{
    for (POINT& p : h)
        p.x += d.cx, p.y += d.cy;
}

void RotateCorners(Handles& h, POINT pivot, double delta)
{
    // The odd handles keep their old places until Midpoints runs.
    for (size_t i = 0; i < 8; i += 2)
        h[i] = Turn(h[i], pivot, delta);
}

void SortCorners(Handles& h, double angle)
{
    // A copy, since the places in h are overwritten while the corners are still being read.
    const std::array<POINT, 4> c{h[0], h[2], h[4], h[6]};
    LONG minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const POINT& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (IsUpright(angle)) {
        h[0] = {minX, minY}, h[2] = {maxX, minY}, h[4] = {maxX, maxY}, h[6] = {minX, maxY};
        return;
    }
    std::array<bool, 8> taken{};
    std::array<int, 4> place{-1, -1, -1, -1};
    for (size_t i = 0; i < 4; ++i) {
        const POINT& p = c[i];
        // The tests run in order, so a corner with both the least x and the least y asks for place
        // 0, not 2.
        const int wanted = p.x == minX ? 0 : p.x == maxX ? 4 : p.y == maxY ? 6 : p.y == minY ? 2 : -1;
        if (wanted >= 0 && !taken[size_t(wanted)]) {
            place[i] = wanted;
            taken[size_t(wanted)] = true;
        }
    }
    // Runs after all first choices are settled, so a displaced corner cannot take a place another
    // one asked for. Four corners share four places, so each ends with a valid index.
    for (size_t i = 0; i < 4; ++i) {
        for (int free = 0; place[i] < 0 && free < 8; free += 2) {
            if (!taken[size_t(free)]) {
                place[i] = free;
                taken[size_t(free)] = true;
            }
        }
        h[size_t(place[i])] = c[i];
    }
}

void Midpoints(Handles& h)
{
    // Handle 7 wraps round to corner 0.
    for (size_t i = 1; i < 8; i += 2)
        h[i] = Mid(h[i - 1], h[(i + 1) % 8]);
}

void ResizeCorners(Handles& h, int handle, SIZE d, double angle)
{
    if (IsUpright(angle))
        ResizeUpright(h, handle, d);
    else if (handle % 2 == 0)
        ResizeByCorner(h, handle, d, angle);
    else
        ResizeByEdge(h, handle, d, angle);
}

SIZE KeepProportions(const Handles& h, int handle, SIZE d)
{
    const double top = PointDistance(h[0], h[2]), side = PointDistance(h[0], h[6]);
    if (handle % 2 != 0 || top == 0 || side == 0)
        return d;
    const double ratio = top / side;
    // In a 200 by 100 frame the ratio is 2, so dx 30 gives dy 15 at corners 0 and 4 and -15 at 2
    // and 6. The pointer's own dy is dropped.
    const LONG dy = LONG(std::trunc(d.cx / ratio));
    return SIZE{d.cx, handle == 0 || handle == 4 ? dy : -dy};
}

} // namespace cropframe
