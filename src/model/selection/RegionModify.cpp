// Changes of the whole selection: feather, expand, contract and the border band.

#include "model/selection/CRegion.h"

#include "kit/KitBitmapOps.h"
#include "kit/GaussianBlur.h"
#include "model/selection/RegionHost.h"
#include "model/selection/RegionMasks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Larger feathers than this cannot fit any canvas.
constexpr double kMaxFeather = 1 << 20;

// For each pixel x of a row, the extreme over the offsets k = -n .. n of
// value(x + k, |k|), where a column's value can only get worse as |k| grows.
// The extreme is carried from pixel to pixel with the offset of its column:
// while that column stays at an offset of 0 or more it can only have become
// better, and the columns left of the centre only worse, so the offsets 0 to n
// suffice; a saturated result stands without any look until its column passes
// the centre.
template <typename Better, typename Value>
void CarryExtreme(BYTE* out, int width, int n, BYTE saturated, Better better, Value value)
{
    int best = 0, bestK = 0;
    const auto scan = [&](int x, int from) {
        best = value(x + from, std::abs(from));
        bestK = from;
        for (int k = from + 1; k <= n; ++k)
            if (const int v = value(x + k, std::abs(k)); !better(best, v)) {
                best = v;  // ties go right, whose column stays longest
                bestK = k;
            }
    };
    for (int x = 0; x < width; ++x) {
        if (x == 0 || --bestK < 0)
            scan(x, -n);
        else if (best != saturated)
            scan(x, 0);
        out[x] = BYTE(best);
    }
}

// Dilation (max) or erosion (min) of the mask by the disc of radius n, in
// place, in one sweep. Pixels outside the mask count as 0.
template <typename Better>
void MorphDisc(KitBitmapHandle* mask, int n, BYTE saturated, Better better)
{
    const int w = mask->Width, h = mask->Height;
    const auto pick = [&](int a, int b) { return better(a, b) ? a : b; };
    std::vector<int> profile(std::size_t(2 * n + 1));
    CRegion::DiscProfile(profile.data(), n);
    // hist[k * w + c]: the extreme of column c over rows y - k .. y + k.
    std::vector<BYTE> hist(std::size_t(w) * std::size_t(n + 1), 0);
    std::vector<BYTE> storage(std::size_t(w) * std::size_t(n + 1), 0);
    std::vector<void*> rows(std::size_t(n + 1));  // rows y .. y + n
    const auto load = [&](BYTE* buffer, int y) {
        if (y >= 0 && y < h)
            std::memcpy(buffer, mask->Row(y), std::size_t(w));
        else
            std::memset(buffer, 0, std::size_t(w));
    };
    for (int i = 0; i <= n; ++i) {
        rows[std::size_t(i)] = storage.data() + std::size_t(i) * std::size_t(w);
        load(static_cast<BYTE*>(rows[std::size_t(i)]), i - n);
    }
    const auto row = [&](int i) { return static_cast<const BYTE*>(rows[std::size_t(i)]); };
    const auto level = [&](int k) { return hist.data() + std::size_t(k) * std::size_t(w); };
    // Starting n rows above the mask, where every history is still 0.
    for (int y = -n; y < h; ++y) {
        // From the widest span down, so that each level still reads the previous row's narrower one.
        for (int k = n; k >= 1; --k) {
            BYTE* to = level(k);
            const BYTE *narrower = level(k - 1), *upper = row(k - 1), *lower = row(k);
            for (int c = 0; c < w; ++c)
                to[c] = BYTE(pick(pick(narrower[c], upper[c]), lower[c]));
        }
        std::memcpy(level(0), row(0), std::size_t(w));
        if (y >= 0)
            CarryExtreme(mask->Row(y), w, n, saturated, better, [&](int c, int k) {
                return c < 0 || c >= w ? 0 : int(level(profile[std::size_t(n + k)])[c]);
            });
        CRegion::RotateRows(rows.data(), n + 1);
        load(static_cast<BYTE*>(rows[std::size_t(n)]), y + n + 1);
    }
}

// The band of the border: each pixel the largest cone value over the edge
// pixels within n columns and rows, in place.
void ConeBand(KitBitmapHandle* mask, const std::vector<BYTE>& edges, int n)
{
    const int w = mask->Width, h = mask->Height;
    const auto edge = [&](int y, int c) { return edges[std::size_t(y) * std::size_t(w) + std::size_t(c)] != 0; };
    // cone[j * (n + 1) + k] for the distances 0 .. n; row n + 1 stands for "no edge in reach".
    std::vector<int> cone(std::size_t(n + 2) * std::size_t(n + 1), 0);
    const auto f = [](int d) { return d == 0 ? 0.0 : d - 0.5; };
    for (int j = 0; j <= n; ++j)
        for (int k = 0; k <= n; ++k) {
            const double s = f(j) * f(j) + f(k) * f(k);
            if (s < double(n) * n)
                cone[std::size_t(j) * std::size_t(n + 1) + std::size_t(k)] = int(255 * (1 - std::sqrt(s) / n));
        }
    constexpr int kNone = std::numeric_limits<int>::max() / 2;
    // Per column: the nearest edge row at or above y, and below it within n rows.
    std::vector<int> above(std::size_t(w), -kNone), below(std::size_t(w), -1), dist(std::size_t(w), 0);
    for (int y = 0; y < h; ++y) {
        for (int c = 0; c < w; ++c) {
            int& up = above[std::size_t(c)];
            int& down = below[std::size_t(c)];
            if (edge(y, c))
                up = y;
            if (down != kNone && down <= y) {
                down = kNone;
                for (int r = y + 1; r <= std::min(y + n, h - 1) && down == kNone; ++r)
                    if (edge(r, c))
                        down = r;
            } else if (down == kNone && y + n < h && edge(y + n, c)) {
                down = y + n;
            }
            dist[std::size_t(c)] = std::min({y - up, down - y, n + 1});
        }
        // Pixels with no edge column within reach are cleared at once; only
        // the stretches around the columns with an edge are swept.
        BYTE* out = mask->Row(y);
        const auto live = [&](int c) { return dist[std::size_t(c)] <= n; };
        int written = 0;
        for (int c = 0;;) {
            while (c < w && !live(c))
                ++c;
            if (c == w)
                break;
            const int from = std::max(written, c - n);
            int to = std::min(w, c + n + 1);
            for (++c; c < w && c - n <= to; ++c)
                if (live(c))
                    to = std::min(w, c + n + 1);
            std::memset(out + written, 0, std::size_t(from - written));
            CarryExtreme(out + from, to - from, n, 255, std::greater<int>(), [&](int col, int k) {
                col += from;
                if (col < 0 || col >= w)
                    return 0;
                return cone[std::size_t(dist[std::size_t(col)]) * std::size_t(n + 1) + std::size_t(k)];
            });
            written = to;
        }
        std::memset(out + written, 0, std::size_t(w - written));
    }
}

// The selection's edge pixels of the mask, one byte per pixel, rows packed.
std::vector<BYTE> EdgeMap(const KitBitmapHandle& mask)
{
    const int w = mask.Width, h = mask.Height;
    std::vector<BYTE> edges(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        // Beyond the first and last rows they repeat.
        const BYTE* rows[3] = {mask.Row(std::max(y - 1, 0)), mask.Row(y), mask.Row(std::min(y + 1, h - 1))};
        CRegion::EdgeRow(edges.data() + std::size_t(y) * std::size_t(w), rows, w);
    }
    return edges;
}

} // namespace

void CRegion::DiscProfile(int* out, int n)
{
    for (int i = 0; i <= 2 * n; ++i) {
        const int k = std::abs(i - n);
        out[i] = k == 0 ? n : int(std::sqrt(double(n) * n - (k - 0.5) * (k - 0.5)) + 0.5);
    }
}

void CRegion::RotateRows(void** rows, int count)
{
    if (count > 1)
        std::rotate(rows, rows + 1, rows + count);
}

void CRegion::EdgeRow(BYTE* out, const BYTE* const rows[3], int width)
{
    for (int x = 0; x < width; ++x) {
        bool edge = false;
        if (rows[1][x] >= 128)
            for (int r = 0; r < 3 && !edge; ++r)
                for (int c = std::max(x - 1, 0); c <= std::min(x + 1, width - 1); ++c)
                    if ((r != 1 || c != x) && rows[r][c] < 128)
                        edge = true;
        out[x] = edge ? 255 : 0;
    }
}

bool CRegion::FeatherMask(const KitBitmapHandle& mask, double radius, KitBitmapHandle* out)
{
    if (!(radius > 0.0 && radius < kMaxFeather) || mask.BitsPerPixel != 8)
        return false;
    const int grow = int(2 * radius), inset = int(radius);
    KitBitmapHandle soft;
    if (!regionmask::Allocate(&soft, mask.Width + grow, mask.Height + grow))
        return false;
    {
        const RegionHost::WaitCursor wait(m_pView);
        regionmask::Paint(&soft, mask, inset, inset);
        GaussianBlurBitmap(&soft, radius, radius);
    }
    regionmask::Adopt(out, &soft);
    return true;
}

void CRegion::ReplaceMorphed(KitBitmapHandle* morphed, int grow, bool threshold)
{
    InstallMask(morphed, POINT{m_ptOffset.x - grow, m_ptOffset.y - grow});
    Finish(threshold);
}

BOOL CRegion::Feather(double radius)
{
    KitBitmapHandle soft;
    if (!m_bHasSelection || !FeatherMask(m_mask, radius, &soft))
        return FALSE;
    ReplaceMorphed(&soft, int(radius), true);
    return TRUE;
}

BOOL CRegion::Expand(int pixels)
{
    KitBitmapHandle grown;
    if (pixels < 1 || !m_bHasSelection ||
        !regionmask::Allocate(&grown, m_mask.Width + 2 * pixels, m_mask.Height + 2 * pixels))
        return FALSE;
    regionmask::Paint(&grown, m_mask, pixels, pixels);
    {
        const RegionHost::WaitCursor wait(m_pView);
        MorphDisc(&grown, pixels, 255, std::greater<int>());
    }
    ReplaceMorphed(&grown, pixels, false);
    return TRUE;
}

BOOL CRegion::Contract(int pixels)
{
    KitBitmapHandle shrunk;
    if (pixels < 1 || !m_bHasSelection || KitCopyBitmap(&shrunk, &m_mask) != 1)
        return FALSE;
    {
        const RegionHost::WaitCursor wait(m_pView);
        MorphDisc(&shrunk, pixels, 0, std::less<int>());
    }
    const int w = m_mask.Width - 2 * pixels, h = m_mask.Height - 2 * pixels;
    KitBitmapHandle inner;
    // Nothing is left of a selection narrower than twice the amount.
    if (w > 0 && h > 0 && KitCopyBitmapRect(&inner, &shrunk, pixels, pixels, w, h) == 1) {
        ReplaceMorphed(&inner, -pixels, false);
    } else {
        FreeMask();
        DropMask();
        UpdateOutline();
    }
    KitFreeBitmap(&shrunk);
    return TRUE;
}

BOOL CRegion::Border(int pixels)
{
    KitBitmapHandle band;
    if (pixels < 1 || !m_bHasSelection ||
        !regionmask::Allocate(&band, m_mask.Width + 2 * pixels, m_mask.Height + 2 * pixels))
        return FALSE;
    {
        const RegionHost::WaitCursor wait(m_pView);
        regionmask::Paint(&band, m_mask, pixels, pixels);
        const std::vector<BYTE> edges = EdgeMap(band);
        if (pixels == 1)
            for (int y = 0; y < band.Height; ++y)
                std::memcpy(band.Row(y), edges.data() + std::size_t(y) * std::size_t(band.Width),
                            std::size_t(band.Width));
        else
            ConeBand(&band, edges, pixels);
    }
    ReplaceMorphed(&band, pixels, true);
    return TRUE;
}
