/*
 * Draws a slider and converts between its position and the thumb's x. SetPos goes from position to
 * thumb and stays silent, while a press or drag goes from mouse to thumb to position and tells the
 * parent. Both conversions rest on the width fixed in Create and on an ordered range.
 */
#include "panels/CCustomSlider.h"

#include "panels/CDibSection.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

#include <QEvent>
#include <algorithm>

BOOL CCustomSlider::Create(const RECT& rc, QWidget* parent, UINT id)
{
    const CRect place(rc);
    Q_ASSERT(place.Width() >= kMinimumWidth);
    CreateChild(parent, id, rc);
    m_rcBounds = CRect(0, 0, place.Width(), place.Height());
    m_bEnabled = isEnabled();
    show();
    return TRUE;
}

void CCustomSlider::SetRange(int a, int b)
{
    // The ends may come in either order; SetPos needs them sorted for its clamp. The position and
    // thumb stay as they were until SetPos is called.
    m_nMin = std::min(a, b);
    m_nMax = std::max(a, b);
}

int CCustomSlider::ThumbFromPos(int pos, int min, int max, int width)
{
    if (pos <= min)
        return kThumbLeft;
    if (pos >= max)
        return width - kThumbRightInset;
    // The travel is width - 12, the two insets 5 and 7 together. At width 112 and range 0 to 100,
    // position 50 gives 5 + 100 * 50 / 100 = 55. An empty range has returned above, so nothing
    // divides by zero.
    return kThumbLeft + int(double(width - 12) * double(pos - min) / double(max - min));
}

int CCustomSlider::PosFromThumb(int thumbX, int min, int max, int width)
{
    if (thumbX <= kThumbLeft)
        return min;
    if (thumbX >= width - kThumbRightInset)
        return max;
    // Integer division drops the fraction. With a travel of 100 pixels and a range of 0 to 1000,
    // the mouse reaches only every tenth position.
    return min + (max - min) * (thumbX - kThumbLeft) / (width - 12);
}

void CCustomSlider::SetPos(int pos)
{
    m_nPos = std::clamp(pos, m_nMin, m_nMax);
    m_nThumbX = ThumbFromPos(m_nPos, m_nMin, m_nMax, Width());
    Invalidate(FALSE);
}

void CCustomSlider::OnPaint()
{
    CPaintDC dc(this);
    CDibSection image;
    if (!image.Create(Width(), m_rcBounds.Height(), 24))
        return;
    CDC* mem = image.GetDC();
    mem->FillSolidRect(&m_rcBounds, GetSysColor(COLOR_BTNFACE));
    const CRect groove(5, 3, Width() - 5, 5);
    mem->Draw3dRect(&groove, m_bEnabled ? RGB(0, 0, 0) : RGB(128, 128, 128), RGB(255, 255, 255));
    if (m_bEnabled) {
        // The first point is repeated to close the triangle. A disabled slider shows its groove
        // alone.
        const POINT thumb[] = {{m_nThumbX, 6}, {m_nThumbX - 4, 10}, {m_nThumbX + 4, 10}, {m_nThumbX, 6}};
        mem->Polyline(thumb, 4);
    }
    image.Draw(&dc, 0, 0);
}

void CCustomSlider::TrackTo(CPoint point)
{
    m_bDragging = true;
    // The thumb stays on the mouse's pixel within the travel and is not moved back to the place
    // computed from the rounded position.
    m_nThumbX = std::clamp(int(point.x), kThumbLeft, Width() - kThumbRightInset);
    m_nLastY = point.y;
    Invalidate(FALSE);
    m_nPos = PosFromThumb(m_nThumbX, m_nMin, m_nMax, Width());
    SendToParent(UM_SLIDER_CHANGED, WPARAM(m_nPos), AsParam());
}

void CCustomSlider::OnLButtonDown(UINT, CPoint point)
{
    SetCapture();
    TrackTo(point);
}

void CCustomSlider::OnMouseMove(UINT, CPoint point)
{
    if (m_bDragging)
        TrackTo(point);
}

void CCustomSlider::OnLButtonUp(UINT, CPoint)
{
    ReleaseCapture();
    m_bDragging = false;
    SendToParent(UM_SLIDER_RELEASED, WPARAM(m_nPos), AsParam());
}

void CCustomSlider::changeEvent(QEvent* event)
{
    CPanelWnd::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && m_bEnabled != isEnabled()) {
        m_bEnabled = isEnabled();
        Invalidate(FALSE);
    }
}
