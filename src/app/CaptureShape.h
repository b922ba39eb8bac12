#pragma once

// The outline a user draws over the screen for a region capture, in one of
// the region page's shapes, and the part of the screen it cuts out: its
// bounding box, with what lies outside the shape in the fill colour.
//
// Triangle, rectangle and rounded rectangle are dragged from corner to
// corner (the triangle stands on the box's bottom edge with its apex at
// the top middle); the circle is dragged from its centre outwards; the
// polygon takes a vertex at each press and ends on a double click or
// Enter; free hand follows the pointer while the button is held.

#include "kit/IKitScreenCapture.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QPolygon>
#include <QRect>

class CaptureShape {
public:
    enum Type { Triangle = 1, Rectangle, RoundedRectangle, Circle, Polygon, FreeHand };

    explicit CaptureShape(const KitCaptureAreaOptions& options);

    void Press(QPoint point);
    void Move(QPoint point);
    void Release(QPoint point);
    // Ends a polygon; other shapes end on release.
    void Close();
    bool IsDone() const { return m_done; }

    // The outline as drawn so far, in screen pixels.
    QPainterPath Outline() const;
    // The pixels the finished shape touches; empty for a shape with no area.
    QRect Bounds() const;
    // 255 where a pixel of area lies inside the shape, 0 elsewhere.
    QImage Mask(const QRect& area) const;
    // The shape's box out of screen; a null image when nothing of it is there.
    QImage CutFrom(const QImage& screen) const;

private:
    bool IsTraced() const { return m_type == Polygon || m_type == FreeHand; }
    QPainterPath DraggedPath() const;
    QPainterPath TracedPath(bool closed) const;

    Type m_type;
    QSizeF m_corner;
    COLORREF m_fill;
    bool m_pressed = false;
    bool m_done = false;
    QPoint m_from, m_to;   // the drag of the box shapes
    QPolygon m_points;     // the vertices of the traced shapes
};
