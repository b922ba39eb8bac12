#include "kit/KitResize.h"

#include "kit/KitPixelAccess.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Weights are in 1/4096; each output's weights add up to exactly 4096.
constexpr int kWeightBits = 12;
constexpr int kWeightOne = 1 << kWeightBits;

// The source samples of each output position along one axis, padded to the
// same number of taps so the inner loops have a fixed shape.
struct Taps {
    int taps = 0;
    std::vector<int> first;       // first source index per output
    std::vector<std::int32_t> w;  // taps weights per output
};

void AddTap(std::vector<double>& weights, int* first, int index, double weight)
{
    if (weights.empty())
        *first = index;
    const int at = index - *first;
    if (at >= int(weights.size()))
        weights.resize(std::size_t(at) + 1, 0.0);
    weights[std::size_t(at)] += weight;
}

// Bilinear between the two nearest centres when growing, the covered share
// of each source pixel when shrinking; edges repeat the border pixel.
std::vector<double> WeightsFor(int o, int in, int out, int* first)
{
    std::vector<double> weights;
    if (out >= in) {
        const double centre = (o + 0.5) * in / out - 0.5;
        const int i0 = int(std::floor(centre));
        const double f = centre - i0;
        AddTap(weights, first, std::clamp(i0, 0, in - 1), 1 - f);
        AddTap(weights, first, std::clamp(i0 + 1, 0, in - 1), f);
        return weights;
    }
    const double a = double(o) * in / out, b = double(o + 1) * in / out;
    for (int i = int(std::floor(a)); i < int(std::ceil(b)) && i < in; ++i)
        AddTap(weights, first, i, (std::min(b, i + 1.0) - std::max(a, double(i))) / (b - a));
    return weights;
}

Taps MakeTaps(int in, int out)
{
    Taps t;
    t.first.resize(std::size_t(out));
    std::vector<std::vector<std::int32_t>> all(static_cast<std::size_t>(out));
    for (int o = 0; o < out; ++o) {
        const std::vector<double> weights = WeightsFor(o, in, out, &t.first[std::size_t(o)]);
        std::vector<std::int32_t>& fixed = all[std::size_t(o)];
        int sum = 0;
        for (double w : weights) {
            fixed.push_back(std::int32_t(std::lround(w * kWeightOne)));
            sum += fixed.back();
        }
        // Give the rounding remainder to the largest weight, so flat areas stay flat.
        *std::max_element(fixed.begin(), fixed.end()) += kWeightOne - sum;
        t.taps = std::max(t.taps, int(fixed.size()));
    }
    t.w.assign(std::size_t(out) * std::size_t(t.taps), 0);
    for (int o = 0; o < out; ++o) {
        // Padding taps carry weight 0; shift the window so they stay inside the source.
        int& first = t.first[std::size_t(o)];
        const int start = std::min(first, in - t.taps);
        const std::vector<std::int32_t>& fixed = all[std::size_t(o)];
        std::copy(fixed.begin(), fixed.end(), t.w.begin() + std::ptrdiff_t(o) * t.taps + (first - start));
        first = start;
    }
    return t;
}

// Source row y scaled across, kept with 4 extra bits. TAPS > 0 fixes the
// tap count so the compiler unrolls the loop; 0 takes it from cols.
template <int N, int TAPS>
void BlendColumns(const BYTE* in, const Taps& cols, int width, std::uint16_t* out)
{
    constexpr int kShift = kWeightBits - 4;
    const int taps = TAPS > 0 ? TAPS : cols.taps;
    for (int u = 0; u < width; ++u, out += N) {
        const std::int32_t* w = cols.w.data() + std::size_t(u) * std::size_t(taps);
        const BYTE* p = in + std::size_t(cols.first[std::size_t(u)]) * N;
        std::int32_t sum[N] = {};
        for (int t = 0; t < taps; ++t)
            for (int k = 0; k < N; ++k)
                sum[k] += w[t] * p[t * N + k];
        for (int k = 0; k < N; ++k)
            out[k] = std::uint16_t((sum[k] + (1 << (kShift - 1))) >> kShift);
    }
}

template <int N>
void BlendColumnsAny(const BYTE* in, const Taps& cols, int width, std::uint16_t* out)
{
    switch (cols.taps) {
    case 1: BlendColumns<N, 1>(in, cols, width, out); break;
    case 2: BlendColumns<N, 2>(in, cols, width, out); break;
    case 3: BlendColumns<N, 3>(in, cols, width, out); break;
    default: BlendColumns<N, 0>(in, cols, width, out); break;
    }
}

// Output row v as the weighted sum of the scaled source rows; the loop runs
// along the row, so it vectorises.
void BlendRows(const std::vector<const std::uint16_t*>& rows, const std::int32_t* w, int n,
               std::vector<std::int32_t>& acc, BYTE* out)
{
    constexpr int kShift = kWeightBits + 4;
    if (rows.size() <= 2) {
        // The common case of growing: one pass, no accumulator.
        const std::uint16_t* a = rows[0];
        const std::uint16_t* b = rows.size() == 2 ? rows[1] : rows[0];
        const std::int32_t wa = w[0], wb = rows.size() == 2 ? w[1] : 0;
        for (int i = 0; i < n; ++i)
            out[i] = BYTE((wa * a[i] + wb * b[i] + (1 << (kShift - 1))) >> kShift);
        return;
    }
    std::fill(acc.begin(), acc.end(), 1 << (kShift - 1));
    for (std::size_t t = 0; t < rows.size(); ++t) {
        const std::uint16_t* p = rows[t];
        const std::int32_t wt = w[t];
        if (wt == 0)
            continue;
        for (int i = 0; i < n; ++i)
            acc[std::size_t(i)] += wt * p[i];
    }
    for (int i = 0; i < n; ++i)
        out[i] = BYTE(acc[std::size_t(i)] >> kShift);
}

// Across first, then down. Each source row is scaled across once and kept
// while output rows need it: the rows an output uses only move downwards,
// so a ring of as many rows as taps holds them.
template <int N>
void ResizeSmooth(const KitBitmapHandle& src, KitBitmapHandle& dst)
{
    const Taps rows = MakeTaps(src.Height, dst.Height), cols = MakeTaps(src.Width, dst.Width);
    const int n = dst.Width * N;
    const std::size_t ring = std::size_t(rows.taps);
    std::vector<std::uint16_t> scaled(ring * std::size_t(n));
    std::vector<int> held(ring, -1);
    std::vector<std::int32_t> acc(static_cast<std::size_t>(n));
    std::vector<const std::uint16_t*> window(ring);
    for (int v = 0; v < dst.Height; ++v) {
        for (std::size_t t = 0; t < ring; ++t) {
            const int y = rows.first[std::size_t(v)] + int(t);
            const std::size_t slot = std::size_t(y) % ring;
            std::uint16_t* line = scaled.data() + slot * std::size_t(n);
            if (held[slot] != y) {
                BlendColumnsAny<N>(src.Row(y), cols, dst.Width, line);
                held[slot] = y;
            }
            window[t] = line;
        }
        BlendRows(window, rows.w.data() + std::size_t(v) * ring, n, acc, dst.Row(v));
    }
}

// Source index of the pixel whose area holds the centre of output o.
std::vector<int> NearestIndices(int in, int out)
{
    std::vector<int> index(static_cast<std::size_t>(out));
    for (int o = 0; o < out; ++o)
        index[std::size_t(o)] = int((std::int64_t(2 * o + 1) * in) / (std::int64_t(2) * out));
    return index;
}

void ResizeNearest(const KitBitmapHandle& src, KitBitmapHandle& dst)
{
    const std::vector<int> rows = NearestIndices(src.Height, dst.Height), cols = NearestIndices(src.Width, dst.Width);
    const int bits = src.BitsPerPixel, step = bits / 8;
    for (int v = 0; v < dst.Height; ++v) {
        const BYTE* from = src.Row(rows[std::size_t(v)]);
        BYTE* to = dst.Row(v);
        if (bits < 8) {
            for (int u = 0; u < dst.Width; ++u)
                kitpx::PutIndex(to, u, bits, kitpx::GetIndex(from, cols[std::size_t(u)], bits));
            continue;
        }
        for (int u = 0; u < dst.Width; ++u)
            std::memcpy(to + u * step, from + cols[std::size_t(u)] * step, std::size_t(step));
    }
}

} // namespace

int KitResizeBitmap(KitBitmapHandle* bitmap, int width, int height, int flags)
{
    if (!kitpx::IsUsable(bitmap))
        return KIT_ERROR_BAD_BITMAP;
    const int bits = bitmap->BitsPerPixel;
    const bool smooth = (flags & KIT_RESIZE_SMOOTH) != 0;
    if (smooth && bits != 8 && bits != 24 && bits != 32)
        return KIT_ERROR_BAD_BITMAP;
    if (width < 0 || height < 0)
        return KIT_ERROR_BAD_ARGUMENT;
    KitBitmapHandle scaled;
    InitBitmapHandle(&scaled);
    if (!KitAllocateBitmap(&scaled, width, height, bits))
        return KIT_ERROR_NO_MEMORY;
    // An empty source has nothing to sample; the result stays 0.
    if (bitmap->Width > 0 && bitmap->Height > 0) {
        if (!smooth)
            ResizeNearest(*bitmap, scaled);
        else if (bits == 8)
            ResizeSmooth<1>(*bitmap, scaled);
        else if (bits == 24)
            ResizeSmooth<3>(*bitmap, scaled);
        else
            ResizeSmooth<4>(*bitmap, scaled);
    }
    kitpx::ReplacePixels(bitmap, &scaled);
    return 1;
}
