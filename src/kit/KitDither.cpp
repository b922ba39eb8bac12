#include "kit/KitDither.h"

#include "kit/KitPixelAccess.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kitdither {

namespace {

// Nearest palette entry by squared distance, the lower index on a tie, with
// a direct-mapped cache because images repeat their colours. A miss searches
// only the entries that can be nearest somewhere in the colour's cell of
// 8 x 8 x 8 levels: those whose least distance to the cell is no more
// than the smallest greatest distance of any entry. The entry nearest to a
// colour always passes, and so does every entry that ties with it, so the
// answer is the full search's.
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
    static constexpr int kCellShift = 3;
    static constexpr int kCellsPerSide = 256 >> kCellShift;
    struct Slot {
        std::uint32_t key = 0xFFFFFFFFu;
        int index = 0;
    };
    struct Cell {
        bool built = false;
        std::vector<std::uint8_t> entries;
    };

    int Search(int b, int g, int r)
    {
        const Cell& cell = CellOf(b >> kCellShift, g >> kCellShift, r >> kCellShift);
        int best = cell.entries.front(), bestDistance = 1 << 30;
        for (const std::uint8_t i : cell.entries) {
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

    static constexpr int kCellTop = (1 << kCellShift) - 1;
    // Least and greatest distance of value v to the cell's levels lo..lo + kCellTop.
    static int Nearest(int v, int lo) { return v < lo ? lo - v : v > lo + kCellTop ? v - lo - kCellTop : 0; }
    static int Farthest(int v, int lo) { return std::max(std::abs(v - lo), std::abs(v - lo - kCellTop)); }

    const Cell& CellOf(int cb, int cg, int cr)
    {
        Cell& cell = m_cells[std::size_t((cr * kCellsPerSide + cg) * kCellsPerSide + cb)];
        if (cell.built)
            return cell;
        const int lo[3] = {cb << kCellShift, cg << kCellShift, cr << kCellShift};
        std::vector<int> least(static_cast<std::size_t>(m_count));
        int bound = 1 << 30;
        for (int i = 0; i < m_count; ++i) {
            const RGBQUAD& c = m_palette[i];
            const int v[3] = {c.rgbBlue, c.rgbGreen, c.rgbRed};
            int nearest = 0, farthest = 0;
            for (int k = 0; k < 3; ++k) {
                nearest += Nearest(v[k], lo[k]) * Nearest(v[k], lo[k]);
                farthest += Farthest(v[k], lo[k]) * Farthest(v[k], lo[k]);
            }
            least[std::size_t(i)] = nearest;
            bound = std::min(bound, farthest);
        }
        for (int i = 0; i < m_count; ++i)
            if (least[std::size_t(i)] <= bound)
                cell.entries.push_back(std::uint8_t(i));
        cell.built = true;
        return cell;
    }

    const RGBQUAD* m_palette;
    int m_count;
    std::vector<Slot> m_cache = std::vector<Slot>(std::size_t(1) << kCacheBits);
    std::vector<Cell> m_cells = std::vector<Cell>(std::size_t(kCellsPerSide) * kCellsPerSide * kCellsPerSide);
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

// Rounds half away from zero, so positive and negative errors are treated
// alike. The divisor is a constant so that the division becomes a multiply.
template <int Divisor>
int RoundedQuotient(std::int32_t value)
{
    return value >= 0 ? (value + Divisor / 2) / Divisor : -((-value + Divisor / 2) / Divisor);
}

// Error diffusion, left to right; each row keeps the errors owed to the
// rows below in a ring of accumulators padded by three columns each side.
template <int Divisor>
void QuantiseDiffused(const KitBitmapHandle& src, KitBitmapHandle& dst, NearestColor& nearest, const RGBQUAD* palette,
                      bool grey, const Kernel& kernel)
{
    constexpr int kPad = 3, kRows = 4;
    const std::size_t stride = std::size_t(src.Width + 2 * kPad) * 3;
    std::vector<std::int32_t> err(stride * kRows, 0);
    std::vector<BYTE> row(std::size_t(src.Width) * 3 + 1);
    std::vector<std::int32_t*> tapRows(kernel.taps.size());
    for (int y = 0; y < src.Height; ++y) {
        ReadRow(src, y, grey, row);
        std::int32_t* here = err.data() + stride * std::size_t(y % kRows) + kPad * 3;
        for (std::size_t t = 0; t < kernel.taps.size(); ++t)
            tapRows[t] = err.data() + stride * std::size_t((y + kernel.taps[t].dy) % kRows) +
                         (kernel.taps[t].dx + kPad) * 3;
        for (int x = 0; x < src.Width; ++x) {
            // The error is taken from the unclamped value, so none of it is lost
            // where a run of near-black or near-white pixels overshoots.
            int want[3];
            for (int k = 0; k < 3; ++k)
                want[k] = row[std::size_t(3 * x + k)] + RoundedQuotient<Divisor>(here[x * 3 + k]);
            const int index =
                nearest.Find(std::clamp(want[0], 0, 255), std::clamp(want[1], 0, 255), std::clamp(want[2], 0, 255));
            kitpx::PutIndex(dst.Row(y), x, dst.BitsPerPixel, index);
            const RGBQUAD& got = palette[index];
            const int e[3] = {want[0] - got.rgbBlue, want[1] - got.rgbGreen, want[2] - got.rgbRed};
            for (std::size_t t = 0; t < kernel.taps.size(); ++t) {
                std::int32_t* to = tapRows[t] + x * 3;
                for (int k = 0; k < 3; ++k)
                    to[k] += e[k] * kernel.taps[t].weight;
            }
        }
        std::fill(here - kPad * 3, here - kPad * 3 + stride, 0);
    }
}

void QuantiseDiffused(const KitBitmapHandle& src, KitBitmapHandle& dst, NearestColor& nearest, const RGBQUAD* palette,
                      bool grey, const Kernel& kernel)
{
    switch (kernel.divisor) {
    case 32: QuantiseDiffused<32>(src, dst, nearest, palette, grey, kernel); break;
    case 42: QuantiseDiffused<42>(src, dst, nearest, palette, grey, kernel); break;
    case 48: QuantiseDiffused<48>(src, dst, nearest, palette, grey, kernel); break;
    case 200: QuantiseDiffused<200>(src, dst, nearest, palette, grey, kernel); break;
    default: QuantiseDiffused<16>(src, dst, nearest, palette, grey, kernel); break;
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
