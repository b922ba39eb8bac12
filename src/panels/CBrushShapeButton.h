#pragma once

// The tip shape control of the standard brush dialog: the tip's outline as
// an ellipse in a turned frame with an arrow along its angle. Pressing
// anywhere but on a handle turns the tip to point at the mouse; dragging one
// of the two handles on the short axis squeezes it. Every change sends
// UM_BRUSH_SHAPE_CHANGED to the notify target, which reads the angle and
// half-axes back.

#include "platform/UserMessage.h"
#include "platform/WinTypes.h"
#include "platform/widgets/CWnd.h"

class CBrushShapeButton : public CWnd {
    Q_OBJECT
public:
    // The long half-axis the dialog gives the control.
    static constexpr int kMajor = 30;

    explicit CBrushShapeButton(QWidget* parent = nullptr);

    // angle in degrees; a and b the long and short half-axes.
    void SetShape(int angle, int a, int b);
    void SetNotify(CMessageTarget* target) { m_pNotify = target; }
    double GetAngle() const { return m_dAngle; }
    int GetMajor() const { return m_nMajor; }
    int GetMinor() const { return m_nMinor; }
    // The centre of the client area and the two handle squares as last drawn.
    CPoint GetCentre() const;
    CRect GetHandle(int which) const { return which == 0 ? m_rcHandle1 : m_rcHandle2; }

    // The direction from the centre to the point, in radians from 0 to 2 pi,
    // counter-clockwise on the screen from the right; straight up for the
    // centre itself.
    static double AngleOf(CPoint centre, CPoint point);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    // The point turned about the centre the way the tip is turned.
    CPoint Turned(CPoint centre, int x, int y) const;
    void DrawEllipseHalf(CDC& dc, CPoint centre, int sign, CRect* handle);
    void Changed();

    double m_dAngle = 0.0;
    int m_nMajor = kMajor;
    int m_nMinor = kMajor;
    CMessageTarget* m_pNotify = nullptr;
    BOOL m_bDragMinor = FALSE;
    CRect m_rcHandle1;
    CRect m_rcHandle2;
    POINT m_ptFrame[4] = {};
    BOOL m_bButtonDown = FALSE;
    CPoint m_ptLast;
};
