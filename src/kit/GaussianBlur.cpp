#include "kit/GaussianBlur.h"

#include "kit/BlurTaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace {

constexpr double kOneOver255 = 0.00392156862745098;
// Beyond this the kernel alone would take gigabytes; such radii are refused.
constexpr int kMaxHalf = 1 << 22;

int BytesPerPixel(const KitBitmapHandle* bitmap)
{
    if (!bitmap || !bitmap->Bits())
        return 0;
    return bitmap->BitsPerPixel == 8 ? 1 : bitmap->BitsPerPixel == 24 ? 3 : 0;
}

bool LineFits(const KitBitmapHandle* bitmap, int x, int y, int count, bool column)
{
    if (BytesPerPixel(bitmap) == 0 || count < 0 || x < 0 || y < 0)
        return false;
    return column ? x < bitmap->Width && std::int64_t(y) + count <= bitmap->Height
                  : y < bitmap->Height && std::int64_t(x) + count <= bitmap->Width;
}

// Copies a column or a row between the bitmap and a packed buffer: out of a
// const bitmap, into a mutable one.
template <class Handle, class Buffer>
void CopyLine(Handle* bitmap, int x, int y, int count, Buffer* buffer, bool column)
{
    if (!LineFits(bitmap, x, y, count, column))
        return;
    const int b = BytesPerPixel(bitmap);
    const std::ptrdiff_t step = column ? bitmap->BytesPerLine : b;
    auto* pixel = bitmap->Row(y) + std::ptrdiff_t(x) * b;
    for (int i = 0; i < count; ++i, pixel += step, buffer += b) {
        if constexpr (std::is_const_v<Handle>)
            std::memcpy(buffer, pixel, size_t(b));
        else
            std::memcpy(pixel, buffer, size_t(b));
    }
}

// One pass's kernel: taps, cumulative sums C[0..2h] and the normaliser T.
struct PassKernel {
    int half = 0;
    std::vector<int> taps;  // K[d] at d + half
    std::vector<std::int64_t> cumulative;
    std::int64_t total = 0;

    bool Build(double radius)
    {
        int* centre = GaussianBlurKernel(GaussianSigmaForRadius(radius), &half);
        if (!centre)
            return false;
        taps.assign(centre - half, centre + half + 1);
        FreeGaussianBlurKernel(centre, half);
        cumulative.assign(size_t(2 * half + 1), 0);
        for (int i = 1; i <= 2 * half; ++i)
            cumulative[size_t(i)] = cumulative[size_t(i - 1)] + taps[size_t(i - 1)];
        total = cumulative[size_t(2 * half)];
        return total > 0;
    }
    int K(int d) const { return taps[size_t(d + half)]; }
    std::int64_t C(int i) const { return cumulative[size_t(i)]; }
};

// The run-record form: equal runs are weighed with the cumulative kernel, so a
// flat stretch costs one multiplication. Handles any radius against any length.
void BlurLineWithRuns(BYTE* line, int n, int b, const PassKernel& k, int* runs)
{
    RunLengthsOfRow(line, runs, n, b);
    const int h = k.half;
    const int record = 1 + b;
    const int* first = runs + 1;
    const int* last = runs + std::ptrdiff_t(n - 1) * record + 1;
    for (int p = 0; p < n; ++p) {
        const int s = p < h ? -p : -h;
        const int e = p + h < n ? h : n - 1 - p;
        std::int64_t sums[3] = {0, 0, 0};
        if (s > -h)
            for (int c = 0; c < b; ++c)
                sums[c] += first[c] * (k.C(s + h) - k.C(0));
        for (int o = s; o < e;) {
            const int* run = runs + std::ptrdiff_t(p + o) * record;
            const int next = std::min(o + run[0], e);
            const std::int64_t weight = k.C(next + h) - k.C(o + h);
            for (int c = 0; c < b; ++c)
                sums[c] += run[1 + c] * weight;
            o = next;
        }
        if (e < h)
            for (int c = 0; c < b; ++c)
                sums[c] += last[c] * (k.C(2 * h) - k.C(e + h));
        for (int c = 0; c < b; ++c)
            line[std::ptrdiff_t(p) * b + c] = BYTE(sums[c] / k.total);
    }
}

// Filters a line whose taps each read their own line of bytes, with the
// widest vectors the processor offers.
class TapConvolver {
public:
    explicit TapConvolver(const PassKernel& k)
        : m_kernel{k.taps.data() + k.half, k.half, int(k.total)},
          m_run(__builtin_cpu_supports("avx2") ? blur::ConvolveAvx2 : blur::ConvolveSse2),
          m_lines(size_t(2 * k.half))
    {
    }

    // Radii past about 340 exceed the vector division's range.
    static bool Suits(const PassKernel& k) { return k.total <= blur::kMaxVectorTotal; }

    // Tap j (offset j - h) reads the line that source(j) gives.
    template <typename Source>
    void Run(Source&& source, BYTE* out, int count)
    {
        for (size_t j = 0; j < m_lines.size(); ++j)
            m_lines[j] = source(int(j));
        m_run(m_kernel, m_lines.data(), out, count);
    }

private:
    blur::TapKernel m_kernel;
    decltype(&blur::ConvolveSse2) m_run;
    std::vector<const BYTE*> m_lines;
};

// A row between h clamped pixels on either side, which the row taps read:
// tap j reads the line shifted by j pixels.
class PaddedLine {
public:
    PaddedLine(int width, int bytesPerPixel, int half)
        : m_width(width), m_b(bytesPerPixel), m_half(half), m_line(size_t(width + 2 * half) * size_t(bytesPerPixel))
    {
    }

    BYTE* Body() { return m_line.data() + std::ptrdiff_t(m_half) * m_b; }
    const BYTE* Tap(int j) const { return m_line.data() + std::ptrdiff_t(j) * m_b; }

    // Fills the pixels either side from the body's end pixels.
    void Pad()
    {
        const BYTE* first = Body();
        const BYTE* last = Body() + std::ptrdiff_t(m_width - 1) * m_b;
        for (int i = 0; i < m_half; ++i) {
            std::memcpy(m_line.data() + std::ptrdiff_t(i) * m_b, first, size_t(m_b));
            std::memcpy(Body() + std::ptrdiff_t(m_width + i) * m_b, last, size_t(m_b));
        }
    }

private:
    int m_width, m_b, m_half;
    std::vector<BYTE> m_line;
};

// The taps down the columns read the rows above from a ring of h + 1 rows,
// where each row is copied before it is overwritten, and the rows below from
// the bitmap, still unfiltered.
class ColumnTaps {
public:
    ColumnTaps(const KitBitmapHandle* bitmap, int half)
        : m_bitmap(bitmap), m_half(half), m_rowBytes(size_t(bitmap->Width) * size_t(BytesPerPixel(bitmap))),
          m_ring(size_t(half + 1) * m_rowBytes)
    {
    }

    size_t RowBytes() const { return m_rowBytes; }
    // Before row y is overwritten.
    void Keep(int y) { std::memcpy(m_ring.data() + size_t(y % (m_half + 1)) * m_rowBytes, m_bitmap->Row(y), m_rowBytes); }
    // Tap j of row y.
    const BYTE* Tap(int j, int y) const
    {
        const int r = std::clamp(y + j - m_half, 0, m_bitmap->Height - 1);
        return r <= y ? m_ring.data() + size_t(r % (m_half + 1)) * m_rowBytes : m_bitmap->Row(r);
    }

private:
    const KitBitmapHandle* m_bitmap;
    int m_half;
    size_t m_rowBytes;
    std::vector<BYTE> m_ring;
};

void HorizontalVectorPass(KitBitmapHandle* bitmap, const PassKernel& k)
{
    const int b = BytesPerPixel(bitmap), w = bitmap->Width;
    PaddedLine line(w, b, k.half);
    TapConvolver convolver(k);
    for (int y = 0; y < bitmap->Height; ++y) {
        BYTE* row = bitmap->Row(y);
        std::memcpy(line.Body(), row, size_t(w) * size_t(b));
        line.Pad();
        convolver.Run([&](int j) { return line.Tap(j); }, row, w * b);
    }
}

// Whole rows at a time, many columns in each vector.
void VerticalVectorPass(KitBitmapHandle* bitmap, const PassKernel& k)
{
    ColumnTaps taps(bitmap, k.half);
    TapConvolver convolver(k);
    for (int y = 0; y < bitmap->Height; ++y) {
        taps.Keep(y);
        convolver.Run([&](int j) { return taps.Tap(j, y); }, bitmap->Row(y), int(taps.RowBytes()));
    }
}

// Both passes a row at a time: the column pass writes the row into the
// line the row pass reads, which writes it back, so each row crosses the
// memory bus once rather than twice. The column taps read the originals
// kept in the ring, as in the column pass alone.
void BothVectorPasses(KitBitmapHandle* bitmap, const PassKernel& vertical, const PassKernel& horizontal)
{
    const int b = BytesPerPixel(bitmap), w = bitmap->Width;
    ColumnTaps taps(bitmap, vertical.half);
    PaddedLine line(w, b, horizontal.half);
    TapConvolver down(vertical), across(horizontal);
    for (int y = 0; y < bitmap->Height; ++y) {
        taps.Keep(y);
        down.Run([&](int j) { return taps.Tap(j, y); }, line.Body(), int(taps.RowBytes()));
        line.Pad();
        across.Run([&](int j) { return line.Tap(j); }, bitmap->Row(y), w * b);
    }
}

void RunLengthPass(KitBitmapHandle* bitmap, const PassKernel& k, bool vertical)
{
    const int b = BytesPerPixel(bitmap);
    const int n = vertical ? bitmap->Height : bitmap->Width;
    const int lines = vertical ? bitmap->Width : bitmap->Height;
    std::vector<BYTE> line(size_t(n) * size_t(b));
    std::vector<int> runs(size_t(n) * size_t(1 + b));
    for (int i = 0; i < lines; ++i) {
        if (vertical)
            GetBitmapColumn(bitmap, i, 0, n, line.data());
        else
            GetBitmapRow(bitmap, 0, i, n, line.data());
        BlurLineWithRuns(line.data(), n, b, k, runs.data());
        if (vertical)
            PutBitmapColumn(bitmap, i, 0, n, line.data());
        else
            PutBitmapRow(bitmap, 0, i, n, line.data());
    }
}

// A kernel of one tap (h = 0) is the identity, and its pass is left out.
bool BuildPass(double radius, PassKernel* k)
{
    return radius != 0 && k->Build(radius) && k->half > 0;
}

void BlurPass(KitBitmapHandle* bitmap, const PassKernel& k, bool vertical)
{
    if (!TapConvolver::Suits(k))
        RunLengthPass(bitmap, k, vertical);
    else if (vertical)
        VerticalVectorPass(bitmap, k);
    else
        HorizontalVectorPass(bitmap, k);
}

} // namespace

double GaussianSigmaForRadius(double radius)
{
    return std::sqrt(-(radius * radius) / (2.0 * std::log(kOneOver255)));
}

int* GaussianBlurKernel(double sigma, int* half)
{
    *half = 0;
    const double s2 = 2.0 * sigma * sigma;
    const double extent = std::sqrt(-s2 * std::log(kOneOver255));
    if (!(extent <= kMaxHalf))
        return nullptr;
    int n = 2 * int(std::ceil(extent));
    if (n % 2 == 0)
        ++n;
    const int h = n / 2;
    int* taps = new (std::nothrow) int[size_t(n)];
    if (!taps)
        return nullptr;
    int* centre = taps + h;
    centre[0] = 255;
    for (int d = 1; d <= h; ++d)
        centre[d] = centre[-d] = int(std::exp(-double(d) * d / s2) * 255.0);
    *half = h;
    return centre;
}

void FreeGaussianBlurKernel(int* centre, int half)
{
    if (centre)
        delete[] (centre - half);
}

void RunLengthsOfRow(const BYTE* pixels, int* out, int count, int bytesPerPixel)
{
    const int record = 1 + bytesPerPixel;
    for (int i = count - 1; i >= 0; --i) {
        const BYTE* pixel = pixels + std::ptrdiff_t(i) * bytesPerPixel;
        int* rec = out + std::ptrdiff_t(i) * record;
        const bool continues = i + 1 < count && std::memcmp(pixel, pixel + bytesPerPixel, size_t(bytesPerPixel)) == 0;
        rec[0] = continues ? rec[record] + 1 : 1;
        for (int c = 0; c < bytesPerPixel; ++c)
            rec[1 + c] = pixel[c];
    }
}

void GaussianBlurBitmap(KitBitmapHandle* bitmap, double radiusX, double radiusY)
{
    if (BytesPerPixel(bitmap) == 0 || bitmap->Width <= 0 || bitmap->Height <= 0)
        return;
    PassKernel vertical, horizontal;
    const bool down = BuildPass(radiusY, &vertical), across = BuildPass(radiusX, &horizontal);
    if (down && across && TapConvolver::Suits(vertical) && TapConvolver::Suits(horizontal)) {
        BothVectorPasses(bitmap, vertical, horizontal);
        return;
    }
    if (down)
        BlurPass(bitmap, vertical, true);
    if (across)
        BlurPass(bitmap, horizontal, false);
}

void GetBitmapColumn(const KitBitmapHandle* bitmap, int x, int firstRow, int count, BYTE* buffer)
{
    CopyLine(bitmap, x, firstRow, count, buffer, true);
}

void PutBitmapColumn(KitBitmapHandle* bitmap, int x, int firstRow, int count, const BYTE* buffer)
{
    CopyLine(bitmap, x, firstRow, count, buffer, true);
}

void GetBitmapRow(const KitBitmapHandle* bitmap, int firstColumn, int y, int count, BYTE* buffer)
{
    CopyLine(bitmap, firstColumn, y, count, buffer, false);
}

void PutBitmapRow(KitBitmapHandle* bitmap, int firstColumn, int y, int count, const BYTE* buffer)
{
    CopyLine(bitmap, firstColumn, y, count, buffer, false);
}
