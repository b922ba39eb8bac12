/*
 * Holds one row per blend mode in a constant table, from which GetBlendFunc picks a kernel by mode
 * number and g_BlendModeNames takes its names at start-up.
 */
#include "model/blend/BlendModes.h"

#include "model/blend/BlendKernels.h"

// Rows must follow the mode numbers without gaps, as GetBlendFunc uses the distance from
// BLEND_NORMAL as the index: two above it is row 2, Multiply. With constinit the table is filled
// before NamesFromTable reads it during dynamic initialisation.
constinit const std::array<BlendModeInfo, kBlendModeCount> g_BlendModes = {{
    {BLEND_NORMAL, "Normal", BlendNormal, true, false},
    {BLEND_DISSOLVE, "Dissolve", BlendDissolve, false, true},
    {BLEND_MULTIPLY, "Multiply", BlendMultiply, true, false},
    {BLEND_SCREEN, "Screen", BlendScreen, true, false},
    {BLEND_OVERLAY, "Overlay", BlendOverlay, true, false},
    {BLEND_SOFTLIGHT, "Soft Light", BlendSoftLight, true, false},
    {BLEND_HARDLIGHT, "Hard Light", BlendHardLight, true, false},
    {BLEND_COLORDODGE, "Color Dodge", BlendColorDodge, true, false},
    {BLEND_COLORBURN, "Color Burn", BlendColorBurn, true, false},
    {BLEND_DARKEN, "Darken", BlendDarken, true, false},
    {BLEND_LIGHTEN, "Lighten", BlendLighten, true, false},
    {BLEND_DIFFERENCE, "Difference", BlendDifference, true, false},
    {BLEND_EXCLUSION, "Exclusion", BlendExclusion, true, false},
    {BLEND_HUE, "Hue", BlendHue, false, false},
    {BLEND_SATURATION, "Saturation", BlendSaturation, false, false},
    {BLEND_COLOR, "Color", BlendColor, false, false},
    {BLEND_LUMINOSITY, "Luminosity", BlendLuminosity, false, false},
}};

namespace {

std::array<QString, kBlendModeCount> NamesFromTable()
{
    std::array<QString, kBlendModeCount> names;
    for (int i = 0; i < kBlendModeCount; ++i)
        names[i] = QString::fromLatin1(g_BlendModes[i].name);
    return names;
}

} // namespace

const std::array<QString, kBlendModeCount> g_BlendModeNames = NamesFromTable();

BlendKernel GetBlendFunc(int mode)
{
    // Numbers outside the table fall back to Normal, so the index below stays between 1 and the
    // row of BLEND_LUMINOSITY.
    if (mode <= BLEND_NORMAL || mode > BLEND_LUMINOSITY)
        return BlendNormal;
    return g_BlendModes[mode - BLEND_NORMAL].kernel;
}
