#pragma once

// RGBToHSV and HSVToRGB served from tables of their parts, for the
// component compositors: the same results for every byte triple, without
// the divisions.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "model/blend/BlendKernels.h"
#include "platform/WinTypes.h"

class HsvTables {
public:
    // Built once, on first use, safely from any thread.
    static const HsvTables& Get();

    // As RGBToHSV and HSVToRGB, for values 0..255; inline, so that the
    // channels stay in registers in the compositors' pixel loops.
    [[gnu::always_inline]] void ToHsv(int* c0, int* c1, int* c2) const
    {
        const int mx = std::max({*c0, *c1, *c2});
        const int mn = std::min({*c0, *c1, *c2});
        // Chosen without branches; a grey (max = min) reads the 0 kept at delta 0.
        const int sector = *c0 == mx ? 0 : *c1 == mx ? 1 : 2;
        const int difference[3] = {*c1 - *c2, *c2 - *c0, *c0 - *c1};
        *c0 = m_hue[HueIndex(sector, difference[sector], mx - mn)];
        *c1 = m_saturation[mx * 256 + mn];
        *c2 = mx;
    }

    [[gnu::always_inline]] void ToRgb(int* h, int* s, int* v) const
    {
        if (*s == 0) {
            *h = *v;
            *s = *v;
            return;
        }
        const int sector = m_sector[*h];
        if (sector > 5)
            return;
        const double vf = m_v[*v], sf = m_sf[*s], f = m_fraction[*h];
        blend::PutSector(sector, vf, blend::FactorP(sf) * vf, blend::FactorQ(f, sf) * vf, blend::FactorT(f, sf) * vf,
                         h, s, v);
    }

    // The tables themselves, for the vector row loops. The hue table
    // carries three bytes of padding, so a 32-bit load at any index stays
    // inside it.
    static int HueIndex(int sector, int difference, int delta)
    {
        return ((sector * 511) + difference + 255) * 256 + delta;
    }
    // v / divisor for a byte v as the division rounds it, for the vector
    // loops: the product by the rounded reciprocal, corrected once by its
    // exact remainder, for the tables' divisors 42.5 and 255 (the tests
    // see every byte).
    [[gnu::always_inline]] static double ByteQuotient(int v, double divisor)
    {
        const double r = 1.0 / divisor, q = v * r;
        return std::fma(std::fma(-q, divisor, double(v)), r, q);
    }
    const BYTE* Hues() const { return m_hue.data(); }                // by HueIndex
    // hh of a hue (h / 42.5): its whole part is the sector i, the rest f.
    const double* HueSixths() const { return m_sixths.data(); }
    const double* Values() const { return m_v.data(); }              // vf of a value
    const double* SaturationFactors() const { return m_sf.data(); }  // sf of a saturation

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
    std::array<double, 256> m_sixths{};
};
