// Laying dabs into the stroke buffer: the coverage of the tip (added up, or
// set stochastically in Dissolve mode), limited by the selection's gate,
// then the colours of a pattern or clone source under each dab pixel.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/blend/BlendModes.h"
#include "model/stroke/CToolLayer.h"

namespace {

// A run of one row of the dab: canvas column x and row y of its first
// pixel, its coverage bytes, tip bytes and gate bytes (nullptr where the
// gate allows everything).
struct Span {
    int x;
    int y;
    int n;
    BYTE* coverage;
    BYTE* colour;
    const BYTE* tip;
    const BYTE* gate;
};

// c + t - c t / 255 never exceeds 255: it equals ceil(255 - (255 - c)(255 - t) / 255).
// A closed gate acts as a tip value of 0, which leaves c as it is; masking
// the tip byte (rather than choosing per pixel) keeps the loop vectorised.
template <bool Gated>
void Accumulate(const Span& s)
{
    for (int i = 0; i < s.n; ++i) {
        const BYTE open = Gated ? BYTE(-int(s.gate[i] != 0)) : BYTE(255);
        const unsigned c = s.coverage[i], t = BYTE(s.tip[i] & open);
        s.coverage[i] = BYTE(c + t - c * t / 255u);
    }
}

void AccumulateSpan(const Span& s)
{
    if (s.gate)
        Accumulate<true>(s);
    else
        Accumulate<false>(s);
}

// The Dissolve dab's random number for a pixel, 0 to 254 like rand() mod
// 255: a hash of the dab's seed (from the stroke's start and the dab's
// serial) and the pixel's place, so that the same dabs give the same
// coverage and a dab laid again draws fresh numbers.
inline unsigned DabNoise(std::uint32_t rowSeed, int x)
{
    std::uint32_t h = rowSeed ^ (std::uint32_t(x) * 0x9E3779B1u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return unsigned((std::uint64_t(h) * 255u) >> 32);
}

void DissolveSpan(const Span& s, std::uint32_t seed)
{
    const std::uint32_t rowSeed = seed ^ (std::uint32_t(s.y) * 0x85EBCA77u);
    for (int i = 0; i < s.n; ++i)
        s.coverage[i] = DabNoise(rowSeed, s.x + i) < s.tip[i] ? BYTE(255) : s.coverage[i];
}

void SetBlack(BYTE* bgr) { std::memset(bgr, 0, 3); }

bool IsColourBitmap(const KitBitmapHandle* b)
{
    return b && b->Bits() && b->BitsPerPixel == 24 && b->Width > 0 && b->Height > 0;
}

void PatternSpan(const Span& s, const KitBitmapHandle* pattern)
{
    if (!IsColourBitmap(pattern)) {
        for (int i = 0; i < s.n; ++i)
            if (!s.gate || s.gate[i])
                SetBlack(s.colour + i * 3);
        return;
    }
    const BYTE* row = pattern->Row(s.y % pattern->Height);
    const int width = pattern->Width;
    // The pattern column follows the canvas column without a division per pixel.
    int u = s.x % width;
    for (int i = 0; i < s.n; ++i, u = u + 1 == width ? 0 : u + 1) {
        if (s.gate && !s.gate[i])
            continue;
        BYTE* p = s.colour + i * 3;
        if (s.coverage[i])
            std::memcpy(p, row + u * 3, 3);
        else
            SetBlack(p);
    }
}

struct CloneSource {
    int dx;
    int dy;
    CRect rect;
    const KitBitmapHandle* image;
    const KitBitmapHandle* mask;
};

void CloneSpan(const Span& s, const CloneSource& src)
{
    const int sy = s.y + src.dy;
    for (int i = 0; i < s.n; ++i) {
        if (s.gate && !s.gate[i])
            continue;
        BYTE* p = s.colour + i * 3;
        const int sx = s.x + i + src.dx;
        if (!s.coverage[i]) {
            SetBlack(p);
        } else if (sx < 0 || sy < 0 || !src.image || !src.rect.PtInRect(POINT{sx, sy})) {
            SetBlack(p);
            s.coverage[i] = 0;
        } else {
            const int u = sx - src.rect.left, v = sy - src.rect.top;
            std::memcpy(p, src.image->Row(v) + u * 3, 3);
            s.coverage[i] = std::min(s.coverage[i], src.mask->Row(v)[u]);
        }
    }
}

} // namespace

void CToolLayer::ApplyDab(const POINT* centre)
{
    if (!HasPixels() || !m_pTip)
        return;
    const CRect dab = GetDabRect(centre);
    const CRect area = dab & CRect(0, 0, GetWidth(), GetHeight());
    if (area.IsRectEmpty())
        return;
    const std::uint32_t seed = NoiseSeed() ^ (++m_nDabSerial * 0x9E3779B9u);
    const bool dissolve = GetBlendMode() == BLEND_DISSOLVE;
    const KitBitmapHandle* gate =
        m_pGateMask && m_pGateMask->Bits() && m_pGateMask->BitsPerPixel == 8 ? m_pGateMask : nullptr;
    const CloneSource clone{m_nCloneDx, m_nCloneDy, CRect(m_rcCloneSource), m_pCloneImage, m_pCloneMask};
    for (int y = area.top; y < area.bottom; ++y) {
        // Dissolve dabs do not consult the gate; elsewhere the gate covers
        // the columns up to its width, and beyond it painting is allowed.
        const bool gatedRow = !dissolve && gate && y < gate->Height;
        const int gateEnd = gatedRow ? std::clamp(gate->Width, area.left, area.right) : area.left;
        const int gated = gateEnd - area.left;
        BYTE* coverage = Mask()->Row(y) + area.left;
        BYTE* colour = Image()->Row(y) + area.left * 3;
        const BYTE* tip = m_pTip->Row(y - dab.top) + (area.left - dab.left);
        const Span parts[2] = {
            {area.left, y, gated, coverage, colour, tip, gated > 0 ? gate->Row(y) + area.left : nullptr},
            {gateEnd, y, area.Width() - gated, coverage + gated, colour + gated * 3, tip + gated, nullptr},
        };
        for (const Span& s : parts) {
            if (s.n <= 0)
                continue;
            if (dissolve)
                DissolveSpan(s, seed);
            else
                AccumulateSpan(s);
            // Dissolve pixels take their colours from the source as well,
            // since the compositors read them from the buffer's image.
            if (m_nSourceMode == SOURCE_PATTERN)
                PatternSpan(s, m_pPattern);
            else if (m_nSourceMode == SOURCE_CLONE)
                CloneSpan(s, clone);
        }
    }
}
