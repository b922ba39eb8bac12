#pragma once

// A dialog's owner-drawn control: its painting is left to the dialog, which
// draws the item into the rectangle it is given, as a dialog answers
// WM_DRAWITEM for such a control.

#include "platform/widgets/CWnd.h"

#include <functional>

class COwnerDrawWnd : public CWnd {
    Q_OBJECT
public:
    using DrawItem = std::function<void(CDC* dc, const CRect& item)>;

    COwnerDrawWnd(QWidget* parent, DrawItem draw);
    // A click (press and release inside) runs it.
    void SetClicked(std::function<void()> clicked) { m_clicked = std::move(clicked); }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    DrawItem m_draw;
    std::function<void()> m_clicked;
};
