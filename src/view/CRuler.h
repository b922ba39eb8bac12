#pragma once

// One of a document window's two rulers: the scale of the canvas in the
// preferences' unit, following the view's scroll position and zoom, and a
// marker for each guide along its axis. A click adds a guide and drags it
// out across the canvas, dragging a marker moves its guide, a right click
// on a marker deletes it.

#include <functional>

#include <QWidget>

#include "platform/WinTypes.h"

class CChildFrame;
class CPhotoView;

class CRuler : public QWidget {
public:
    // The step between two labelled values of the scale.
    struct Step {
        int image = 1;      // S: image pixels
        int zoomed = 1;     // n: S on the screen
        int pointStep = 0;  // points between two values of the point scale
    };
    // zoomed(v): the on-screen length of v image pixels.
    using Zoom = std::function<int(int)>;
    // unit: 0 cm, 1 inch, 2 points, else pixels; a resolution of 0 or less counts as 72.
    static Step LabelStep(int unit, int dpi, const Zoom& zoomed);
    // The unit's name in the caption.
    static const char* UnitName(int unit);

    // horizontal: the top ruler (vertical guide lines), else the left one.
    CRuler(CChildFrame* frame, bool horizontal, QWidget* parent);

    int GuideCount() const;
    // The marker hit by a press at p (widget pixels), -1 for none.
    int HitMarker(QPoint p) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int Ruler() const { return m_bHorizontal ? 1 : 0; }
    int Origin() const;
    // Widget position along the axis of image position v, and back.
    int ToWidget(int v) const;
    int ToImage(int w) const;
    void SetGuide(int index, int position);
    void PaintScale(class QPainter& painter, const CPhotoView* view);
    void PaintMarkers(class QPainter& painter);

    CChildFrame* m_pFrame;
    bool m_bHorizontal;
    int m_nSelected = -1;
};
