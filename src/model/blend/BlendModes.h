#pragma once

// Blend-mode codes, the kernel signature and the one table that describes
// every named mode.

#include <array>

#include <QString>

#include "platform/WinTypes.h"

enum : int {
    BLEND_NORMAL = 100,
    BLEND_DISSOLVE = 101,
    BLEND_MULTIPLY = 102,
    BLEND_SCREEN = 103,
    BLEND_OVERLAY = 104,
    BLEND_SOFTLIGHT = 105,
    BLEND_HARDLIGHT = 106,
    BLEND_COLORDODGE = 107,
    BLEND_COLORBURN = 108,
    BLEND_DARKEN = 109,
    BLEND_LIGHTEN = 110,
    BLEND_DIFFERENCE = 111,
    BLEND_EXCLUSION = 112,
    BLEND_HUE = 113,
    BLEND_SATURATION = 114,
    BLEND_COLOR = 115,
    BLEND_LUMINOSITY = 116,
    BLEND_ERASE = 117,
    BLEND_DODGE_STROKE = 119,
    BLEND_BURN_STROKE = 120,
};

constexpr int kBlendModeCount = 17;

// Source colour s, target colour d (red first), result o; sa and da are read,
// oa receives the result alpha.
using BlendKernel = void (*)(BYTE s0, BYTE s1, BYTE s2, BYTE d0, BYTE d1, BYTE d2,
                             BYTE* o0, BYTE* o1, BYTE* o2, float* sa, float* da, float* oa);

struct BlendModeInfo {
    int code;
    const char* name;
    BlendKernel kernel;
    bool separable;    // each channel's result depends on that channel alone
    bool usesRandom;   // draws from the per-pixel noise source
};

// Indexed by code - 100.
extern const std::array<BlendModeInfo, kBlendModeCount> g_BlendModes;
extern const std::array<QString, kBlendModeCount> g_BlendModeNames;

constexpr bool IsNamedBlendMode(int code) { return code >= BLEND_NORMAL && code <= BLEND_LUMINOSITY; }

// The kernel of 101..116; BlendNormal for every other code.
BlendKernel GetBlendFunc(int mode);
