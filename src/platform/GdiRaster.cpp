/*
 * Works out which pixels lines, ellipses, polygons and wide strokes cover, as points or as
 * half-open row spans, and leaves the drawing to the caller. LinePixel computes a step directly,
 * which lets LineStepRange bisect for the steps inside a box. EllipseOutline takes the rows of an
 * inner ellipse away from those of the outer one, both from EllipseRow. PolygonSpans calculates
 * edge crossings, while StrokeSpans has QPainter paint a mask and reads the runs back.
 */
#include "platform/GdiRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/Gdi.h"

namespace merphoto::gdi {

namespace {

// p / q rounded to the nearest integer, halves going down (q > 0).
long long RoundHalfDown(long long p, long long q) { return FloorDiv(2 * p + q - 1, 2 * q); }

} // namespace

// The longer axis moves one pixel per step and the other is rounded from the exact slope, with
// halves going to the smaller coordinate whatever the direction. From (0,0) to (4,2), steps 0 to 3
// give y = 0, 0, 1, 1: step 1 is at 0.5 and goes to 0, step 3 is at 1.5 and goes to 1.
CPoint LinePixel(CPoint a, CPoint b, int step)
{
    const long long dx = (long long)b.x - a.x, dy = (long long)b.y - a.y;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0)
        return a;
    if (std::llabs(dx) >= std::llabs(dy)) {
        const int sx = dx > 0 ? 1 : -1;
        return {a.x + sx * step, int(a.y + RoundHalfDown(step * dy, n))};
    }
    const int sy = dy > 0 ? 1 : -1;
    return {int(a.x + RoundHalfDown(step * dx, n)), a.y + sy * step};
}

// Returns the first and last step inside the box, both inclusive; {0, -1} means none, so a loop
// from first to last runs zero times. Only steps 0 to n - 1 are considered.
std::pair<int, int> LineStepRange(CPoint a, CPoint b, const CRect& box)
{
    const int n = LineSteps(a, b);
    if (n == 0 || box.IsRectEmpty())
        return {0, -1};
    // Each coordinate moves monotonically with the step, so the steps with
    // that coordinate inside the box form one range; bisection finds it.
    auto firstStep = [](int lo, int hi, auto pred) {  // first i in [lo, hi] with pred, else hi + 1
        while (lo <= hi) {
            const int m = lo + (hi - lo) / 2;
            if (pred(m))
                hi = m - 1;
            else
                lo = m + 1;
        }
        return lo;
    };
    int first = 0, last = n - 1;
    for (const bool xAxis : {true, false}) {
        const int from = xAxis ? a.x : a.y, to = xAxis ? b.x : b.y;
        const int low = xAxis ? box.left : box.top, high = (xAxis ? box.right : box.bottom) - 1;
        auto coord = [&](int i) {
            const CPoint p = LinePixel(a, b, i);
            return xAxis ? p.x : p.y;
        };
        // Along the line both predicates go from false to true at most once, as firstStep
        // requires; for a falling coordinate the box edges swap roles.
        auto reached = [&](int i) { return to >= from ? coord(i) >= low : coord(i) <= high; };
        auto passed = [&](int i) { return to >= from ? coord(i) > high : coord(i) < low; };
        first = firstStep(first, last, reached);
        // If no step passes the far edge, firstStep gives last + 1 and last stays as it was. The
        // second axis then searches only the range left by the first.
        last = firstStep(first, last, passed) - 1;
        if (first > last)
            return {0, -1};
    }
    return {first, last};
}

Span EllipseRow(const CRect& box, int y)
{
    if (box.IsRectEmpty() || y < box.top || y >= box.bottom)
        return {y, 0, 0};
    // Centre line through the pixel centres of the outermost rows and
    // columns; a pixel belongs when that curve crosses its row or column
    // within half a pixel, which keeps flat and narrow figures connected.
    const double a = (box.Width() - 1) / 2.0, b = (box.Height() - 1) / 2.0;
    const double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    const double dy = std::abs(y - cy);
    const double rowHalf = (b > 0 ? a * std::sqrt(std::max(0.0, 1 - (dy / b) * (dy / b))) : a) + 0.5;
    const double colReach = dy - 0.5;
    // A positive colReach implies b > 0.5, so this division cannot be by zero. In a 5 by 5 box at
    // the origin, row 0 has rowHalf 0.5 but colHalf about 1.32, which gives x0 = 1 and x1 = 4.
    const double colHalf = colReach <= 0 ? a : a * std::sqrt(std::max(0.0, 1 - (colReach / b) * (colReach / b)));
    // The tiny addition keeps a pixel that lies exactly on the limit from being lost to
    // floating-point rounding.
    const double half = std::max(rowHalf, colHalf) + 1e-9;
    int x0 = int(std::ceil(cx - half));
    x0 = std::max(x0, box.left);
    // Mirror the left end so the row is exactly symmetric.
    const int x1 = box.left + box.right - x0;
    return {y, x0, x1};
}

// Lists the border pixels counter-clockwise, starting from the right of the centre.
std::vector<CPoint> EllipseOutline(const CRect& box, int width, const CRect& limit)
{
    CRect inner = box;
    inner.DeflateRect(width, width);
    std::vector<CPoint> ring;
    for (int y = std::max(box.top, limit.top); y < std::min(box.bottom, limit.bottom); ++y) {
        const Span outer = EllipseRow(box, y);
        const Span in = EllipseRow(inner, y);
        for (int x = std::max(outer.x0, limit.left); x < std::min(outer.x1, limit.right); ++x) {
            // Where the inner ellipse has no row, its span is {y, 0, 0} and this test holds for
            // every x, so the border rows, or a figure too small for a hole, come out solid.
            if (x < in.x0 || x >= in.x1)
                ring.push_back({x, y});
        }
    }
    // Doubled offsets from the centre keep the angles exact for half-pixel
    // centres; y grows downwards, so -dy turns counter-clockwise on screen.
    const int c2x = box.left + box.right - 1, c2y = box.top + box.bottom - 1;
    auto angle = [&](const CPoint& p) {
        const double t = std::atan2(-double(2 * p.y - c2y), double(2 * p.x - c2x));
        return t < 0 ? t + 2 * M_PI : t;
    };
    std::vector<std::pair<double, CPoint>> keyed;
    keyed.reserve(ring.size());
    for (const CPoint& p : ring)
        keyed.push_back({angle(p), p});
    // Pixels at equal angles, as in a thick border, keep their top-down, left-to-right scan order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        ring[i] = keyed[i].second;
    return ring;
}

// A fillMode other than WINDING fills by the even-odd rule. Spans of one row may touch but never
// overlap, since neighbours share a rounded crossing, so a mix such as XOR hits each pixel once.
std::vector<Span> PolygonSpans(const std::vector<CPoint>& points, int fillMode, const CRect& limit)
{
    std::vector<Span> spans;
    const size_t n = points.size();
    if (n < 3 || limit.IsRectEmpty())
        return spans;
    int top = points[0].y, bottom = points[0].y;
    for (const CPoint& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    top = std::max(top, limit.top);
    bottom = std::min(bottom, limit.bottom);
    std::vector<std::pair<double, int>> crossings;  // x, winding direction
    for (int y = top; y < bottom; ++y) {
        // Vertices have integer coordinates, so a scan line at y + 0.5 never meets one and needs
        // no rule for shared corners. Horizontal edges can be skipped for the same reason.
        const double yc = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            const CPoint& p = points[i];
            const CPoint& q = points[(i + 1) % n];
            if (p.y == q.y || yc < std::min(p.y, q.y) || yc >= std::max(p.y, q.y))
                continue;
            const double x = p.x + (yc - p.y) * double(q.x - p.x) / double(q.y - p.y);
            crossings.push_back({x, q.y > p.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            const bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
            if (!inside)
                continue;
            // Pixels whose centre lies in [xa, xb).
            const int x0 = std::max(int(std::ceil(crossings[i].first - 0.5)), limit.left);
            const int x1 = std::min(int(std::ceil(crossings[i + 1].first - 0.5)), limit.right);
            if (x0 < x1)
                spans.push_back({y, x0, x1});
        }
    }
    return spans;
}

} // namespace merphoto::gdi

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace merphoto::gdi {

// Painting the whole path into one mask first means that pixels where segments overlap or cross
// appear in just one span.
std::vector<Span> StrokeSpans(const std::vector<CPoint>& points, bool closed, int width, const CRect& limit)
{
    std::vector<Span> spans;
    if (points.empty() || limit.IsRectEmpty())
        return spans;
    QPainterPath path(QPointF(points[0].x + 0.5, points[0].y + 0.5));
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x + 0.5, points[i].y + 0.5);
    if (closed)
        path.closeSubpath();
    // The pen reaches half its width beyond the path, so a margin of the full width holds it.
    // Cropping to limit keeps the mask no larger than the area asked for.
    const QRect area = path.boundingRect().adjusted(-width, -width, width, width).toAlignedRect()
                       & QRect(limit.left, limit.top, limit.Width(), limit.Height());
    if (area.isEmpty())
        return spans;
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        // Without antialiasing a pixel is either painted or left transparent, so the alpha test
        // below needs no threshold.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-area.x(), -area.y());
        p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        if (points.size() == 1) {
            // A lone point still leaves a dot the size of the pen.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(points[0].x + 0.5, points[0].y + 0.5), width / 2.0, width / 2.0);
        } else {
            p.drawPath(path);
        }
    }
    for (int y = 0; y < mask.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < mask.width();) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < mask.width() && qAlpha(row[x]) != 0)
                ++x;
            spans.push_back({area.y() + y, area.x() + start, area.x() + x});
        }
    }
    return spans;
}

} // namespace merphoto::gdi
