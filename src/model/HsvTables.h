#pragma once

// RGBToHSV and HSVToRGB served from tables of their parts, for the
// component compositors: the same results for every byte triple, without
// the divisions.

#include <array>
#include <vector>

#include "platform/WinTypes.h"

class HsvTables {
public:
    // Built once, on first use, safely from any thread.
    static const HsvTables& Get();

    // As RGBToHSV and HSVToRGB, for values 0..255.
    void ToHsv(int* c0, int* c1, int* c2) const;
    void ToRgb(int* h, int* s, int* v) const;

private:
    HsvTables();

    std::vector<BYTE> m_saturation;  // max * 256 + min
    std::vector<BYTE> m_hue;         // ((sector * 511) + difference + 255) * 256 + delta
    // By byte: v / 255, f of a hue, sf of a saturation; small enough to
    // stay in the nearest cache.
    std::array<double, 256> m_v{};
    std::array<double, 256> m_fraction{};
    std::array<double, 256> m_sf{};
    std::array<BYTE, 256> m_sector{};
};
