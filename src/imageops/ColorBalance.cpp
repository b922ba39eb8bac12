/*
 * Shifts the colours of 24-bit pixels by tone range. BuildColorBalanceTables turns the slider
 * values into one lookup table per channel, using weighting curves that are computed once and
 * shared. ApplyColorBalance sends each pixel through the tables and, if lightness is kept, through
 * HlsFromRgb and RgbFromHls as well.
 */
#include "imageops/ColorBalance.h"

#include <algorithm>
#include <array>

#include "kit/KitBitmapHandle.h"

namespace imageops {

namespace {

using Curve = std::array<double, 256>;

struct Curves {
    Curve rising, falling, bell;
};

const Curves& WeightingCurves()
{
    static const Curves curves = [] {
        Curves c;
        for (int v = 0; v < 256; ++v) {
            c.rising[v] = 1.075 - 1 / (v * 0.0625 + 1);
            const double d = (v - 127.0) / 127;
            c.bell[v] = 0.667 * (1 - d * d);
        }
        // Needs its own loop: falling[0] reads rising[255], which the first loop fills last.
        for (int v = 0; v < 256; ++v)
            c.falling[v] = c.rising[255 - v];
        return c;
    }();
    return curves;
}

ToneTable SliderTable(const double (&value)[3])
{
    const Curves& c = WeightingCurves();
    const Curve& shadow = value[0] > 0 ? c.bell : c.falling;
    const Curve& highlight = value[2] > 0 ? c.rising : c.bell;
    ToneTable table;
    for (int i = 0; i < 256; ++i) {
        // Each step looks up its weight at the level the step before produced, so the clamp also
        // keeps n a valid index. With only the midtone value set, to 50, level 127 gains int(0.667
        // * 50) = 33 and becomes 160.
        int n = std::clamp(i + int(shadow[i] * value[0]), 0, 255);
        n = std::clamp(n + int(c.bell[n] * value[1]), 0, 255);
        n = std::clamp(n + int(highlight[n] * value[2]), 0, 255);
        table[i] = BYTE(n);
    }
    return table;
}

// One channel's level at position x of a hue circle 255 long: it climbs from m1 to m2 up to 42.5,
// stays there to 127.5, falls back by 170 and rests at m1. For hue 0, red is read at 85 (m2),
// green at 0 (m1) and blue at -85, wrapped to 170 (m1).
int HueComponent(double x, double m1, double m2)
{
    if (x > 255)
        x -= 255;
    else if (x < 0)
        x += 255;
    if (x < 42.5)
        return int(255 * (m1 + (m2 - m1) * x / 42.5));
    if (x < 127.5)
        return int(255 * m2);
    if (x < 170)
        return int(255 * (m1 + (m2 - m1) * (170 - x) / 42.5));
    return int(255 * m1);
}

} // namespace

ChannelTables BuildColorBalanceTables(const ColorBalanceSettings& s)
{
    return {SliderTable(s.value[2]), SliderTable(s.value[1]), SliderTable(s.value[0])};
}

Hls HlsFromRgb(int r, int g, int b)
{
    const int max = std::max({r, g, b}), min = std::min({r, g, b});
    const double l = (max + min) * 0.5;
    // A grey has no hue, and delta would be a zero divisor below.
    if (max == min)
        return {0, int(l), 0};
    const double delta = max - min;
    const double s = l < 128 ? delta * 255 / (max + min) : delta * 255 / (511 - max - min);
    double h = r == max ? (g - b) / delta : (g == max ? (b - r) / delta + 2 : (r - g) / delta + 4);
    h *= 42.5;
    // Negative when red is largest and blue exceeds green: (255, 0, 128) gives about -21.3, stored
    // as 233.
    if (h < 0)
        h += 255;
    else if (h > 255)
        h -= 255;
    return {int(h), int(l), int(s)};
}

void RgbFromHls(const Hls& c, int* r, int* g, int* b)
{
    if (c.s == 0) {
        *r = *g = *b = c.l;
        return;
    }
    const double m2 = c.l < 128 ? c.l * (255.0 + c.s) / 65025 : (c.l + c.s - c.l * c.s / 255.0) / 255;
    const double m1 = c.l * 2 / 255.0 - m2;
    *r = HueComponent(c.h + 85.0, m1, m2);
    *g = HueComponent(c.h, m1, m2);
    *b = HueComponent(c.h - 85.0, m1, m2);
}

void ApplyColorBalance(const KitBitmapHandle& source, KitBitmapHandle* target, const ChannelTables& tables,
                       bool preserveLuminosity)
{
    if (!preserveLuminosity) {
        ApplyChannelTables(source, target, tables);
        return;
    }
    for (int y = 0; y < source.Height; ++y) {
        const BYTE* s = source.Row(y);
        BYTE* t = target->Row(y);
        for (int x = 0; x < source.Width; ++x, s += 3, t += 3) {
            Hls hls = HlsFromRgb(tables.red[s[2]], tables.green[s[1]], tables.blue[s[0]]);
            // Lightness comes from the unmapped source pixel. All of s is read before t is
            // written, which lets both be the same bitmap.
            hls.l = int((std::max({s[0], s[1], s[2]}) + std::min({s[0], s[1], s[2]})) * 0.5);
            int r, g, b;
            RgbFromHls(hls, &r, &g, &b);
            t[0] = BYTE(std::clamp(b, 0, 255));
            t[1] = BYTE(std::clamp(g, 0, 255));
            t[2] = BYTE(std::clamp(r, 0, 255));
        }
    }
}

} // namespace imageops
