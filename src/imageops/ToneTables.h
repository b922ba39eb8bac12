#pragma once

// The colour corrections that map each channel byte through a table of its
// own: contrast, tones (solarize), brightness, and the tables that levels
// and colour balance build. Bytes of a 24-bit pixel are blue, green, red.
//
// Contrast, value v in -1000..1000 (the dialog's -100..100 times 10):
//   each byte c becomes floor(127.5 + (c - 127.5) * f + 0.5), clamped to
//   0..255, with f = (1000 + v) / 1000 for v <= 0 and 1000 / (1000 - v)
//   for v > 0; v = 1000 leaves only 0 (c <= 127) and 255 (c >= 128) and
//   v = -1000 makes every byte 128. Scaling about 127.5 keeps the
//   correction symmetric: the inverse image gets the inverse result.
// Tones, threshold t in 0..255: a byte c below t becomes 255 - c, the
//   others stay, so the dialog's starting value 0 changes nothing.
// Brightness, value v in -1000..1000: a byte c becomes
//   floor(c + (255 - c) * v / 1000 + 0.5) for v >= 0 (towards white) and
//   floor(c * (1000 + v) / 1000 + 0.5) for v < 0 (towards black).

#include <array>

#include "platform/WinTypes.h"

struct KitBitmapHandle;

namespace imageops {

using ToneTable = std::array<BYTE, 256>;

struct ChannelTables {
    ToneTable blue, green, red;
    // The same table for all three channels.
    static ChannelTables Uniform(const ToneTable& table) { return {table, table, table}; }
};

ToneTable IdentityTable();
ToneTable ContrastTable(int value);
ToneTable SolarizeTable(int threshold);
ToneTable BrightnessTable(int value);

// Maps every pixel of source into target (both 24-bit and of one size;
// they may be the same bitmap).
void ApplyChannelTables(const KitBitmapHandle& source, KitBitmapHandle* target, const ChannelTables& tables);

} // namespace imageops
