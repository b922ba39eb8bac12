#pragma once

// A selection's region: per row, the sorted runs of pixels inside. Built from
// an 8-bit mask, hit-tested, moved and outlined with marching ants.

#include "kit/KitBitmapHandle.h"
#include "kit/KitRegionTransform.h"
#include "platform/WinTypes.h"

#include <span>
#include <vector>

class CDC;

class KitRegion {
public:
    struct Span {
        int left = 0;
        int right = 0;  // exclusive
        friend bool operator==(const Span&, const Span&) = default;
    };

    bool IsEmpty() const { return m_spans.empty(); }
    void Clear();
    // Inside where the mask is not 0, the mask placed by the transform and
    // clipped to the area. FALSE, and the region left as it was, for a mask
    // that is not 8-bit or a transform whose scales are not positive.
    bool SetFromMask(const KitBitmapHandle& mask, const KitRegionTransform& transform, const CRect& area);
    bool Contains(int x, int y) const;
    void Offset(int dx, int dy);
    // The smallest rectangle around the region, empty for an empty region.
    CRect Bounds() const { return m_bounds; }
    // The runs of row y; none outside the region's rows.
    std::span<const Span> Row(int y) const;
    // This region placed by the transform and clipped.
    bool Transformed(const KitRegionTransform& transform, const CRect& clip, KitRegion* out) const;
    // Marching ants: the region's edge pixels after the transform, in a
    // black and white dash that moves one pixel along with each phase step.
    void Frame(CDC* dc, const KitRegionTransform& transform, UINT phase) const;

private:
    template <typename RowSource>
    void Build(RowSource&& source, int sourceTop, int sourceBottom, const KitRegionTransform& transform, const CRect& clip);
    void AddRow(int y, const std::vector<Span>& spans);

    int m_top = 0;
    std::vector<int> m_rowStart;  // runs of row m_top + i: m_rowStart[i] .. m_rowStart[i + 1]
    std::vector<Span> m_spans;
    CRect m_bounds;
};

// The toolkit's calls on a region that its owner keeps beside the bitmap it
// belongs to. Results: 1 on success, 0 for bad arguments.
constexpr UINT KitRegionSet = 1;  // combine mode: replace the region
int KitSetRegionFromMask(KitRegion* region, const KitBitmapHandle* bitmap, const KitRegionTransform* transform,
                         const KitBitmapHandle* mask, UINT combineMode);
BOOL KitIsPointInRegion(const KitRegion* region, int row, int column);
int KitOffsetRegion(KitRegion* region, int rowOffset, int columnOffset);
int KitFrameRegion(CDC* dc, const KitRegion* region, const KitRegionTransform* transform, UINT phase);
void KitFreeRegion(KitRegion* region);
BOOL KitHasRegion(const KitRegion* region);
int KitGetRegionBounds(const KitRegion* region, const KitRegionTransform* transform, RECT* bounds);
