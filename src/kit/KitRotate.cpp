#include "kit/KitRotate.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitPixelAccess.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kFracBits = 16;
constexpr std::int64_t kOne = std::int64_t(1) << kFracBits;

struct Turn {
    double c = 1;
    double s = 0;
    bool quarter = false;  // a multiple of 90 degrees: sines and cosines exact
};

// The angle within 0..35999.
int NormalAngle(int angle)
{
    const int a = angle % 36000;
    return a < 0 ? a + 36000 : a;
}

int QuarterCount(int angle)
{
    return NormalAngle(angle) / 9000;
}

Turn TurnFor(int angle)
{
    const int a = NormalAngle(angle);
    if (a % 9000 == 0) {
        static constexpr double kCos[4] = {1, 0, -1, 0};
        static constexpr double kSin[4] = {0, 1, 0, -1};
        return {kCos[a / 9000], kSin[a / 9000], true};
    }
    const double theta = a * 0.00017453292519943296;
    return {std::cos(theta), std::sin(theta), false};
}

// The grown size; the small allowance keeps a size that is whole up to
// rounding from gaining a pixel.
int GrownExtent(double a, double b) { return int(std::ceil(a + b - 1e-6)); }

std::int64_t ToFixed(double v) { return std::int64_t(std::llround(v * double(kOne))); }

// Where destination pixel centres fall in the source, in fixed point: the
// source position of pixel u of row v is (x0 + u dx, y0 + u dy).
struct Mapping {
    std::int64_t dx, dy;
    double cxSrc, cySrc, cxDst, cyDst, c, s;
    void RowStart(int v, std::int64_t* x0, std::int64_t* y0) const
    {
        const double u = 0.5 - cxDst, w = v + 0.5 - cyDst;
        *x0 = ToFixed(cxSrc + u * c + w * s);
        *y0 = ToFixed(cySrc - u * s + w * c);
    }
};

template <int N>
void RotateNearest(const KitBitmapHandle& src, KitBitmapHandle& dst, const Mapping& m, const BYTE* fill)
{
    for (int v = 0; v < dst.Height; ++v) {
        std::int64_t x0, y0;
        m.RowStart(v, &x0, &y0);
        BYTE* out = dst.Row(v);
        for (int u = 0; u < dst.Width; ++u, out += N) {
            const std::int64_t sx = (x0 + u * m.dx) >> kFracBits, sy = (y0 + u * m.dy) >> kFracBits;
            const bool inside = sx >= 0 && sy >= 0 && sx < src.Width && sy < src.Height;
            const BYTE* p = inside ? src.Row(int(sy)) + sx * N : fill;
            for (int k = 0; k < N; ++k)
                out[k] = p[k];
        }
    }
}

template <int N>
const BYTE* PixelOrFill(const KitBitmapHandle& src, std::int64_t x, std::int64_t y, const BYTE* fill)
{
    return (x >= 0 && y >= 0 && x < src.Width && y < src.Height) ? src.Row(int(y)) + x * N : fill;
}

template <int N>
void Blend(const BYTE* a, const BYTE* b, const BYTE* c, const BYTE* d, int fx, int fy, BYTE* out)
{
    for (int k = 0; k < N; ++k) {
        const int top = a[k] * (256 - fx) + b[k] * fx;
        const int bottom = c[k] * (256 - fx) + d[k] * fx;
        out[k] = BYTE((top * (256 - fy) + bottom * fy + 32768) >> 16);
    }
}

// Bilinear with 8-bit weights; samples outside the source are the fill colour.
// The pixels of a row whose four samples all lie inside form one run (the
// source is convex), found from both ends, so the run needs no checks.
template <int N>
void RotateSmooth(const KitBitmapHandle& src, KitBitmapHandle& dst, const Mapping& m, const BYTE* fill)
{
    const std::int64_t half = kOne / 2;
    for (int v = 0; v < dst.Height; ++v) {
        std::int64_t x0, y0;
        m.RowStart(v, &x0, &y0);
        x0 -= half;
        y0 -= half;
        BYTE* row = dst.Row(v);
        const auto inside = [&](int u) {
            const std::int64_t ix = (x0 + u * m.dx) >> kFracBits, iy = (y0 + u * m.dy) >> kFracBits;
            return ix >= 0 && iy >= 0 && ix + 1 < src.Width && iy + 1 < src.Height;
        };
        const auto edge = [&](int u) {
            const std::int64_t px = x0 + u * m.dx, py = y0 + u * m.dy;
            const std::int64_t ix = px >> kFracBits, iy = py >> kFracBits;
            Blend<N>(PixelOrFill<N>(src, ix, iy, fill), PixelOrFill<N>(src, ix + 1, iy, fill),
                     PixelOrFill<N>(src, ix, iy + 1, fill), PixelOrFill<N>(src, ix + 1, iy + 1, fill),
                     int((px >> (kFracBits - 8)) & 255), int((py >> (kFracBits - 8)) & 255), row + u * N);
        };
        int first = 0, last = dst.Width;
        while (first < last && !inside(first))
            edge(first++);
        while (last > first && !inside(last - 1))
            edge(--last);
        const std::ptrdiff_t stride = src.BytesPerLine;
        for (int u = first; u < last; ++u) {
            const std::int64_t px = x0 + u * m.dx, py = y0 + u * m.dy;
            const BYTE* a = src.Bits() + (py >> kFracBits) * stride + (px >> kFracBits) * N;
            Blend<N>(a, a + N, a + stride, a + stride + N, int((px >> (kFracBits - 8)) & 255),
                     int((py >> (kFracBits - 8)) & 255), row + u * N);
        }
    }
}

// Quarter turns move whole pixels, so they are copied directly: dst(u, v)
// is src(v, H - 1 - u) for one quarter and src(W - 1 - v, u) for three, as
// the mapping gives them, in square blocks whose source rows stay cached:
// rows a multiple of 4 KiB apart share cache sets, so the blocks are
// small enough for the rows of one to fit a set.
// (A half turn is a flip and a mirror in place.)
template <int N>
void TurnQuarter(const KitBitmapHandle& src, KitBitmapHandle& dst, int quarters)
{
    constexpr int kBlock = 8;
    // Walking along a destination row walks up (one quarter) or down
    // (three) a source column.
    const std::ptrdiff_t step = quarters == 1 ? -std::ptrdiff_t(src.BytesPerLine) : src.BytesPerLine;
    for (int v0 = 0; v0 < dst.Height; v0 += kBlock)
        for (int u0 = 0; u0 < dst.Width; u0 += kBlock)
            for (int v = v0; v < std::min(v0 + kBlock, dst.Height); ++v) {
                const BYTE* in = quarters == 1 ? src.Row(src.Height - 1 - u0) + std::ptrdiff_t(v) * N
                                               : src.Row(u0) + std::ptrdiff_t(src.Width - 1 - v) * N;
                BYTE* out = dst.Row(v) + std::ptrdiff_t(u0) * N;
                for (int u = u0; u < std::min(u0 + kBlock, dst.Width); ++u, in += step, out += N)
                    std::memcpy(out, in, N);
            }
}

template <int N>
void Rotate(const KitBitmapHandle& src, KitBitmapHandle& dst, const Mapping& m, const BYTE* fill, bool smooth)
{
    if (smooth)
        RotateSmooth<N>(src, dst, m, fill);
    else
        RotateNearest<N>(src, dst, m, fill);
}

} // namespace

int KitRotateBitmap(KitBitmapHandle* bitmap, int angle, int flags, COLORREF fill)
{
    if (!kitpx::IsUsable(bitmap))
        return KIT_ERROR_BAD_BITMAP;
    const int bits = bitmap->BitsPerPixel;
    if (bits != 8 && bits != 24 && bits != 32)
        return KIT_ERROR_BAD_BITMAP;
    const Turn t = TurnFor(angle);
    if (t.c == 1)
        return 1;
    const int quarters = QuarterCount(angle);
    if (t.quarter && quarters == 2) {
        KitFlipBitmap(bitmap);
        KitMirrorBitmap(bitmap);
        return 1;
    }
    int w = bitmap->Width, h = bitmap->Height;
    if (flags & KIT_ROTATE_RESIZE) {
        w = GrownExtent(bitmap->Width * std::abs(t.c), bitmap->Height * std::abs(t.s));
        h = GrownExtent(bitmap->Width * std::abs(t.s), bitmap->Height * std::abs(t.c));
    }
    KitBitmapHandle turned;
    InitBitmapHandle(&turned);
    if (!KitAllocateBitmap(&turned, w, h, bits))
        return KIT_ERROR_NO_MEMORY;
    const Mapping m{ToFixed(t.c), ToFixed(-t.s), bitmap->Width / 2.0, bitmap->Height / 2.0, w / 2.0, h / 2.0,
                    t.c, t.s};
    const BYTE fillPixel[4] = {bits == 8 ? GetRValue(fill) : GetBValue(fill), GetGValue(fill), GetRValue(fill), 255};
    // Quarter turns land on pixel centres, so the nearest pixel is the exact one.
    const bool smooth = (flags & KIT_ROTATE_SMOOTH) && !t.quarter;
    if (t.quarter && w == bitmap->Height && h == bitmap->Width) {
        switch (bits) {
        case 8: TurnQuarter<1>(*bitmap, turned, quarters); break;
        case 24: TurnQuarter<3>(*bitmap, turned, quarters); break;
        default: TurnQuarter<4>(*bitmap, turned, quarters); break;
        }
        kitpx::ReplacePixels(bitmap, &turned);
        return 1;
    }
    switch (bits) {
    case 8: Rotate<1>(*bitmap, turned, m, fillPixel, smooth); break;
    case 24: Rotate<3>(*bitmap, turned, m, fillPixel, smooth); break;
    default: Rotate<4>(*bitmap, turned, m, fillPixel, smooth); break;
    }
    kitpx::ReplacePixels(bitmap, &turned);
    return 1;
}
