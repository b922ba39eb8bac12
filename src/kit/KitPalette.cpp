/*
 * Fills caller-supplied tables with palettes, either computed from count alone or drawn from the
 * pixels of an image. The image path reads rows as blue, green, red triples and gathers two things
 * in one pass: the set of distinct colours and a histogram of 5-bit channels. A small enough set
 * is itself the answer; otherwise the histogram goes to a median cut, whose boxes are shrunk to
 * their occupied bins, split until there are count of them or none can be divided, and averaged.
 * Channel arrays run blue, green, red, and out must have room for count entries.
 */
#include "kit/KitPalette.h"

#include "kit/KitPixelAccess.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kitpal {

namespace {

// Takes red first although RGBQUAD stores blue first; the casts are needed because braces reject
// narrowing from int.
constexpr RGBQUAD Rgb(int r, int g, int b) { return RGBQUAD{BYTE(b), BYTE(g), BYTE(r), 0}; }

constexpr std::array<RGBQUAD, 16> kBasic = {
    Rgb(0, 0, 0),     Rgb(128, 0, 0),   Rgb(0, 128, 0),   Rgb(128, 128, 0), Rgb(0, 0, 128),   Rgb(128, 0, 128),
    Rgb(0, 128, 128), Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(255, 255, 0),
    Rgb(0, 0, 255),   Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 255, 255)};

// The twenty colours a display palette always holds: the basic sixteen and
// four pastels, first ten and last ten.
constexpr std::array<RGBQUAD, 20> kStatic = {
    Rgb(0, 0, 0),       Rgb(128, 0, 0),     Rgb(0, 128, 0),     Rgb(128, 128, 0),   Rgb(0, 0, 128),
    Rgb(128, 0, 128),   Rgb(0, 128, 128),   Rgb(192, 192, 192), Rgb(192, 220, 192), Rgb(166, 202, 240),
    Rgb(255, 251, 240), Rgb(160, 160, 164), Rgb(128, 128, 128), Rgb(255, 0, 0),     Rgb(0, 255, 0),
    Rgb(255, 255, 0),   Rgb(0, 0, 255),     Rgb(255, 0, 255),   Rgb(0, 255, 255),   Rgb(255, 255, 255)};

int CopyTable(const RGBQUAD* table, int size, int count, RGBQUAD* out)
{
    const int n = std::min(size, count);
    std::copy_n(table, n, out);
    return n;
}

// A box of the median cut over the 5-5-5 colour histogram.
struct Box {
    int lo[3], hi[3];  // inclusive bounds per channel (blue, green, red), 0..31
    std::int64_t pixels = 0;
};

constexpr int Bin(int b, int g, int r) { return (r << 10) | (g << 5) | b; }

// The 5-bit bins decide where boxes are cut, but sum adds up the full 8-bit channel values, so a
// mean is not limited to steps of 8.
struct Histogram {
    std::vector<std::int64_t> count = std::vector<std::int64_t>(32768, 0);
    std::vector<std::array<std::int64_t, 3>> sum = std::vector<std::array<std::int64_t, 3>>(32768, {0, 0, 0});
};

// Tightens the box to its occupied bins and recounts its pixels. Split relies on this: with pixels
// at both ends of the side it cuts, each half is sure to hold some. An empty box keeps its bounds,
// since lo and hi would still be inverted.
void Shrink(Box& box, const Histogram& h)
{
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    box.pixels = 0;
    for (int r = box.lo[2]; r <= box.hi[2]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[0]; b <= box.hi[0]; ++b) {
                const std::int64_t n = h.count[std::size_t(Bin(b, g, r))];
                if (n == 0)
                    continue;
                box.pixels += n;
                const int c[3] = {b, g, r};
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], c[k]);
                    hi[k] = std::max(hi[k], c[k]);
                }
            }
    if (box.pixels > 0)
        for (int k = 0; k < 3; ++k) {
            box.lo[k] = lo[k];
            box.hi[k] = hi[k];
        }
}

// Splits at the median of the box's pixels along its longest side.
bool Split(Box& box, Box* other, const Histogram& h)
{
    // Ties keep the earlier channel: blue before green, green before red.
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (box.hi[k] - box.lo[k] > box.hi[axis] - box.lo[axis])
            axis = k;
    // The longest side is one bin wide, so the whole box is a single bin.
    if (box.hi[axis] == box.lo[axis])
        return false;
    std::vector<std::int64_t> slab(32, 0);
    for (int r = box.lo[2]; r <= box.hi[2]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[0]; b <= box.hi[0]; ++b) {
                const int c[3] = {b, g, r};
                slab[std::size_t(c[axis])] += h.count[std::size_t(Bin(b, g, r))];
            }
    std::int64_t seen = 0;
    int cut = box.lo[axis];
    // Ends at hi - 1 at the latest, leaving at least one slab for the other box. Slabs 0 to 3 with
    // 60, 10, 10 and 20 pixels are cut after slab 0, as 2 * 60 >= 100; with 10, 10, 10 and 70 the
    // cut falls after slab 2.
    for (; cut < box.hi[axis] - 1; ++cut) {
        seen += slab[std::size_t(cut)];
        if (2 * seen >= box.pixels)
            break;
    }
    *other = box;
    box.hi[axis] = cut;
    other->lo[axis] = cut + 1;
    Shrink(box, h);
    Shrink(*other, h);
    return true;
}

RGBQUAD MeanOf(const Box& box, const Histogram& h)
{
    std::int64_t n = 0, s[3] = {0, 0, 0};
    for (int r = box.lo[2]; r <= box.hi[2]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[0]; b <= box.hi[0]; ++b) {
                const std::size_t i = std::size_t(Bin(b, g, r));
                n += h.count[i];
                for (int k = 0; k < 3; ++k)
                    s[k] += h.sum[i][std::size_t(k)];
            }
    // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3. The division
    // needs a box that holds pixels.
    const auto mean = [n](std::int64_t v) { return BYTE((v + n / 2) / n); };
    return RGBQUAD{mean(s[0]), mean(s[1]), mean(s[2]), 0};
}

int MedianCut(const Histogram& h, int count, RGBQUAD* out)
{
    std::vector<Box> boxes(1, Box{{0, 0, 0}, {31, 31, 31}, 0});
    Shrink(boxes[0], h);
    std::vector<bool> solid(1, false);  // boxes that cannot be split further
    // Each pass adds a box or marks one solid, so the loop ends. Colours sharing a bin cannot be
    // separated: 300 of them in one bin yield a single entry, and the answer is then below count.
    while (int(boxes.size()) < count) {
        int pick = -1;
        for (int i = 0; i < int(boxes.size()); ++i)
            if (!solid[std::size_t(i)] && (pick < 0 || boxes[std::size_t(i)].pixels > boxes[std::size_t(pick)].pixels))
                pick = i;
        if (pick < 0)
            break;
        Box other{};
        if (!Split(boxes[std::size_t(pick)], &other, h)) {
            solid[std::size_t(pick)] = true;
            continue;
        }
        boxes.push_back(other);
        solid.push_back(false);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        out[i] = MeanOf(boxes[i], h);
    return int(boxes.size());
}

} // namespace

int GreyPalette(int count, RGBQUAD* out)
{
    for (int i = 0; i < count; ++i) {
        // Rounded to nearest, so three levels are 0, 128 and 255; the test on count avoids
        // dividing by zero for a single entry.
        const BYTE v = BYTE(count > 1 ? (i * 255 + (count - 1) / 2) / (count - 1) : 0);
        out[i] = RGBQUAD{v, v, v, 0};
    }
    return count;
}

int FixedPalette(int count, RGBQUAD* out)
{
    if (count <= 4)
        return GreyPalette(count, out);
    if (count <= 16)
        return CopyTable(kBasic.data(), int(kBasic.size()), count, out);
    // Blue runs fastest, so entry r * 32 + g * 4 + b holds a given triple. A count below 256 cuts
    // the table short at the high reds.
    int n = 0;
    for (int r = 0; r < 8 && n < count; ++r)
        for (int g = 0; g < 8 && n < count; ++g)
            for (int b = 0; b < 4 && n < count; ++b)
                out[n++] = Rgb(r * 255 / 7, g * 255 / 7, b * 255 / 3);
    return n;
}

int WindowsPalette(int count, RGBQUAD* out)
{
    if (count <= 16)
        return FixedPalette(count, out);
    // The parts add up to 10 + 216 + 20 + 10 = 256 entries, with the static colours split between
    // the two ends.
    std::vector<RGBQUAD> table(kStatic.begin(), kStatic.begin() + 10);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table.push_back(Rgb(r * 51, g * 51, b * 51));
    // Dividing by 21 keeps these greys between 12 and 242, clear of the black and white already in
    // the table.
    for (int i = 1; i <= 20; ++i)
        table.push_back(Rgb(i * 255 / 21, i * 255 / 21, i * 255 / 21));
    table.insert(table.end(), kStatic.begin() + 10, kStatic.end());
    return CopyTable(table.data(), int(table.size()), count, out);
}

int OptimizedPalette(const KitBitmapHandle& image, int count, RGBQUAD* out)
{
    auto h = std::make_unique<Histogram>();
    std::unordered_map<std::uint32_t, int> distinct;
    std::vector<BYTE> row(std::size_t(image.Width) * 3 + 1);
    for (int y = 0; y < image.Height; ++y) {
        kitpx::ReadRowBgr(image, y, row.data());
        for (int x = 0; x < image.Width; ++x) {
            const BYTE* p = row.data() + 3 * x;
            // The set stops growing at count + 1 colours, which is enough to rule out an exact
            // palette and keeps it small for photographs.
            if (int(distinct.size()) <= count)
                distinct.emplace(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16, 0);
            const std::size_t bin = std::size_t(Bin(p[0] >> 3, p[1] >> 3, p[2] >> 3));
            h->count[bin] += 1;
            for (int k = 0; k < 3; ++k)
                h->sum[bin][std::size_t(k)] += p[k];
        }
    }
    if (int(distinct.size()) <= count) {
        std::vector<std::uint32_t> keys;
        for (const auto& entry : distinct)
            keys.push_back(entry.first);
        // Map order is unspecified; sorting makes the palette repeatable, ordered by red, then
        // green, then blue, as red is in the highest byte used.
        std::sort(keys.begin(), keys.end());
        for (std::size_t i = 0; i < keys.size(); ++i)
            out[i] = RGBQUAD{BYTE(keys[i]), BYTE(keys[i] >> 8), BYTE(keys[i] >> 16), 0};
        return int(keys.size());
    }
    return MedianCut(*h, count, out);
}

} // namespace kitpal
