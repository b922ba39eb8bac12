/*
 * Converts between byte triples and HSV by lookup. The constructor fills the tables, mostly from
 * the helpers in namespace blend; ToHsv and ToRgb then only read them, so threads can share the
 * one instance. Both work in place and index straight by the values, which therefore have to be
 * 0..255.
 */
#include "model/HsvTables.h"

#include <algorithm>

#include "model/BlendKernels.h"

namespace {

// Differences -255..255 shift to 0..510. The last index, (2 * 511 + 510) * 256 + 255 = 392447, is
// the last entry of the 3 * 511 * 256 table.
int HueIndex(int sector, int difference, int delta) { return ((sector * 511) + difference + 255) * 256 + delta; }

} // namespace

const HsvTables& HsvTables::Get()
{
    static const HsvTables tables;
    return tables;
}

HsvTables::HsvTables() : m_saturation(65536), m_hue(3 * 511 * 256)
{
    for (int mx = 0; mx < 256; ++mx)
        for (int mn = 0; mn <= mx; ++mn)
            m_saturation[mx * 256 + mn] = BYTE(blend::SaturationByte(mx, mn));
    // No channel difference exceeds max - min, so only -delta..delta is filled.
    for (int sector = 0; sector < 3; ++sector)
        for (int delta = 1; delta < 256; ++delta)
            for (int difference = -delta; difference <= delta; ++difference)
                m_hue[HueIndex(sector, difference, delta)] = BYTE(blend::HueByte(difference, delta, sector));
    for (int h = 0; h < 256; ++h) {
        m_sector[h] = BYTE(std::min(blend::HueSector(h), 6));
        m_v[h] = h / 255.0;
        m_fraction[h] = blend::HueFraction(h);
        m_sf[h] = blend::SaturationFactor(h);
    }
}

void HsvTables::ToHsv(int* c0, int* c1, int* c2) const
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

void HsvTables::ToRgb(int* h, int* s, int* v) const
{
    if (*s == 0) {
        *h = *v;
        *s = *v;
        return;
    }
    const int sector = m_sector[*h];
    // Sector 6 marks a hue past the circle; the values stay as they came, as in HSVToRGB.
    if (sector > 5)
        return;
    const double vf = m_v[*v], sf = m_sf[*s], f = m_fraction[*h];
    blend::PutSector(sector, vf, blend::FactorP(sf) * vf, blend::FactorQ(f, sf) * vf, blend::FactorT(f, sf) * vf, h,
                     s, v);
}
