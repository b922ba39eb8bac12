/*
 * Wraps a QRegion together with a created flag, so that an empty region differs from one never
 * created. Unlike pens and fonts, a region may be created again without deleting it first.
 */
#include "platform/CRgn.h"

#include <algorithm>

#include <QPolygon>

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 3 || (fillMode != ALTERNATE && fillMode != WINDING))
        return FALSE;
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, points[i].x, points[i].y);
    // Qt's polygon scan converter keeps GDI's half-open edges.
    m_region = QRegion(polygon, fillMode == ALTERNATE ? Qt::OddEvenFill : Qt::WindingFill);
    m_created = true;
    return TRUE;
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    // Swapped corners are put in order. QRect's corners are inclusive, hence the -1: 10 to 20
    // covers pixels 10 to 19.
    const QRect r = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                          QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
    // Equal edges give an invalid rectangle, stored as an empty but created region.
    m_region = r.isValid() ? QRegion(r) : QRegion();
    m_created = true;
    return TRUE;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    if (!a || !a->m_created || (mode != RGN_COPY && (!b || !b->m_created)))
        return RGN_ERROR;
    // Each result is computed before it is assigned, so this region may also be a or b.
    switch (mode) {
    case RGN_AND: m_region = a->m_region.intersected(b->m_region); break;
    case RGN_OR: m_region = a->m_region.united(b->m_region); break;
    case RGN_XOR: m_region = a->m_region.xored(b->m_region); break;
    case RGN_DIFF: m_region = a->m_region.subtracted(b->m_region); break;
    case RGN_COPY: m_region = a->m_region; break;
    // Returns before m_created is set, leaving this region unchanged.
    default: return RGN_ERROR;
    }
    m_created = true;
    return Kind();
}

int CRgn::GetRgnBox(RECT* box) const
{
    if (!m_created)
        return RGN_ERROR;
    // QRect's right and bottom are inclusive, so the box adds 1 to each.
    const QRect r = m_region.boundingRect();
    *box = m_region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return Kind();
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return m_created && m_region.contains(QPoint(x, y));
}

BOOL CRgn::DeleteObject()
{
    if (!m_created)
        return FALSE;
    m_region = QRegion();
    m_created = false;
    return TRUE;
}

int CRgn::Kind() const
{
    if (m_region.isEmpty())
        return NULLREGION;
    // One rectangle is simple; more than one is complex.
    return m_region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
