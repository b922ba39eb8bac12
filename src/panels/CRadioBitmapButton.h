#pragma once

// An owner-drawn radio button of the tool option page, drawn from two
// bitmaps named after its window text (text + "U" up, text + "D" down).
// AutoLoad takes the control's text, loads both and sizes the button to
// the up bitmap; the owner sets the down look with SetDown. A click (press
// and release inside) sends WM_COMMAND (MAKEWPARAM(id, BN_CLICKED), the
// button) to the parent.

#include "panels/CPanelWnd.h"

#include <QImage>

class CRadioBitmapButton : public CPanelWnd {
public:
    CRadioBitmapButton() = default;

    // The control of that id under the parent, with its window text set.
    BOOL AutoLoad(UINT id, QWidget* parent);
    BOOL LoadBitmaps(const QString& up, const QString& down);
    void SizeToContent();
    void SetDown(BOOL down);
    BOOL IsDown() const { return m_bDown; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    QImage m_up;
    QImage m_down;
    BOOL m_bDown = FALSE;
    bool m_bPressed = false;
};
