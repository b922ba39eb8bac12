#pragma once

// Small layers with chosen pixels for the layer tests.

#include <random>

#include "platform/ArchiveTestSupport.h"
#include "model/blend/BlendModes.h"
#include "model/layers/CLayer.h"

namespace layertest {

struct Bgr {
    BYTE b, g, r;
    friend bool operator==(const Bgr&, const Bgr&) = default;
};

inline Bgr ColourAt(const CLayer& layer, int c, int r)
{
    const BYTE* p = layer.GetImage()->Row(r) + c * 3;
    return {p[0], p[1], p[2]};
}
inline int CoverageAt(const CLayer& layer, int c, int r) { return layer.GetMask()->Row(r)[c]; }
inline void SetPixel(CLayer& layer, int c, int r, Bgr colour, int coverage)
{
    BYTE* p = layer.Image()->Row(r) + c * 3;
    p[0] = colour.b;
    p[1] = colour.g;
    p[2] = colour.r;
    layer.Mask()->Row(r)[c] = BYTE(coverage);
}

// A layer of one colour and coverage at (x, y).
inline void MakeLayer(CLayer& layer, int x, int y, int w, int h, Bgr colour, int coverage)
{
    layer.Create(w, h, FILL_TRANSPARENT, 0);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            SetPixel(layer, c, r, colour, coverage);
    layer.SetPosition(x, y);
}

// Random colours; coverage mixes runs of 0 and 255 with random values.
inline void FillRandom(CLayer& layer, std::mt19937& rng)
{
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 3);
    for (int r = 0; r < layer.GetHeight(); ++r) {
        int k = kind(rng);
        for (int c = 0; c < layer.GetWidth(); ++c) {
            if (c % 7 == 0)
                k = kind(rng);
            const int cov = k == 0 ? 0 : k == 1 ? 255 : byte(rng);
            SetPixel(layer, c, r, {BYTE(byte(rng)), BYTE(byte(rng)), BYTE(byte(rng))}, cov);
        }
    }
}

// Random colours over one coverage value, every fifth pixel's coverage random.
// Every fifth pixel of the top half and every 97th of the bottom half take
// a random coverage, so that the bottom half has long runs of the one.
inline void FillMostlyUniform(CLayer& layer, std::mt19937& rng, int coverage)
{
    std::uniform_int_distribution<int> byte(0, 255);
    for (int r = 0; r < layer.GetHeight(); ++r)
        for (int c = 0; c < layer.GetWidth(); ++c) {
            const int every = 2 * r < layer.GetHeight() ? 5 : 97;
            SetPixel(layer, c, r, {BYTE(byte(rng)), BYTE(byte(rng)), BYTE(byte(rng))},
                     (r * layer.GetWidth() + c) % every == 0 ? byte(rng) : coverage);
        }
}

inline bool SamePixels(const CLayer& a, const CLayer& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (int r = 0; r < a.GetHeight(); ++r)
        for (int c = 0; c < a.GetWidth(); ++c)
            if (!(ColourAt(a, c, r) == ColourAt(b, c, r)) || CoverageAt(a, c, r) != CoverageAt(b, c, r))
                return false;
    return true;
}

using archivetest::Load;
using archivetest::Store;

} // namespace layertest
