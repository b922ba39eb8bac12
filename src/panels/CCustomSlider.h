#pragma once

// The horizontal value slider of the option pages and correction dialogs:
// a sunken groove with a triangle thumb below it. Construct it, Create it
// in its parent (at least 13 pixels wide; it is not meant to be resized),
// then SetRange and SetPos. While the user presses or drags, the parent
// receives UM_SLIDER_CHANGED (wParam the position, lParam the slider) for
// every new thumb place, and UM_SLIDER_RELEASED once on the release. SetPos
// never notifies.

#include "panels/CPanelWnd.h"

class CCustomSlider : public CPanelWnd {
public:
    // The thumb runs between these client x positions.
    static constexpr int kThumbLeft = 5;
    static constexpr int kThumbRightInset = 7;
    static constexpr int kMinimumWidth = 13;

    CCustomSlider() = default;

    virtual BOOL Create(const RECT& rc, QWidget* parent, UINT id);

    void SetRange(int a, int b);
    void SetPos(int pos);
    int GetPos() const { return m_nPos; }
    int GetThumbX() const { return m_nThumbX; }
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    // The popup slider starts a drag by a press it hands on.
    void SetDragging(bool dragging) { m_bDragging = dragging; }
    bool IsDragging() const { return m_bDragging; }

    // The thumb's centre for a position, and the position at a thumb
    // centre, on a control of that width.
    static int ThumbFromPos(int pos, int min, int max, int width);
    static int PosFromThumb(int thumbX, int min, int max, int width);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void changeEvent(QEvent* event) override;

private:
    void TrackTo(CPoint point);
    int Width() const { return m_rcBounds.Width(); }

    CRect m_rcBounds;
    bool m_bEnabled = true;
    bool m_bDragging = false;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nPos = 0;
    int m_nThumbX = kThumbLeft;
    int m_nLastY = 0;
};
