// The fixed-point resize and rotation against plain double-precision
// versions of the same sampling rules, over random pixels: any window,
// padding or border slip shows as a difference above rounding.

#include "KitTestBitmaps.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitResize.h"
#include "kit/KitRotate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using kittest::At;
using kittest::Bitmap;

namespace {

// A linear congruential generator, stepped once per channel. The top byte is used because the low
// bits of such a sequence modulo 2^32 repeat after short periods. The seed is a copy, so equal
// seeds paint equal bitmaps of one size.
void Randomise(KitBitmapHandle& b, std::uint32_t seed)
{
    kittest::Paint(b, [&seed](int, int, int) {
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 24);
    });
}

// Weights of output o along an axis: bilinear between centres when growing
// (borders repeated), covered shares when shrinking.
std::vector<double> AxisWeights(int o, int in, int out)
{
    std::vector<double> w(std::size_t(in), 0.0);
    if (out >= in) {
        const double c = (o + 0.5) * in / out - 0.5;
        const int i0 = int(std::floor(c));
        const double f = c - i0;
        // Both neighbours can clamp to the same pixel, so weights are added, not assigned. Output
        // 0 of 3 grown to 8 has c = -0.3125, i0 = -1 and f = 0.6875, and pixel 0 gets 0.3125 +
        // 0.6875 = 1.
        w[std::size_t(std::clamp(i0, 0, in - 1))] += 1 - f;
        w[std::size_t(std::clamp(i0 + 1, 0, in - 1))] += f;
        return w;
    }
    // The output covers the span a to b in input pixels. For o = 1 of 7 shrunk to 3 that is 2.33
    // to 4.67, so pixels 2, 3 and 4 weigh 0.29, 0.43 and 0.29.
    const double a = double(o) * in / out, b = double(o + 1) * in / out;
    for (int i = 0; i < in; ++i)
        w[std::size_t(i)] = std::max(0.0, std::min(b, i + 1.0) - std::max(a, double(i))) / (b - a);
    return w;
}

TEST(KitSamplingReference, SmoothResizeMatchesTheAreaAndBilinearRules)
{
    struct Case {
        int w, h, nw, nh;
    };
    // Shrinking both ways, growing both ways and a mix of the two, with a single source column and
    // a single output row among them.
    for (const Case c : {Case{13, 7, 5, 3}, Case{5, 3, 13, 8}, Case{9, 9, 4, 17}, Case{1, 6, 7, 1}, Case{31, 2, 30, 3}}) {
        Bitmap src(c.w, c.h, 24), work;
        Randomise(src.h, std::uint32_t(c.w * 100 + c.h));
        ASSERT_EQ(KitCopyBitmap(work.get(), src.get()), 1);
        ASSERT_EQ(KitResizeBitmap(work.get(), c.nw, c.nh, KIT_RESIZE_SMOOTH), 1);
        for (int v = 0; v < c.nh; ++v) {
            const std::vector<double> wy = AxisWeights(v, c.h, c.nh);
            for (int u = 0; u < c.nw; ++u) {
                const std::vector<double> wx = AxisWeights(u, c.w, c.nw);
                for (int k = 0; k < 3; ++k) {
                    double want = 0;
                    for (int y = 0; y < c.h; ++y)
                        for (int x = 0; x < c.w; ++x)
                            want += wy[std::size_t(y)] * wx[std::size_t(x)] * At(src.h, x, y)[k];
                    ASSERT_NEAR(At(work.h, u, v)[k], want, 1.0)
                        << c.w << "x" << c.h << " -> " << c.nw << "x" << c.nh << " at " << u << "," << v;
                }
            }
        }
    }
}

TEST(KitSamplingReference, SmoothRotationMatchesBilinearSamplingWithTheFill)
{
    for (int angle : {3000, -4500, 12345, 27001}) {
        Bitmap src(11, 7, 8), work;
        Randomise(src.h, std::uint32_t(angle));
        ASSERT_EQ(KitCopyBitmap(work.get(), src.get()), 1);
        const int fill = 77;
        ASSERT_EQ(KitRotateBitmap(work.get(), angle, KIT_ROTATE_RESIZE | KIT_ROTATE_SMOOTH, RGB(fill, 0, 0)), 1);
        // Angles are in hundredths of a degree: 12345 is 123.45 degrees.
        const double t = angle * M_PI / 18000, c = std::cos(t), s = std::sin(t);
        // Neighbours outside the source read as the fill, so the border blends into it instead of
        // repeating the edge as the resize does.
        const auto sample = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < src->Width && y < src->Height ? double(src->Row(y)[x]) : double(fill);
        };
        for (int v = 0; v < work->Height; ++v)
            for (int u = 0; u < work->Width; ++u) {
                // Works backwards: the output pixel's centre, measured from the middle of the
                // image, is turned back into the source. The final -0.5 converts a centre position
                // to an index for the floor below.
                const double du = u + 0.5 - work->Width / 2.0, dv = v + 0.5 - work->Height / 2.0;
                const double sx = src->Width / 2.0 + du * c + dv * s - 0.5;
                const double sy = src->Height / 2.0 - du * s + dv * c - 0.5;
                const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
                const double fx = sx - x0, fy = sy - y0;
                const double want = (sample(x0, y0) * (1 - fx) + sample(x0 + 1, y0) * fx) * (1 - fy)
                    + (sample(x0, y0 + 1) * (1 - fx) + sample(x0 + 1, y0 + 1) * fx) * fy;
                // 8-bit weights: up to 1/256 of the largest difference between neighbours.
                ASSERT_NEAR(work->Row(v)[u], want, 2.0) << angle << " at " << u << "," << v;
            }
    }
}

} // namespace
