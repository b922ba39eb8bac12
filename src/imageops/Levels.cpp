/*
 * Builds lookup tables from levels settings, counts the histograms of the pixels in use and
 * derives automatic settings from those counts. CountLevels feeds AutoLevels, whose settings
 * BuildLevelsTables can then turn into tables, one per colour channel with the master already
 * worked in.
 */
#include "imageops/Levels.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "kit/KitBitmapHandle.h"

namespace imageops {

namespace {

double Transfer(const LevelsChannel& c, double x)
{
    // Takes and returns a share of 255 and does not clamp. With input 50..150, gamma 1 and output
    // 0..255, the value 100 becomes (100 - 50) / 100 = 0.5.
    x = x * 255 - c.inputBlack;
    if (c.inputWhite != c.inputBlack)
        x /= c.inputWhite - c.inputBlack;
    // A negative base with a fractional exponent would give NaN, so the power is taken of the
    // magnitude and the sign put back. A gamma of 0 skips the step, as 1 / gamma has no finite
    // value.
    if (c.gamma != 0)
        x = x >= 0 ? std::pow(x, 1 / c.gamma) : -std::pow(-x, 1 / c.gamma);
    if (c.outputWhite >= c.outputBlack)
        x = x * (c.outputWhite - c.outputBlack) + c.outputBlack;
    else
        x = c.outputBlack - (c.outputBlack - c.outputWhite) * x;
    return x / 255;
}

ToneTable ChannelTable(const LevelsChannel& channel, const LevelsChannel& master)
{
    ToneTable table;
    for (int v = 0; v < 256; ++v) {
        // The master works on the channel's unrounded result; only the final value is rounded and
        // clamped, so 0.5 becomes 128.
        const double x = Transfer(master, Transfer(channel, v / 255.0));
        table[v] = BYTE(int(std::clamp(x * 255.0 + 0.5, 0.0, 255.0)));
    }
    return table;
}

bool Covered(const SelectionPlacement& selection, int x, int y)
{
    // Without a mask every point counts and the bounds are not looked at.
    if (!selection.mask)
        return true;
    const CRect& b = selection.bounds;
    if (x < b.left || y < b.top || x >= b.right || y >= b.bottom)
        return false;
    return selection.mask->Row(y - b.top)[x - b.left] != 0;
}

// The input point where the share of pixels beyond it, walked from one end,
// stops coming nearer to the 0.6 % tail; from stays when it never does.
int TailPoint(const LevelsHistogram& count, double total, int from, int step, int keep)
{
    double sum = 0;
    for (int i = from; i != from + 255 * step; i += step) {
        sum += count[i];
        // Compares the share with and without the next level. With a total of 1000 and counts 2,
        // 3, 5 from level 0, the shares are 0.002, 0.005 and 0.010; the last is further from 0.006
        // than 0.005 is, so the result is 2.
        if (std::fabs((sum + count[i + step]) / total - 0.006) > std::fabs(sum / total - 0.006))
            return i + step;
    }
    return keep;
}

} // namespace

ChannelTables BuildLevelsTables(const LevelsSettings& s)
{
    // The order is blue, green, red, the byte order of a pixel.
    const LevelsChannel& master = s.channels[kLevelsMaster];
    return {ChannelTable(s.channels[kLevelsBlue], master), ChannelTable(s.channels[kLevelsGreen], master),
            ChannelTable(s.channels[kLevelsRed], master)};
}

LevelsHistograms CountLevels(const KitBitmapHandle& image, const KitBitmapHandle& mask,
                             const SelectionPlacement& selection)
{
    LevelsHistograms h{};
    for (int y = 0; y < image.Height; ++y) {
        const BYTE* p = image.Row(y);
        const BYTE* m = mask.Row(y);
        for (int x = 0; x < image.Width; ++x, p += 3) {
            // The layer's mask is indexed by image position, but the selection needs the position
            // shifted by the image's origin.
            if (m[x] == 0 || !Covered(selection, selection.imageOrigin.x + x, selection.imageOrigin.y + y))
                continue;
            ++h[kLevelsMaster][int(p[0] * 0.11 + p[1] * 0.59 + p[2] * 0.3) & 255];
            ++h[kLevelsRed][p[2]];
            ++h[kLevelsGreen][p[1]];
            ++h[kLevelsBlue][p[0]];
        }
    }
    return h;
}

void AutoLevels(LevelsSettings* settings, const LevelsHistograms& histograms)
{
    settings->channels[kLevelsMaster] = LevelsChannel();
    for (int k = kLevelsRed; k <= kLevelsBlue; ++k) {
        LevelsChannel& c = settings->channels[k];
        c.gamma = 1.0;
        c.outputBlack = 0;
        c.outputWhite = 255;
        const LevelsHistogram& count = histograms[k];
        const double total = std::accumulate(count.begin(), count.end(), 0.0);
        // With nothing counted the full range is set, which also keeps TailPoint from dividing by
        // zero.
        if (total == 0) {
            c.inputBlack = 0;
            c.inputWhite = 255;
            continue;
        }
        // Black is sought upwards from 0 and white downwards from 255; each keeps its present
        // setting if the walk finds no stopping point.
        c.inputBlack = TailPoint(count, total, 0, 1, c.inputBlack);
        c.inputWhite = TailPoint(count, total, 255, -1, c.inputWhite);
    }
}

} // namespace imageops
