/*
 * Builds 256-entry look-up tables for tone corrections and runs bitmaps through them. Each builder
 * hands its formula to MakeTable, which evaluates it once per byte value, so a pixel costs three
 * look-ups however complex the formula is. The builders keep no state.
 */
#include "imageops/ToneTables.h"

#include <algorithm>
#include <cmath>

#include "kit/KitBitmapHandle.h"

namespace imageops {

namespace {

BYTE RoundClamped(double x)
{
    // The clamp comes before the cast because converting a double outside the byte range is
    // undefined.
    return BYTE(std::clamp(std::floor(x + 0.5), 0.0, 255.0));
}

template <class Rule>
ToneTable MakeTable(Rule rule)
{
    ToneTable table;
    for (int c = 0; c < 256; ++c)
        table[c] = rule(c);
    return table;
}

} // namespace

ToneTable IdentityTable()
{
    return MakeTable([](int c) { return BYTE(c); });
}

ToneTable ContrastTable(int value)
{
    const int v = std::clamp(value, -1000, 1000);
    // The full value is handled apart, as the factor below would divide by zero.
    if (v == 1000)
        return MakeTable([](int c) { return BYTE(c < 128 ? 0 : 255); });
    // For v = 500 the factor is 2, so byte 100 becomes 127.5 - 55 = 72.5, rounded to 73.
    const double f = v <= 0 ? (1000.0 + v) / 1000.0 : 1000.0 / (1000.0 - v);
    return MakeTable([f](int c) { return RoundClamped(127.5 + (c - 127.5) * f); });
}

ToneTable SolarizeTable(int threshold)
{
    // The threshold is not clamped: 0 or less gives the identity, above 255 inverts every byte.
    return MakeTable([threshold](int c) { return BYTE(c < threshold ? 255 - c : c); });
}

ToneTable BrightnessTable(int value)
{
    const int v = std::clamp(value, -1000, 1000);
    return MakeTable([v](int c) {
        // For v = 500 byte 100 becomes 100 + 77.5, rounded to 178; for v = -500 it becomes 50.
        return RoundClamped(v >= 0 ? c + (255 - c) * v / 1000.0 : c * (1000.0 + v) / 1000.0);
    });
}

void ApplyChannelTables(const KitBitmapHandle& source, KitBitmapHandle* target, const ChannelTables& tables)
{
    const BYTE* const blue = tables.blue.data();
    const BYTE* const green = tables.green.data();
    const BYTE* const red = tables.red.data();
    const int width = std::min(source.Width, target->Width);
    for (int y = 0; y < std::min(source.Height, target->Height); ++y) {
        const BYTE* s = source.Row(y);
        BYTE* t = target->Row(y);
        // Four pixels at a time: independent look-ups keep the loads in flight.
        int x = 0;
        for (; x + 4 <= width; x += 4, s += 12, t += 12) {
            // All twelve bytes are looked up before the first store, so source and target may
            // share the row.
            const BYTE b0 = blue[s[0]], g0 = green[s[1]], r0 = red[s[2]];
            const BYTE b1 = blue[s[3]], g1 = green[s[4]], r1 = red[s[5]];
            const BYTE b2 = blue[s[6]], g2 = green[s[7]], r2 = red[s[8]];
            const BYTE b3 = blue[s[9]], g3 = green[s[10]], r3 = red[s[11]];
            t[0] = b0, t[1] = g0, t[2] = r0, t[3] = b1, t[4] = g1, t[5] = r1;
            t[6] = b2, t[7] = g2, t[8] = r2, t[9] = b3, t[10] = g3, t[11] = r3;
        }
        for (; x < width; ++x, s += 3, t += 3) {
            const BYTE b = blue[s[0]], g = green[s[1]], r = red[s[2]];
            t[0] = b, t[1] = g, t[2] = r;
        }
    }
}

} // namespace imageops
