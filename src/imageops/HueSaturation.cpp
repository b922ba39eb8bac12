/*
 * Corrects a bitmap in two passes: a hue and chroma shift from source to target row by row, then a
 * brightness table applied to target in place. The first pass must fill target even when it has
 * nothing to shift, because the second reads only target.
 */
#include "imageops/HueSaturation.h"

#include <algorithm>
#include <cstring>

#include "imageops/HueSaturationRows.h"
#include "imageops/ToneTables.h"
#include "kit/KitBitmapHandle.h"

namespace imageops {

namespace {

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
    // The clamp keeps the factor within 0..2; a saturation of 500 gives 1.5.
    const float chromaScale = float(1000 + std::clamp(settings.saturation, -1000, 1000)) / 1000.0f;
    if (settings.hue == 0 && settings.saturation == 0) {
        CopyPixels(source, target);
    } else {
        // The processor is asked once per call, not per row.
        const auto shift = __builtin_cpu_supports("avx2") ? ShiftRowAvx2 : ShiftRowBaseline;
        for (int y = 0; y < source.Height; ++y)
            shift(source.Row(y), target->Row(y), source.Width, turn, chromaScale);
    }
    if (settings.brightness != 0)
        ApplyChannelTables(*target, target, ChannelTables::Uniform(BrightnessTable(settings.brightness)));
}

} // namespace imageops
