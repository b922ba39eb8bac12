#include "kit/KitDither.h"

#include "kit/KitPixelAccess.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kitdither {

namespace {

// Nearest palette entry by squared distance, the lower index on a tie, with
// a direct-mapped cache because images repeat their colours.
class NearestColor {
public:
    NearestColor(const RGBQUAD* palette, int count) : m_palette(palette), m_count(count) {}

    int Find(int b, int g, int r)
    {
        const std::uint32_t key = std::uint32_t(b) | std::uint32_t(g) << 8 | std::uint32_t(r) << 16;
        Slot& slot = m_cache[(key * 2654435761u) >> (32 - kCacheBits)];
        if (slot.key != key) {
            slot.key = key;
            slot.index = Search(b, g, r);
        }
        return slot.index;
    }

private:
    static constexpr int kCacheBits = 16;
    struct Slot {
        std::uint32_t key = 0xFFFFFFFFu;
        int index = 0;
    };

    int Search(int b, int g, int r) const
    {
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < m_count; ++i) {
            const RGBQUAD& c = m_palette[i];
            const int db = b - c.rgbBlue, dg = g - c.rgbGreen, dr = r - c.rgbRed;
            const int d = db * db + dg * dg + dr * dr;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    }

    const RGBQUAD* m_palette;
    int m_count;
    std::vector<Slot> m_cache = std::vector<Slot>(std::size_t(1) << kCacheBits);
};

struct Tap {
    int dx, dy, weight;
};

struct Kernel {
    int divisor;
    std::vector<Tap> taps;
};

const Kernel& KernelFor(Method m)
{
    static const Kernel kFloyd{16, {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
    static const Kernel kStucki{42, {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
                                     {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}};
    static const Kernel kBurkes{32, {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}};
    static const Kernel kSierra{32, {{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
                                     {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}};
    static const Kernel kStevensonArce{200, {{2, 0, 32}, {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16},
                                             {-2, 2, 12}, {0, 2, 26}, {2, 2, 12}, {-3, 3, 5}, {-1, 3, 12},
                                             {1, 3, 12}, {3, 3, 5}}};
    static const Kernel kJarvis{48, {{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
                                     {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}};
    switch (m) {
    case Method::Stucki: return kStucki;
    case Method::Burkes: return kBurkes;
    case Method::Sierra: return kSierra;
    case Method::StevensonArce: return kStevensonArce;
    case Method::Jarvis: return kJarvis;
    default: return kFloyd;
    }
}

// Source row y as blue, green, red, turned to grey levels when asked.
void ReadRow(const KitBitmapHandle& src, int y, bool grey, std::vector<BYTE>& row)
{
    kitpx::ReadRowBgr(src, y, row.data());
    if (!grey)
        return;
    for (int x = 0; x < src.Width; ++x) {
        BYTE* p = row.data() + 3 * x;
        p[0] = p[1] = p[2] = BYTE(kitpx::Luminance(p[2], p[1], p[0]));
    }
}

void QuantisePlain(const KitBitmapHandle& src, KitBitmapHandle& dst, NearestColor& nearest, bool grey)
{
    std::vector<BYTE> row(std::size_t(src.Width) * 3 + 1);
    for (int y = 0; y < src.Height; ++y) {
        ReadRow(src, y, grey, row);
        for (int x = 0; x < src.Width; ++x) {
            const BYTE* p = row.data() + 3 * x;
            kitpx::PutIndex(dst.Row(y), x, dst.BitsPerPixel, nearest.Find(p[0], p[1], p[2]));
        }
    }
}

// Rounds half away from zero, so positive and negative errors are treated alike.
int RoundedQuotient(std::int32_t value, int divisor)
{
    return value >= 0 ? (value + divisor / 2) / divisor : -((-value + divisor / 2) / divisor);
}

// Error diffusion, left to right; each row keeps the errors owed to the
// rows below in a ring of accumulators padded by three columns each side.
void QuantiseDiffused(const KitBitmapHandle& src, KitBitmapHandle& dst, NearestColor& nearest, const RGBQUAD* palette,
                      bool grey, const Kernel& kernel)
{
    constexpr int kPad = 3, kRows = 4;
    const std::size_t stride = std::size_t(src.Width + 2 * kPad) * 3;
    std::vector<std::int32_t> err(stride * kRows, 0);
    std::vector<BYTE> row(std::size_t(src.Width) * 3 + 1);
    for (int y = 0; y < src.Height; ++y) {
        ReadRow(src, y, grey, row);
        std::int32_t* here = err.data() + stride * std::size_t(y % kRows);
        for (int x = 0; x < src.Width; ++x) {
            // The error is taken from the unclamped value, so none of it is lost
            // where a run of near-black or near-white pixels overshoots.
            int want[3];
            for (int k = 0; k < 3; ++k)
                want[k] = row[std::size_t(3 * x + k)] + RoundedQuotient(here[(x + kPad) * 3 + k], kernel.divisor);
            const int index =
                nearest.Find(std::clamp(want[0], 0, 255), std::clamp(want[1], 0, 255), std::clamp(want[2], 0, 255));
            kitpx::PutIndex(dst.Row(y), x, dst.BitsPerPixel, index);
            const RGBQUAD& got = palette[index];
            const int e[3] = {want[0] - got.rgbBlue, want[1] - got.rgbGreen, want[2] - got.rgbRed};
            for (const Tap& t : kernel.taps) {
                std::int32_t* to = err.data() + stride * std::size_t((y + t.dy) % kRows) + (x + t.dx + kPad) * 3;
                for (int k = 0; k < 3; ++k)
                    to[k] += e[k] * t.weight;
            }
        }
        std::fill(here, here + stride, 0);
    }
}

// Threshold maps: the Bayer matrix spreads levels finely, the clustered one
// grows dots from the cell's centre.
constexpr std::array<std::array<int, 8>, 8> kBayer = {{{0, 32, 8, 40, 2, 34, 10, 42},
                                                       {48, 16, 56, 24, 50, 18, 58, 26},
                                                       {12, 44, 4, 36, 14, 46, 6, 38},
                                                       {60, 28, 52, 20, 62, 30, 54, 22},
                                                       {3, 35, 11, 43, 1, 33, 9, 41},
                                                       {51, 19, 59, 27, 49, 17, 57, 25},
                                                       {15, 47, 7, 39, 13, 45, 5, 37},
                                                       {63, 31, 55, 23, 61, 29, 53, 21}}};
constexpr std::array<std::array<int, 4>, 4> kCluster = {{{12, 5, 6, 13}, {4, 0, 1, 7}, {11, 3, 2, 8}, {15, 10, 9, 14}}};

// The distance between neighbouring palette levels, which the threshold map spans.
int LevelSpacing(int count, bool grey)
{
    const int levels = grey ? count : std::max(2, int(std::lround(std::cbrt(double(count)))));
    return 255 / std::max(1, levels - 1);
}

void QuantiseOrdered(const KitBitmapHandle& src, KitBitmapHandle& dst, NearestColor& nearest, bool grey, int count,
                     bool clustered)
{
    const int spacing = LevelSpacing(count, grey);
    const int cells = clustered ? 16 : 64, size = clustered ? 4 : 8;
    std::vector<BYTE> row(std::size_t(src.Width) * 3 + 1);
    for (int y = 0; y < src.Height; ++y) {
        ReadRow(src, y, grey, row);
        for (int x = 0; x < src.Width; ++x) {
            const int level = clustered ? kCluster[std::size_t(y % size)][std::size_t(x % size)]
                                        : kBayer[std::size_t(y % size)][std::size_t(x % size)];
            // Centred on 0 so that a flat area keeps its mean brightness.
            const int offset = ((2 * level + 1 - cells) * spacing) / (2 * cells);
            const BYTE* p = row.data() + 3 * x;
            const int index = nearest.Find(std::clamp(p[0] + offset, 0, 255), std::clamp(p[1] + offset, 0, 255),
                                           std::clamp(p[2] + offset, 0, 255));
            kitpx::PutIndex(dst.Row(y), x, dst.BitsPerPixel, index);
        }
    }
}

} // namespace

void Quantise(const KitBitmapHandle& src, KitBitmapHandle& dst, const RGBQUAD* palette, int count, Method method,
              bool grey)
{
    NearestColor nearest(palette, count);
    switch (method) {
    case Method::None: QuantisePlain(src, dst, nearest, grey); break;
    case Method::Ordered: QuantiseOrdered(src, dst, nearest, grey, count, false); break;
    case Method::Clustered: QuantiseOrdered(src, dst, nearest, grey, count, true); break;
    default: QuantiseDiffused(src, dst, nearest, palette, grey, KernelFor(method)); break;
    }
}

} // namespace kitdither
