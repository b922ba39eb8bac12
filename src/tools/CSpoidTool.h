#pragma once

// The eyedropper: the left button picks the foreground colour, the right
// button the background colour, from the composite the view shows; a drag
// keeps picking. One pixel, or the mean of the covered pixels of the 3 x 3
// or 5 x 5 square around the point.

#include <optional>

#include "tools/CTool.h"

class CDisplayCache;

class CSpoidTool : public CTool {
public:
    ~CSpoidTool() override = default;

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;
    void OnMouseMove(IToolView* view, UINT flags, POINT* point) override;
    void OnRButtonDown(IToolView* view, UINT flags, POINT* point) override;

    // The colour at an image point for a sample size; none when no pixel
    // there is inside the composite and covered.
    static std::optional<COLORREF> Sample(const CDisplayCache& cache, POINT at, int sampleSize);

    // 0 one pixel, 1 the 3 x 3 mean, anything else the 5 x 5 mean.
    int m_nSampleSize = 0;

private:
    void Pick(IToolView* view, const POINT* point, bool foreground) const;
};
