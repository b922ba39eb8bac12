/*
 * Fills pixels that match a start pixel, either as a connected area or throughout a rectangle.
 * Matching reads the source layer's mask and image in document coordinates, while paint goes to a
 * separate colour bitmap and coverage bitmap. The start pixel and paint are set first, since both
 * fills rely on them. In channel mode the mask alone decides what matches, and the paint becomes a
 * grey blended into the coverage.
 */
#include "tools/BucketFiller.h"

#include <algorithm>

#include "model/layers/CLayer.h"

BucketFiller::BucketFiller(const CLayer& source, KitBitmapHandle* targetImage, KitBitmapHandle* targetCoverage)
    : m_source(source), m_pImage(targetImage), m_pCoverage(targetCoverage)
{
}

bool BucketFiller::WithinTolerance(BYTE value, BYTE reference, int tolerance)
{
    // The bytes are promoted to int, so 250 + 10 is 260 and does not wrap. Both ends of the range
    // match.
    return value - tolerance <= reference && value + tolerance >= reference;
}

BYTE BucketFiller::SourceAt(int x, int y, const BYTE** colour) const
{
    static const BYTE kBlack[3] = {0, 0, 0};
    const KitBitmapHandle* mask = m_source.GetMask();
    const int lx = x - m_source.GetX(), ly = y - m_source.GetY();
    // Outside the layer counts as transparent. The colour pointer is left unset on this path, so
    // callers may read it only when the returned coverage is not 0.
    if (!mask || !mask->Bits() || (!m_bChannel && !m_source.HasPixels()) || lx < 0 || ly < 0 || lx >= mask->Width ||
        ly >= mask->Height)
        return 0;
    *colour = m_bChannel ? kBlack : m_source.GetImage()->Row(ly) + lx * 3;
    return mask->Row(ly)[lx];
}

void BucketFiller::SetStart(POINT p)
{
    const BYTE* px = nullptr;
    // Channel mode must be set before this call: it decides whether the start colour is black or
    // the image's pixel.
    m_bStartTransparent = SourceAt(p.x, p.y, &px) == 0;
    if (!m_bStartTransparent)
        std::copy_n(px, 3, m_start);
}

void BucketFiller::SetPaint(COLORREF colour, BYTE coverage)
{
    // Stored in blue, green, red order, the byte order of the image rows.
    m_paint[0] = GetBValue(colour);
    m_paint[1] = GetGValue(colour);
    m_paint[2] = GetRValue(colour);
    m_nCoverage = coverage;
}

void BucketFiller::SetChannelPaint(BYTE grey, double opacity)
{
    m_bChannel = true;
    m_nGrey = grey;
    m_dOpacity = opacity;
}

BYTE BucketFiller::ChannelGrey(COLORREF colour)
{
    // The weights add up to 1 and the fraction is dropped: pure red gives 76.5, stored as 76.
    return BYTE(0.11 * GetBValue(colour) + 0.59 * GetGValue(colour) + 0.3 * GetRValue(colour));
}

bool BucketFiller::Matches(int x, int y) const
{
    const BYTE* px = nullptr;
    const BYTE coverage = SourceAt(x, y, &px);
    // From a transparent start only transparent pixels match, and the tolerance plays no part.
    if (m_bStartTransparent)
        return coverage == 0;
    if (coverage == 0)
        return false;
    return WithinTolerance(px[0], m_start[0], m_nTolerance) && WithinTolerance(px[1], m_start[1], m_nTolerance) &&
           WithinTolerance(px[2], m_start[2], m_nTolerance);
}

void BucketFiller::FillPixel(int x, int y)
{
    // No bounds are checked here, so the fill rectangle must lie inside both target bitmaps.
    BYTE* px = m_pImage->Row(y) + x * 3;
    px[0] = m_paint[0];
    px[1] = m_paint[1];
    px[2] = m_paint[2];
    if (!m_bChannel) {
        m_pCoverage->Row(y)[x] = m_nCoverage;
        return;
    }
    const BYTE* ignored = nullptr;
    // Grey 200 at opacity 0.5 over a source coverage of 100 gives 100 + 50 = 150. The result is
    // held to at least 1, so a filled pixel never stores 0.
    const int value = int(m_nGrey * m_dOpacity + (1 - m_dOpacity) * SourceAt(x, y, &ignored));
    m_pCoverage->Row(y)[x] = BYTE(std::max(1, value));
}

bool BucketFiller::Visited(int x, int y, const CRect& bounds) const
{
    // One byte per pixel, row by row from the corner of the bounds: with left 10, top 5 and width
    // 20, pixel (12, 6) is entry 22.
    return m_visited[size_t(y - bounds.top) * size_t(bounds.Width()) + size_t(x - bounds.left)];
}

void BucketFiller::MarkVisited(int x, int y, const CRect& bounds)
{
    m_visited[size_t(y - bounds.top) * size_t(bounds.Width()) + size_t(x - bounds.left)] = 1;
}

void BucketFiller::SeedRow(int y, int left, int right, const CRect& bounds)
{
    if (y < bounds.top || y >= bounds.bottom)
        return;
    bool inRun = false;
    for (int x = left; x <= right; ++x) {
        // Only the first pixel of each open run is queued, because FillConnected widens it to the
        // whole run, even beyond left and right.
        const bool open = !Visited(x, y, bounds) && Matches(x, y);
        if (open && !inRun)
            m_work.push_back(POINT{x, y});
        inRun = open;
    }
}

void BucketFiller::FillConnected(POINT start, const CRect& bounds)
{
    if (bounds.IsRectEmpty() || !bounds.PtInRect(start))
        return;
    m_visited.assign(size_t(bounds.Width()) * size_t(bounds.Height()), 0);
    m_work.assign(1, start);
    while (!m_work.empty()) {
        const POINT p = m_work.back();
        m_work.pop_back();
        // Two filled spans can seed the same run, so a seed may already be filled when it is
        // popped.
        if (Visited(p.x, p.y, bounds) || !Matches(p.x, p.y))
            continue;
        int left = p.x, right = p.x;
        while (left - 1 >= bounds.left && !Visited(left - 1, p.y, bounds) && Matches(left - 1, p.y))
            --left;
        while (right + 1 < bounds.right && !Visited(right + 1, p.y, bounds) && Matches(right + 1, p.y))
            ++right;
        for (int x = left; x <= right; ++x) {
            // Marking each filled pixel is what ends the loop. Seeding only the rows directly
            // above and below means diagonal contact does not connect.
            MarkVisited(x, p.y, bounds);
            FillPixel(x, p.y);
        }
        SeedRow(p.y - 1, left, right, bounds);
        SeedRow(p.y + 1, left, right, bounds);
    }
    // Assigning an empty vector gives up the map, which is rebuilt for each fill.
    m_visited = {};
}

void BucketFiller::FillArea(const CRect& area)
{
    // Tests every pixel by itself, so matching areas that do not touch the start are filled too.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (Matches(x, y))
                FillPixel(x, y);
}
