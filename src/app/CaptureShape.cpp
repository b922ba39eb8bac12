/*
 * Turns presses, moves and releases into an outline and cuts the pixels under it out of a screen
 * image. The input methods collect either two drag points or a list of vertices until m_done is
 * set, after which further input changes nothing. Outline builds a path from them at any stage;
 * CutFrom takes its area from Bounds, which stays empty until the shape is finished, and its
 * inside test from Mask.
 */
#include "app/CaptureShape.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A pixel's path coordinates run from its corner; the traced shapes pass
// through pixel centres so that their end pixels count as inside.
QPointF Centre(QPoint pixel)
{
    return QPointF(pixel) + QPointF(0.5, 0.5);
}

// The box of whole pixels from one corner pixel to the other.
QRectF PixelBox(QPoint from, QPoint to)
{
    const int left = std::min(from.x(), to.x());
    const int top = std::min(from.y(), to.y());
    // The 1 added counts both end pixels: a drag from x 10 to x 14 is 5 wide, and a press without
    // movement gives a 1 x 1 box.
    return QRectF(left, top, std::abs(to.x() - from.x()) + 1, std::abs(to.y() - from.y()) + 1);
}

} // namespace

// A region type outside the enum, such as 0 or 7, becomes Rectangle.
CaptureShape::CaptureShape(const KitCaptureAreaOptions& options)
    : m_type(options.RegionType >= Triangle && options.RegionType <= FreeHand ? Type(options.RegionType) : Rectangle),
      m_corner(options.EllipseWidth, options.EllipseHeight), m_fill(options.FillColor)
{
}

void CaptureShape::Press(QPoint point)
{
    if (m_done)
        return;
    // Only the first press sets the start; later ones add polygon vertices.
    if (!m_pressed)
        m_from = point;
    m_pressed = true;
    m_to = point;
    if (IsTraced())
        m_points << point;
}

void CaptureShape::Move(QPoint point)
{
    if (!m_pressed || m_done)
        return;
    m_to = point;
    // Repeated positions add no vertex. last() is valid here because the press has already stored
    // a point for a traced shape.
    if (m_type == FreeHand && m_points.last() != point)
        m_points << point;
}

void CaptureShape::Release(QPoint point)
{
    if (!m_pressed || m_type == Polygon)
        return;
    // This must come before m_done is set, since Move ignores a finished shape.
    Move(point);
    m_done = true;
}

void CaptureShape::Close()
{
    if (m_pressed && m_type == Polygon)
        m_done = true;
}

QPainterPath CaptureShape::DraggedPath() const
{
    QPainterPath path;
    const QRectF box = PixelBox(m_from, m_to);
    switch (m_type) {
    case Triangle:
        path.addPolygon(QPolygonF({QPointF(box.center().x(), box.top()), box.bottomLeft(), box.bottomRight()}));
        path.closeSubpath();
        break;
    case RoundedRectangle:
        // m_corner holds the full corner ellipse, while the path wants its radii.
        path.addRoundedRect(box, m_corner.width() / 2, m_corner.height() / 2);
        break;
    case Circle: {
        // A drag from (0, 0) to (3, 4) has length 5, so the radius is 5.5 around (0.5, 0.5) and
        // the circle spans 11 whole pixels, from -5 to 6.
        const double radius = std::round(QLineF(m_from, m_to).length());
        path.addEllipse(Centre(m_from), radius + 0.5, radius + 0.5);
        break;
    }
    default:
        path.addRect(box);
    }
    return path;
}

QPainterPath CaptureShape::TracedPath(bool closed) const
{
    QPainterPath path;
    if (m_points.isEmpty())
        return path;
    // The path keeps Qt's default odd-even fill, so an area that the line encircles twice counts
    // as outside.
    path.moveTo(Centre(m_points.first()));
    for (int i = 1; i < m_points.size(); ++i)
        path.lineTo(Centre(m_points[i]));
    if (closed)
        path.closeSubpath();
    else if (m_type == Polygon)
        path.lineTo(Centre(m_to));  // the side about to be placed
    return path;
}

QPainterPath CaptureShape::Outline() const
{
    if (!m_pressed)
        return QPainterPath();
    return IsTraced() ? TracedPath(m_done) : DraggedPath();
}

QRect CaptureShape::Bounds() const
{
    if (!m_done || (IsTraced() && m_points.size() < 3))
        return QRect();
    const QRectF box = Outline().boundingRect();
    // Points all on one row or column enclose nothing.
    if (box.width() <= 0 || box.height() <= 0)
        return QRect();
    // Rounds outwards, so a traced span from 10.5 to 14.5 covers pixels 10 to 14.
    return box.toAlignedRect();
}

QImage CaptureShape::Mask(const QRect& area) const
{
    QImage inside(area.size(), QImage::Format_RGB32);
    inside.fill(Qt::black);
    QPainter painter(&inside);
    // Without antialiasing a pixel is either white or black, which the grey conversion turns into
    // 255 or 0.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Brings the area's corner to the mask's origin, so that mask and cut-out share coordinates in
    // CutFrom.
    painter.translate(-area.topLeft());
    painter.fillPath(Outline(), Qt::white);
    painter.end();
    return inside.convertToFormat(QImage::Format_Grayscale8);
}

QImage CaptureShape::CutFrom(const QImage& screen) const
{
    const QRect area = Bounds() & screen.rect();
    if (area.isEmpty())
        return QImage();
    const QImage mask = Mask(area);
    QImage cut = screen.copy(area).convertToFormat(QImage::Format_RGB32);
    // COLORREF and QRgb order their channels differently, so the colour is put together again
    // channel by channel.
    const QRgb fill = qRgb(GetRValue(m_fill), GetGValue(m_fill), GetBValue(m_fill));
    for (int y = 0; y < cut.height(); ++y) {
        const uchar* coverage = mask.constScanLine(y);
        auto* row = reinterpret_cast<QRgb*>(cut.scanLine(y));
        for (int x = 0; x < cut.width(); ++x)
            if (coverage[x] == 0)
                row[x] = fill;
    }
    return cut;
}
