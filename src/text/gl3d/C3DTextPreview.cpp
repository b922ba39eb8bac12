/*
 * Shows the 3-D text model and turns left-button drags into changes of its parameters. A press
 * records the start point, each move passes the distance since the last event to ApplyDrag, and
 * the repaint renders the changed model and copies its front picture to the widget. AttachGL has
 * to run before anything but black is painted, and resizing keeps the model's buffer and its
 * projection at the widget's size.
 */
#include "text/gl3d/C3DTextPreview.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

namespace {

// The drag factors are single-precision values, as the control keeps them.
constexpr float kDegreesPerPixel = 1.0f / 3.0f;
constexpr float kScalePerPixel = 0.01f;
constexpr float kLightPerPixel = 0.05f;
constexpr float kMovePerPixel = 0.01f;
constexpr float kDistancePerPixel = 0.1f;
constexpr float kNearest = 20.0f;
constexpr float kFarthest = -30.0f;

// One correction a step: above 180.5 or below -180 the angle goes round once.
void Turn(float& angle, float by)
{
    // From 180, a step of 1 gives 181, which becomes -179; a step of a third gives 180.33, which
    // stays.
    angle += by;
    if (angle > 180.5f)
        angle -= 360.0f;
    else if (angle < -180.0f)
        angle += 360.0f;
}

} // namespace

C3DTextPreview::C3DTextPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::number(IDC));
    // Every pixel is the model's frame: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void C3DTextPreview::AttachGL()
{
    // Create refuses sides below 1, hence the lower bound. InitGL sets no projection, so Resize
    // must follow it.
    if (m_model.Create(std::max(1, width()), std::max(1, height())))
        m_model.InitGL();
    m_model.Resize(std::max(1, width()), std::max(1, height()));
}

// Widget y grows downwards, so the modes that subtract dy raise the value when dragged up. In mode
// 102, 30 pixels to the right turn the text by 10 degrees.
void C3DTextPreview::ApplyDrag(CText3D& m, int mode, int dx, int dy)
{
    const float x = float(dx), y = float(dy);
    switch (mode) {
    case 100:
        Turn(m.m_fRotateY, x * kDegreesPerPixel);
        Turn(m.m_fRotateX, y * kDegreesPerPixel);
        break;
    case 101: Turn(m.m_fRotateX, y * kDegreesPerPixel); break;
    case 102: Turn(m.m_fRotateY, x * kDegreesPerPixel); break;
    case 103: Turn(m.m_fRotateZ, x * kDegreesPerPixel); break;
    case 104: m.m_fScaleX += x * kScalePerPixel; break;
    case 105: m.m_fScaleY -= y * kScalePerPixel; break;
    case 106: m.m_fScaleZ -= y * kScalePerPixel; break;
    case 107:
        m.m_fLightX += x * kLightPerPixel;
        m.m_fLightY -= y * kLightPerPixel;
        break;
    case 108: m.m_fLightZ += y * kLightPerPixel; break;
    case 109:
        m.m_fMoveX += x * kMovePerPixel;
        m.m_fMoveY -= y * kMovePerPixel;
        break;
    case 110: m.m_fDistance = std::clamp(m.m_fDistance + y * kDistancePerPixel, kFarthest, kNearest); break;
    default: break;
    }
}

void C3DTextPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_model.HasContext()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    m_model.Render();
    painter.drawImage(0, 0, m_model.GetFrontImage());
}

void C3DTextPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // SetBufferSize fails without a context or for an empty size; the projection is then left
    // alone.
    if (m_model.SetBufferSize(width(), height()))
        m_model.Resize(width(), height());
}

void C3DTextPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_last = event->position().toPoint();
    m_bDragging = true;
}

void C3DTextPreview::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging)
        return QWidget::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    ApplyDrag(m_model, m_nDragMode, p.x() - m_last.x(), p.y() - m_last.y());
    // Moving the start point on makes each step relative, so no distance is applied twice.
    m_last = p;
    update();
    if (m_owner)
        m_owner();
}

void C3DTextPreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bDragging = false;
    QWidget::mouseReleaseEvent(event);
}
