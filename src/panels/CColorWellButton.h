#pragma once

// A small button that shows a colour with a drop-down arrow and opens the
// colour picker when pressed; on OK it takes the picked colour and tells
// its dialog. It never sends a click of its own.

#include "platform/widgets/CWnd.h"

#include <functional>

class CColorWellButton : public CWnd {
public:
    explicit CColorWellButton(QWidget* parent = nullptr);

    // Keeps the left and top; at least wide enough for the arrow twice and
    // as high as the arrow with its edges.
    void FitToArrow();
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF colour);
    // Hears the colour the user picked.
    void SetColorPicked(std::function<void(COLORREF)> handler) { m_onPicked = std::move(handler); }
    bool IsPressed() const { return m_bPressed; }
    CRect ArrowRect() const;

protected:
    void OnDraw(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    COLORREF m_color;
    bool m_bPressed = false;
    std::function<void(COLORREF)> m_onPicked;
};
