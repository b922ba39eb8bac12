/*
 * Paints a sunken colour well beside an arrow box and runs the modal colour picker from inside the
 * mouse press. The current colour seeds the picker, and an OK stores the picked colour before the
 * handler is told, so the handler and GetColor agree. SetColor changes the colour without calling
 * the handler.
 */
#include "panels/CColorWellButton.h"

#include "panels/CColorPickerDlg.h"
#include "platform/CBrush.h"
#include "platform/CPen.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/SysColors.h"

#include <algorithm>

namespace {

// The classic metrics: a scroll-bar thumb of 16 and edges of 2 pixels.
constexpr int kThumb = 16;
constexpr int kEdge = 2;
// Works out to 16, since the thumb of 16 exceeds 5 * 2 = 10.
constexpr int kArrowSide = std::max(std::max(kThumb, 5 * kEdge), std::max(kThumb, 5 * kEdge));

} // namespace

CColorWellButton::CColorWellButton(QWidget* parent) : CWnd(parent), m_color(GetSysColor(COLOR_BTNFACE))
{
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
}

void CColorWellButton::FitToArrow()
{
    // A button 20 wide becomes 2 * (16 + 2) = 36 wide and 20 high; a wider one keeps its width.
    setGeometry(x(), y(), std::max(2 * (kArrowSide + kEdge), width()), kArrowSide + 2 * kEdge);
}

CRect CColorWellButton::ArrowRect() const
{
    return CRect(width() - kArrowSide - kEdge, kEdge, width() - kEdge, height() - kEdge);
}

void CColorWellButton::SetColor(COLORREF colour)
{
    m_color = colour;
    Invalidate(TRUE);
    UpdateWindow();
}

void CColorWellButton::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    // The sunken edge around the whole button.
    dc->Draw3dRect(&client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    const CRect arrow = ArrowRect();
    dc->FillSolidRect(&arrow, GetSysColor(COLOR_BTNFACE));
    if (m_bPressed)
        dc->Draw3dRect(&arrow, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    else
        dc->Draw3dRect(&arrow, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    const int cx = (arrow.left + arrow.right) / 2 + (m_bPressed ? 1 : 0);
    const int cy = (arrow.top + arrow.bottom) / 2 + (m_bPressed ? 1 : 0);
    const COLORREF ink = isEnabled() ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW);
    // Four rows of 7, 5, 3 and 1 pixels, each starting one pixel further right, form the downward
    // arrow.
    for (int row = 0; row < 4; ++row)
        dc->FillSolidRect(cx - 3 + row, cy - 2 + row, 7 - 2 * row, 1, ink);
    const CRect well(kEdge, kEdge, arrow.left, client.bottom - kEdge);
    dc->FillSolidRect(&well, isEnabled() ? m_color : GetSysColor(COLOR_INACTIVEBORDER));
}

void CColorWellButton::OnLButtonDown(UINT, CPoint)
{
    // Stays set while DoModal runs, so repaints behind the dialog show the arrow pushed in.
    m_bPressed = true;
    Invalidate(FALSE);
    CColorPickerDlg picker(m_color);
    if (picker.DoModal() == IDOK) {
        m_color = picker.GetColor();
        if (m_onPicked)
            m_onPicked(m_color);
    }
    m_bPressed = false;
    Invalidate(FALSE);
}
