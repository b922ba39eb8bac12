/*
 * Runs the blend kernels once over the byte inputs a pixel can produce, so that pixel loops read
 * tables instead of dividing.
 */
#include "model/blend/HsvTables.h"

#include <algorithm>

#include "model/blend/BlendKernels.h"

const HsvTables& HsvTables::Get()
{
    static const HsvTables tables;
    return tables;
}

HsvTables::HsvTables() : m_saturation(65536), m_hue(3 * 511 * 256 + 3)
{
    for (int mx = 0; mx < 256; ++mx)
        for (int mn = 0; mn <= mx; ++mn)
            m_saturation[mx * 256 + mn] = BYTE(blend::SaturationByte(mx, mn));
    // Two channels differ by at most max - min, so slots beyond delta stay 0.
    for (int sector = 0; sector < 3; ++sector)
        for (int delta = 1; delta < 256; ++delta)
            for (int difference = -delta; difference <= delta; ++difference)
                m_hue[HueIndex(sector, difference, delta)] = BYTE(blend::HueByte(difference, delta, sector));
    for (int h = 0; h < 256; ++h) {
        // ToRgb treats every sector above 5 alike, so capping at 6 loses nothing.
        m_sector[h] = BYTE(std::min(blend::HueSector(h), 6));
        m_v[h] = h / 255.0;
        m_fraction[h] = blend::HueFraction(h);
        m_sixths[h] = h / 42.5;
        m_sf[h] = blend::SaturationFactor(h);
    }
}
