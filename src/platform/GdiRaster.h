#pragma once

#include <vector>

#include "platform/WinTypes.h"

// Pixel geometry of GDI's figures, independent of any surface. All
// coordinates are device pixels.
namespace merphoto::gdi {

// A run of pixels [x0, x1) on row y.
struct Span {
    int y;
    int x0;
    int x1;
};

inline long long FloorDiv(long long a, long long b)
{
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Steps of a one-pixel line from a towards b: max(|dx|, |dy|) pixels, b left
// out. The minor coordinate is the exact one rounded, ties to the smaller
// value, so a line covers the same pixels whichever way it is drawn (but
// for its ends).
inline int LineSteps(CPoint a, CPoint b) { return std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)); }
CPoint LinePixel(CPoint a, CPoint b, int step);

// Calls f(step, x, y) for the steps of the line a->b whose pixels lie in
// box, in order. Steps outside are skipped without being visited, so a
// huge line costs no more than its visible part.
template <class F>
void ForEachLinePixel(CPoint a, CPoint b, const CRect& box, F f);

// Half-open column range of the ellipse inscribed in box on row y; x0 >= x1
// when the row holds none of it. Rows are symmetric about the box centre
// and the figure touches all four sides of the box without leaving it.
Span EllipseRow(const CRect& box, int y);

// Pixels of the outline ring of the ellipse in box (ring width given) that
// lie in limit, ordered counter-clockwise from the rightmost point, each
// once.
std::vector<CPoint> EllipseOutline(const CRect& box, int width, const CRect& limit);

// Rows of a polygon's interior sampled at pixel centres with the given fill
// mode, limited to the rows and columns of limit.
std::vector<Span> PolygonSpans(const std::vector<CPoint>& points, int fillMode, const CRect& limit);

// ---- template implementation

std::pair<int, int> LineStepRange(CPoint a, CPoint b, const CRect& box);

template <class F>
void ForEachLinePixel(CPoint a, CPoint b, const CRect& box, F f)
{
    const auto [first, last] = LineStepRange(a, b, box);
    for (int i = first; i <= last; ++i) {
        const CPoint p = LinePixel(a, b, i);
        if (box.PtInRect(p))
            f(i, p.x, p.y);
    }
}

} // namespace merphoto::gdi

namespace merphoto::gdi {

// Rows covered by a wide pen stroked through the pixel centres of points
// (closed back to the first when asked), with round caps and joins, limited
// to limit.
std::vector<Span> StrokeSpans(const std::vector<CPoint>& points, bool closed, int width, const CRect& limit);

} // namespace merphoto::gdi
