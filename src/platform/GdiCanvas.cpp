/*
 * Cuts the clip region and the image bounds down to a list of rectangles once, then passes pixel
 * and run writes through that list. An invalid image leaves the list empty, so Mix and MixSpan
 * touch nothing.
 */
#include "platform/GdiCanvas.h"

#include "platform/Gdi.h"

namespace merphoto::gdi {

GdiCanvas::GdiCanvas(QImage* image, const QRegion* clip) : m_surface(image)
{
    if (!m_surface.IsValid())
        return;
    const QRect whole(0, 0, m_surface.Width(), m_surface.Height());
    const QRegion area = clip ? (*clip & whole) : QRegion(whole);
    for (const QRect& r : area) {
        // QRect::right() is left + width - 1, while CRect excludes its right edge, hence the sums.
        m_rects.push_back(CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
        m_bounds.UnionRect(m_bounds, m_rects.back());
    }
}

bool GdiCanvas::Visible(int x, int y) const
{
    for (const CRect& r : m_rects) {
        if (r.PtInRect({x, y}))
            return true;
    }
    return false;
}

void GdiCanvas::Mix(int x, int y, DWORD value, int rop2)
{
    if (Visible(x, y))
        m_surface.Put(x, y, rop2 == R2_COPYPEN ? value : MixRop2(rop2, value, m_surface.Get(x, y)));
}

void GdiCanvas::MixSpan(int y, int x0, int x1, DWORD value, int rop2)
{
    ForEachPiece(y, x0, x1, [&](int a, int b) {
        // R2_COPYPEN ignores the old pixel, so the run is filled without reading it.
        if (rop2 == R2_COPYPEN) {
            m_surface.Fill(y, a, b, value);
            return;
        }
        for (int x = a; x < b; ++x)
            m_surface.Put(x, y, MixRop2(rop2, value, m_surface.Get(x, y)));
    });
}

} // namespace merphoto::gdi
