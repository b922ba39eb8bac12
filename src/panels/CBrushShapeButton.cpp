/*
 * Shows a brush tip as an ellipse in a turned rectangle with an arrow, and changes its angle or
 * short half-axis with the mouse. The shape is held as two half-axes and an angle in radians;
 * painting works out points in the unturned frame and passes each through Turned. Painting also
 * stores the two handle squares that the next press is tested against, so hit testing depends on
 * the last paint.
 */
#include "panels/CBrushShapeButton.h"

#include "model/layers/Geometry.h"
#include "platform/widgets/CPaintDC.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr int kHandleHalf = 3;

} // namespace

CBrushShapeButton::CBrushShapeButton(QWidget* parent) : CWnd(parent) {}

// Stores the shape without notifying or repainting, and does not limit b to a. An angle of 90 is
// kept as about 1.571.
void CBrushShapeButton::SetShape(int angle, int a, int b)
{
    m_dAngle = angle * kRadiansPerDegree;
    m_nMajor = a;
    m_nMinor = b;
}

CPoint CBrushShapeButton::GetCentre() const
{
    CRect client;
    GetClientRect(&client);
    return CPoint((client.left + client.right) / 2, (client.top + client.bottom) / 2);
}

double CBrushShapeButton::AngleOf(CPoint centre, CPoint point)
{
    const double pi = std::numbers::pi;
    // This case also takes the centre itself, where the distance d2 below would be 0 and the
    // division undefined.
    if (point.x == centre.x)
        return point.y <= centre.y ? pi / 2 : 3 * pi / 2;
    if (point.y == centre.y)
        return point.x < centre.x ? pi : 0.0;
    const double d1 = std::abs(point.x - centre.x);
    const double d2 = std::hypot(double(point.x - centre.x), double(point.y - centre.y));
    // theta is the angle to the horizontal, between 0 and a quarter turn, and is then mirrored
    // into the right quadrant; y grows downwards. From centre (50, 50) to (40, 40), d1 is 10 and
    // d2 about 14.14, so theta is pi/4 and the result 3 pi/4.
    const double theta = std::acos(d1 / d2);
    if (point.x < centre.x)
        return point.y < centre.y ? pi - theta : pi + theta;
    return point.y > centre.y ? 2 * pi - theta : theta;
}

CPoint CBrushShapeButton::Turned(CPoint centre, int x, int y) const
{
    POINT out;
    RotatePoint(x, y, centre.x, centre.y, -m_dAngle, &out);
    return CPoint(out);
}

void CBrushShapeButton::DrawEllipseHalf(CDC& dc, CPoint centre, int sign, CRect* handle)
{
    const double a = m_nMajor, b = m_nMinor;
    for (int x = -m_nMajor; x <= m_nMajor; ++x) {
        // The ellipse equation solved for y: with a = 30, b = 15 and x = 18 the root of 225 - 81
        // gives 12. The maximum keeps rounding from passing a negative number to sqrt, and a = 0
        // would divide by zero.
        const double y = a > 0 ? std::sqrt(std::max(0.0, (a * a * b * b - b * b * x * x) / (a * a))) : 0.0;
        const CPoint p = Turned(centre, centre.x + x, centre.y + sign * int(y));
        if (x == -m_nMajor)
            dc.MoveTo(p);
        else
            dc.LineTo(p);
        // The middle of the half is the end of the short axis, where the 7 pixel handle sits.
        // MoveTo then takes the curve up again from the same point.
        if (x == 0) {
            *handle = CRect(p.x - kHandleHalf, p.y - kHandleHalf, p.x + kHandleHalf + 1, p.y + kHandleHalf + 1);
            dc.Rectangle(handle);
            dc.MoveTo(p);
        }
    }
}

void CBrushShapeButton::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.Rectangle(&client);
    const CPoint c = GetCentre();
    const int a = m_nMajor, b = m_nMinor;
    const CPoint corners[4] = {Turned(c, c.x - a, c.y - b), Turned(c, c.x + a, c.y - b), Turned(c, c.x + a, c.y + b),
                               Turned(c, c.x - a, c.y + b)};
    std::copy(std::begin(corners), std::end(corners), m_ptFrame);
    dc.Polygon(m_ptFrame, 4);
    // The arrow is 40 pixels long whatever the half-axes are, so it reaches past the usual long
    // half-axis of 30.
    const CPoint tip = Turned(c, c.x + 40, c.y);
    dc.MoveTo(c);
    dc.LineTo(tip);
    dc.LineTo(Turned(c, c.x + 35, c.y + 5));
    dc.MoveTo(tip);
    dc.LineTo(Turned(c, c.x + 35, c.y - 5));
    DrawEllipseHalf(dc, c, -1, &m_rcHandle1);
    DrawEllipseHalf(dc, c, 1, &m_rcHandle2);
}

void CBrushShapeButton::Changed()
{
    // The target reads the shape back on this message, so callers must have stored the new values
    // first.
    SendUserMessage(m_pNotify, UM_BRUSH_SHAPE_CHANGED);
    Invalidate(FALSE);
}

void CBrushShapeButton::OnLButtonDown(UINT, CPoint point)
{
    m_ptLast = point;
    m_bButtonDown = TRUE;
    // The press decides between squeezing and turning, and the choice holds until the button is
    // released, even when the mouse leaves the handle.
    m_bDragMinor = m_rcHandle1.PtInRect(point) || m_rcHandle2.PtInRect(point);
    if (!m_bDragMinor)
        m_dAngle = AngleOf(GetCentre(), point);
    Changed();
    SetCapture();
}

void CBrushShapeButton::OnMouseMove(UINT, CPoint point)
{
    if (!m_bButtonDown)
        return;
    m_ptLast = point;
    const CPoint c = GetCentre();
    // The new half-axis is the mouse's distance from the centre in whatever direction, capped at
    // the long one: 40 pixels away with a long half-axis of 30 gives 30.
    if (m_bDragMinor)
        m_nMinor = std::min(int(std::hypot(double(point.x - c.x), double(point.y - c.y))), m_nMajor);
    else
        m_dAngle = AngleOf(c, point);
    Changed();
}

void CBrushShapeButton::OnLButtonUp(UINT, CPoint)
{
    ReleaseCapture();
    m_bButtonDown = FALSE;
    m_bDragMinor = FALSE;
}
