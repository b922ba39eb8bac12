#pragma once

// A push button drawn from up to four bitmaps (up, down, focused, disabled)
// by resource name; a press and a release inside send WM_COMMAND
// (MAKEWPARAM(id, BN_CLICKED), the button) to the parent.

#include "panels/CPanelWnd.h"

#include <QImage>

class CBitmapButton : public CPanelWnd {
public:
    BOOL Create(const QString& text, const RECT& rc, QWidget* parent, UINT id);
    // FALSE when the up bitmap is missing; the others fall back to it.
    BOOL LoadBitmaps(const QString& up, const QString& down, const QString& focus, const QString& disabled);
    bool IsPressed() const { return m_bPressed; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    QImage m_up, m_down, m_focus, m_disabled;
    bool m_bTracking = false;
    bool m_bPressed = false;
};
