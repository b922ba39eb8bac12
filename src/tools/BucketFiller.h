#pragma once

// The pixel work of the bucket fill: which pixels of a source layer match
// the clicked one, and filling them into a canvas-sized stroke buffer.
// The connected fill runs by spans from a work list on the heap, so it is
// linear in the filled area and its size is bounded only by memory.

#include <vector>

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

class CLayer;

class BucketFiller {
public:
    // source: the layer measured; target: image and coverage of the canvas's size at the origin.
    BucketFiller(const CLayer& source, KitBitmapHandle* targetImage, KitBitmapHandle* targetCoverage);

    // |value - reference| <= tolerance.
    static bool WithinTolerance(BYTE value, BYTE reference, int tolerance);

    // The start pixel's colour, or a transparent start (coverage 0, or
    // outside the source); after SetChannelPaint for the mask channel.
    void SetStart(POINT p);
    bool StartsTransparent() const { return m_bStartTransparent; }
    void SetTolerance(int tolerance) { m_nTolerance = tolerance; }
    // The colour and the coverage a filled pixel gets.
    void SetPaint(COLORREF colour, BYTE coverage);
    // The mask channel as the source: only its coverage is compared (its
    // pixels count as black), and a filled pixel's coverage is what the
    // channel becomes there: grey x opacity + (1 - opacity) x the channel,
    // at least 1, so that every filled pixel is marked.
    void SetChannelPaint(BYTE grey, double opacity);
    // The grey the channel takes from a colour.
    static BYTE ChannelGrey(COLORREF colour);

    bool Matches(int x, int y) const;
    // The 4-connected matching pixels around start, within bounds (canvas pixels).
    void FillConnected(POINT start, const CRect& bounds);
    // Every matching pixel of area.
    void FillArea(const CRect& area);

private:
    // The source's coverage at canvas (x, y), 0 outside it; inside, colour
    // points at its blue, green and red.
    BYTE SourceAt(int x, int y, const BYTE** colour) const;
    void FillPixel(int x, int y);
    // Seeds each run of matching, unvisited pixels of row y between left and right.
    void SeedRow(int y, int left, int right, const CRect& bounds);
    bool Visited(int x, int y, const CRect& bounds) const;
    void MarkVisited(int x, int y, const CRect& bounds);

    const CLayer& m_source;
    KitBitmapHandle* m_pImage;
    KitBitmapHandle* m_pCoverage;
    bool m_bStartTransparent = true;
    BYTE m_start[3] = {0, 0, 0};  // blue, green, red
    BYTE m_paint[3] = {0, 0, 0};
    BYTE m_nCoverage = 255;
    bool m_bChannel = false;
    BYTE m_nGrey = 0;
    double m_dOpacity = 1.0;
    int m_nTolerance = 0;
    std::vector<BYTE> m_visited;
    std::vector<POINT> m_work;
};
