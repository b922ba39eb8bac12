#pragma once

// The levels correction: for the master channel (0) and red, green, blue
// (1, 2, 3) an input black and white point, a gamma and output levels.
//
// The table of colour channel k maps byte v to x = v / 255 passed through
// the transfer of channel k and then through the master's, and gives
// (int)(x * 255 + 0.5) after clamping x * 255 + 0.5 to 0..255; nothing is
// clamped between the two stages. The transfer of channel c on x:
//   x = x * 255 - inputBlack, divided by (inputWhite - inputBlack) unless
//   the two are equal; x = pow(x, 1 / gamma), mirrored for x < 0, unless
//   gamma is 0; x = x * (outputWhite - outputBlack) + outputBlack, or with
//   output black above output white outputBlack - (outputBlack -
//   outputWhite) * x; then x / 255.
//
// Histograms count the pixels whose coverage is not 0 (with a selection,
// only those it covers at all): 0 by grey level (int)(B * 0.11 + G * 0.59
// + R * 0.3) modulo 256, 1 to 3 by red, green and blue.

#include <array>
#include <cstdint>

#include "imageops/SelectionBlend.h"
#include "imageops/ToneTables.h"

namespace imageops {

struct LevelsChannel {
    double gamma = 1.0;
    int inputBlack = 0;
    int inputWhite = 255;
    int outputBlack = 0;
    int outputWhite = 255;
};

enum LevelsChannelIndex : int { kLevelsMaster = 0, kLevelsRed = 1, kLevelsGreen = 2, kLevelsBlue = 3 };

struct LevelsSettings {
    std::array<LevelsChannel, 4> channels;
};

using LevelsHistogram = std::array<std::uint32_t, 256>;
using LevelsHistograms = std::array<LevelsHistogram, 4>;

ChannelTables BuildLevelsTables(const LevelsSettings& settings);

// image 24-bit, mask its 8-bit coverage of the same size.
LevelsHistograms CountLevels(const KitBitmapHandle& image, const KitBitmapHandle& mask,
                             const SelectionPlacement& selection);

// The master channel reset; each colour channel's input points put where
// its histogram's tails pass 0.6 % of the counted pixels (gamma 1, output
// 0..255); a channel with no pixels gets 0 and 255.
void AutoLevels(LevelsSettings* settings, const LevelsHistograms& histograms);

} // namespace imageops
