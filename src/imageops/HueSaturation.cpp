#include "imageops/HueSaturation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "imageops/ToneTables.h"
#include "kit/KitBitmapHandle.h"

namespace imageops {

namespace {

// 1 / delta for every chroma a pixel can have; division is the slow part.
const std::array<float, 256>& Reciprocals()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int d = 1; d < 256; ++d)
            t[d] = 1.0f / float(d);
        return t;
    }();
    return table;
}

BYTE Nearest(float x)
{
    return BYTE(int(x + 0.5f));
}

// One pixel, bytes blue, green, red.
void ShiftPixel(const BYTE* s, BYTE* t, float turn, float chromaScale)
{
    const int b = s[0], g = s[1], r = s[2];
    const int max = std::max({r, g, b}), min = std::min({r, g, b});
    const int delta = max - min;
    if (delta == 0) {
        t[0] = BYTE(b), t[1] = BYTE(g), t[2] = BYTE(r);
        return;
    }
    const float inverse = Reciprocals()[delta];
    float hue = r == max ? float(g - b) * inverse : (g == max ? float(b - r) * inverse + 2 : float(r - g) * inverse + 4);
    hue += turn;
    hue -= 6.0f * std::floor(hue * (1.0f / 6.0f));
    const float chroma = std::min(float(delta) * chromaScale, float(max));
    const float low = float(max) - chroma;
    const int sextant = std::min(int(hue), 5);
    const float f = hue - float(sextant);
    const float rising = low + chroma * f, falling = low + chroma * (1 - f);
    float rr, gg, bb;
    switch (sextant) {
    case 0: rr = max, gg = rising, bb = low; break;
    case 1: rr = falling, gg = max, bb = low; break;
    case 2: rr = low, gg = max, bb = rising; break;
    case 3: rr = low, gg = falling, bb = max; break;
    case 4: rr = rising, gg = low, bb = max; break;
    default: rr = max, gg = low, bb = falling; break;
    }
    t[0] = Nearest(bb), t[1] = Nearest(gg), t[2] = Nearest(rr);
}

void CopyPixels(const KitBitmapHandle& source, KitBitmapHandle* target)
{
    if (&source == target)
        return;
    for (int y = 0; y < source.Height; ++y)
        std::memcpy(target->Row(y), source.Row(y), std::size_t(source.Width) * 3);
}

} // namespace

void AdjustHueSaturation(const KitBitmapHandle& source, KitBitmapHandle* target, const HueSaturationSettings& settings)
{
    const float turn = float(settings.hue) / 60.0f;
    const float chromaScale = float(1000 + std::clamp(settings.saturation, -1000, 1000)) / 1000.0f;
    if (settings.hue == 0 && settings.saturation == 0) {
        CopyPixels(source, target);
    } else {
        for (int y = 0; y < source.Height; ++y) {
            const BYTE* s = source.Row(y);
            BYTE* t = target->Row(y);
            for (int x = 0; x < source.Width; ++x, s += 3, t += 3)
                ShiftPixel(s, t, turn, chromaScale);
        }
    }
    if (settings.brightness != 0)
        ApplyChannelTables(*target, target, ChannelTables::Uniform(BrightnessTable(settings.brightness)));
}

} // namespace imageops
