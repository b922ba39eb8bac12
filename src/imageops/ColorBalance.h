#pragma once

// The colour balance: three sliders (0 cyan-red, 1 magenta-green, 2
// yellow-blue) for each tone range (0 shadows, 1 midtones, 2 highlights),
// whole numbers -100..100, and the choice to keep each pixel's lightness.
//
// Weighting curves, v = 0..255: rising A[v] = 1.075 - 1 / (v * 0.0625 + 1),
// falling D[v] = A[255 - v], bell B[v] = 0.667 * (1 - ((v - 127) / 127)^2).
// Slider s gives the red, green or blue table: for each level i, n = i +
// trunc(shadow[i] * value[s][0]), then n += trunc(B[n] * value[s][1]), then
// n += trunc(highlight[n] * value[s][2]), clamped to 0..255 after each
// step; shadows weigh by B for a positive value and D otherwise,
// highlights by A for a positive value and B otherwise.
//
// With the lightness kept, the mapped pixel is taken to hue, lightness and
// saturation on the 0..255 scale, given the source pixel's lightness
// trunc((max + min) * 0.5) and taken back (HlsFromRgb and RgbFromHls).

#include "imageops/ToneTables.h"

namespace imageops {

struct ColorBalanceSettings {
    double value[3][3] = {};  // [slider][tone range]
    bool preserveLuminosity = true;
};

struct Hls {
    int h, l, s;
};

ChannelTables BuildColorBalanceTables(const ColorBalanceSettings& settings);
Hls HlsFromRgb(int r, int g, int b);
void RgbFromHls(const Hls& hls, int* r, int* g, int* b);

// source into target (24-bit, one size, may be the same bitmap).
void ApplyColorBalance(const KitBitmapHandle& source, KitBitmapHandle* target, const ChannelTables& tables,
                       bool preserveLuminosity);

} // namespace imageops
