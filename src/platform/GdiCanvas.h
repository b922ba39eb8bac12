#pragma once

#include <QRegion>
#include <vector>

#include "platform/GdiSurface.h"

namespace merphoto::gdi {

// A surface together with the part of it a drawing call may touch: the
// image's rectangle, cut down to the clip region when there is one.
class GdiCanvas {
public:
    GdiCanvas(QImage* image, const QRegion* clip);

    bool IsValid() const { return m_surface.IsValid() && !m_rects.empty(); }
    GdiSurface& Surface() { return m_surface; }
    const GdiSurface& Surface() const { return m_surface; }
    // Smallest rectangle holding every drawable pixel.
    const CRect& Bounds() const { return m_bounds; }
    bool Visible(int x, int y) const;

    // Mixes value into the pixel (or the run [x0, x1) of row y) where
    // drawable; R2_COPYPEN stores it.
    void Mix(int x, int y, DWORD value, int rop2);
    void MixSpan(int y, int x0, int x1, DWORD value, int rop2);

    // Calls f(xa, xb) for each drawable piece of [x0, x1) on row y.
    template <class F>
    void ForEachPiece(int y, int x0, int x1, F f) const
    {
        for (const CRect& r : m_rects) {
            if (y < r.top || y >= r.bottom)
                continue;
            const int a = std::max(x0, r.left), b = std::min(x1, r.right);
            if (a < b)
                f(a, b);
        }
    }

private:
    GdiSurface m_surface;
    std::vector<CRect> m_rects;  // disjoint
    CRect m_bounds;
};

} // namespace merphoto::gdi
