// The ramp is worked out once per fill into a table, so every loop below is
// a position per pixel and a table look-up.

#include "kit/KitGradient.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Halves go towards plus infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
int RoundHalfUp(double v) { return int(std::floor(v + 0.5)); }

// The fraction must lie in 0 ... 1, which keeps the result between the two ends and so inside a
// byte. A blend reads the same both ways at the middle: 5 to 10 gives 5 + 3 = 8, and 10 to 5 gives
// 10 - 2 = 8.
BYTE Mix(int from, int to, double fraction) { return BYTE(from + RoundHalfUp((to - from) * fraction)); }

int Difference(const BYTE* a, const BYTE* b, int bytes)
{
    int most = 0;
    for (int c = 0; c < bytes; ++c)
        most = std::max(most, std::abs(int(a[c]) - int(b[c])));
    return most;
}

// The pixels of one row outside the bitmap are skipped, so callers may pass
// any rectangle.
struct Span {
    int left, right;
};

// The right end is exclusive. A span wholly outside the bitmap comes back with right below left,
// so loops over it run zero times, but a size taken from it must be held at 0.
Span Clip(int left, int right, int width) { return {std::max(left, 0), std::min(right, width)}; }

void Put(BYTE* pixel, const BYTE* entry, int bytes)
{
    pixel[0] = entry[0];
    if (bytes == 3) {
        pixel[1] = entry[1];
        pixel[2] = entry[2];
    }
}

} // namespace

BYTE OpacityCoverage(int opacity)
{
    const int clamped = std::clamp(opacity, 0, 100);
    // Adding 50 rounds to the nearest: 50 % gives 12800 / 100 = 128.
    return BYTE((clamped * 255 + 50) / 100);
}

int GradientRamp::Index(double position)
{
    const double clamped = std::clamp(position, 0.0, 100.0);
    return RoundHalfUp(clamped * (kSize - 1) / 100.0);
}

// BytesPerPixel() reads m_kind inside the initializer list, so m_kind must stay declared before
// m_table. The stops are used in the order given and are not sorted. Without stops the table stays
// zero.
GradientRamp::GradientRamp(std::span<const GradientStop> stops, RampKind kind, int maxSteps)
    : m_kind(kind), m_table(size_t(kSize) * size_t(BytesPerPixel()), 0)
{
    if (stops.empty())
        return;
    StopPixel(stops.front().value, m_first);
    BYTE last[3] = {};
    StopPixel(stops.back().value, last);
    FillRange(0, Index(stops.front().position), m_first);
    for (size_t i = 0; i + 1 < stops.size(); ++i)
        FillSegment(stops[i], stops[i + 1], maxSteps);
    // Written after the segments, so the entry at the last stop's position holds exactly its
    // pixel, even when the ramp is banded.
    FillRange(Index(stops.back().position), kSize - 1, last);
}

void GradientRamp::StopPixel(DWORD value, BYTE* pixel) const
{
    if (m_kind == RampKind::Opacity) {
        pixel[0] = OpacityCoverage(int(value));
        return;
    }
    pixel[0] = BYTE(value >> 16);  // COLORREF is 0x00BBGGRR, pixels are B, G, R
    pixel[1] = BYTE(value >> 8);
    pixel[2] = BYTE(value);
}

// Both ends are inclusive and neither is checked against the table; callers pass results of
// Index(), which stay within it.
void GradientRamp::FillRange(int first, int last, const BYTE* pixel)
{
    for (int i = first; i <= last; ++i)
        std::memcpy(m_table.data() + size_t(i) * size_t(BytesPerPixel()), pixel, size_t(BytesPerPixel()));
}

void GradientRamp::FillSegment(const GradientStop& from, const GradientStop& to, int maxSteps)
{
    const int bytes = BytesPerPixel();
    BYTE a[3] = {}, b[3] = {};
    StopPixel(from.value, a);
    StopPixel(to.value, b);
    const int first = Index(from.position), last = Index(to.position);
    // Two stops at one position make a hard edge: the later one takes the shared entry, and the
    // next segment starts from it. This also keeps the division by last - first below from being
    // by zero.
    if (last <= first) {
        FillRange(last, last, b);
        return;
    }
    // Banded: whole slices of the sweep in degrees, each in the colour of its
    // start, as a turn of pie slices would lay them.
    const double sweep = (to.position - from.position) * 3.6;
    double step = 0;
    if (maxSteps > 0) {
        const int difference = Difference(a, b, bytes);
        // A sweep of 180 degrees with a difference of 20 levels and maxSteps 64 gives 20 slices,
        // so a step of 9 degrees.
        const int slices = difference == 0 ? 1
                                           : std::min(std::max(int(std::ceil(sweep)), 1),
                                                      std::max(std::min(difference, maxSteps), 1));
        step = std::ceil(sweep) / slices;
        // No band is wider than a quarter turn: a full turn in 2 slices has a step of 180, halved
        // once to 90.
        while (step > 90)
            step /= 2;
    }
    const double whole = std::max(double(RoundHalfUp(sweep)), 1.0);
    for (int i = first; i <= last; ++i) {
        double fraction = double(i - first) / double(last - first);
        if (step > 0) {
            // With a sweep of 36 and a step of 9, fraction 0.6 is 21.6 degrees, which falls back
            // to 18 and becomes 0.5.
            const double degrees = std::floor(fraction * sweep / step) * step;
            fraction = std::min(double(RoundHalfUp(degrees)) / whole, 1.0);
        }
        BYTE* out = m_table.data() + size_t(i) * size_t(bytes);
        for (int c = 0; c < bytes; ++c)
            out[c] = Mix(a[c], b[c], fraction);
    }
}

void KitDrawLinearGradient(KitBitmapHandle* bitmap, const GradientRamp& ramp, POINT press, POINT release)
{
    const double dx = release.x - press.x, dy = release.y - press.y;
    const double length2 = dx * dx + dy * dy;
    if (!bitmap || !bitmap->Bits() || length2 == 0)
        return;
    const int bytes = ramp.BytesPerPixel();
    // The table index falls linearly along the drag: 100 % at press, 0 % at
    // release. The dot product stays whole, so equal projections give equal
    // pixels.
    const double scale = (GradientRamp::kSize - 1) / length2;
    for (int y = 0; y < bitmap->Height; ++y) {
        BYTE* pixel = bitmap->Row(y);
        const double rowDot = -press.x * dx + (y - press.y) * dy;
        for (int x = 0; x < bitmap->Width; ++x, pixel += bytes) {
            // The extra half turns the cast's truncation into rounding: press gives 4095.5, so
            // entry 4095, and release gives 0.5, so entry 0. Pixels beyond either end are caught
            // by the clamp.
            const double index = (GradientRamp::kSize - 0.5) - (rowDot + x * dx) * scale;
            const int i = std::clamp(int(index), 0, GradientRamp::kSize - 1);
            Put(pixel, ramp.Entry(i), bytes);
        }
    }
}

void KitDrawRadialGradient(KitBitmapHandle* bitmap, const GradientRamp& ramp, const RECT& square, bool rectangular)
{
    // The radius comes from the width alone and serves both axes, so the rectangle must really be
    // square.
    const double radius = (square.right - square.left) / 2.0;
    if (!bitmap || !bitmap->Bits() || radius <= 0)
        return;
    const double cx = (square.left + square.right) / 2.0, cy = (square.top + square.bottom) / 2.0;
    const int bytes = ramp.BytesPerPixel();
    // Here the square's right and bottom edges are inclusive: with left 0 and right 10 the radius
    // is 5, and pixel 10 lies at distance 1, position 0.
    const Span span = Clip(square.left, square.right + 1, bitmap->Width);
    for (int y = std::max(int(square.top), 0); y <= std::min(int(square.bottom), bitmap->Height - 1); ++y) {
        BYTE* row = bitmap->Row(y);
        const double ry = std::abs(y - cy) / radius;
        for (int x = span.left; x < span.right; ++x) {
            const double rx = std::abs(x - cx) / radius;
            const double d = rectangular ? std::max(rx, ry) : std::sqrt(rx * rx + ry * ry);
            if (d <= 1)
                Put(row + size_t(x) * size_t(bytes), ramp.At(100 * (1 - d)), bytes);
        }
    }
}

SIZE ConicWorkingSize(int width, int height)
{
    const long long pixels = (long long)width * height;
    if (pixels <= 1000000)
        return {width, height};
    // f is ten times the shrink per side: 2000 x 2000 gives 20, so 1000 x 1000. Its truncation can
    // leave slightly more than a million pixels: 1100 x 1000 gives 10 and keeps its size. The
    // product exceeds a million here, so f is at least 10.
    const int f = int(std::sqrt(double(pixels) * 1e-6) * 10);
    return {std::max(width * 10 / f, 1), std::max(height * 10 / f, 1)};
}

void KitDrawConicGradient(KitBitmapHandle* bitmap, const GradientRamp& ramp, const ConicGeometry& g)
{
    const int width = g.area.right - g.area.left, height = g.area.bottom - g.area.top;
    if (!bitmap || !bitmap->Bits() || width <= 0 || height <= 0)
        return;
    const int bytes = ramp.BytesPerPixel();
    const Span span = Clip(g.area.left, g.area.right, bitmap->Width);
    if (width < 3 && height < 3) {
        for (int y = std::max(int(g.area.top), 0); y < std::min(int(g.area.bottom), bitmap->Height); ++y)
            for (int x = span.left; x < span.right; ++x)
                Put(bitmap->Row(y) + size_t(x) * size_t(bytes), ramp.First(), bytes);
        return;
    }
    const SIZE work = ConicWorkingSize(width, height);
    const int cx = int(work.cx * g.centerX * 0.01 + 0.5), cy = int(work.cy * g.centerY * 0.01 + 0.5);
    const double toIndex = (GradientRamp::kSize - 1) / 360.0;
    std::vector<int> sourceX(size_t(std::max(span.right - span.left, 0)));
    // Columns are measured from the area's left, not from the clipped span, so an area partly off
    // the bitmap samples the same picture. For a width of 2000 worked at 1000, offset 501 reads
    // column 250.
    for (size_t i = 0; i < sourceX.size(); ++i)
        sourceX[i] = int((long long)(span.left + int(i) - g.area.left) * work.cx / width);
    // One row of the working size, then each bitmap row that stretches it.
    std::vector<int> indices(size_t(work.cx));
    int workedRow = -1;
    const BYTE* previous = nullptr;
    for (int y = std::max(int(g.area.top), 0); y < std::min(int(g.area.bottom), bitmap->Height); ++y) {
        BYTE* row = bitmap->Row(y) + size_t(span.left) * size_t(bytes);
        const int sy = int((long long)(y - g.area.top) * work.cy / height);
        // When stretched, neighbouring rows can share a working row; the pixels already painted in
        // the bitmap are then copied instead of worked out again.
        if (sy == workedRow && previous) {
            std::memcpy(row, previous, sourceX.size() * size_t(bytes));
            continue;
        }
        for (int sx = 0; sx < work.cx; ++sx) {
            // Rows grow downwards, so cy - sy makes the angle run counter-clockwise. At the centre
            // itself atan2(0, 0) gives 0.
            const double theta = std::atan2(double(cy - sy), double(sx - cx)) * 180 / std::numbers::pi;
            double turned = std::fmod(theta - g.angle, 360.0);
            // fmod keeps the sign of its first argument, so -90 must become 270. The result never
            // exceeds 360, which keeps the index at 4095 or below.
            if (turned < 0)
                turned += 360;
            indices[size_t(sx)] = int(turned * toIndex + 0.5);
        }
        for (size_t i = 0; i < sourceX.size(); ++i)
            Put(row + i * size_t(bytes), ramp.Entry(indices[size_t(sourceX[i])]), bytes);
        workedRow = sy;
        previous = row;
    }
}
