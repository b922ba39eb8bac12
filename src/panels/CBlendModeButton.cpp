/*
 * Paints a combo-like field by hand and turns mouse releases into commands for its owner. The
 * pressed state changes only how the arrow box is drawn; the mode name is whatever SetMode last
 * stored, as a click does not alter it.
 */
#include "panels/CBlendModeButton.h"

#include "platform/CFont.h"
#include "platform/Gdi.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

#include <QEvent>

namespace {

// Shown in place of the mode name while disabled; m_strMode is kept, so the name returns on
// enabling.
const QString kDisabledText = QStringLiteral("Mode");

} // namespace

void CBlendModeButton::Create(QWidget* owner, const RECT& rc, UINT id)
{
    CreateChild(owner, id, rc);
    show();
}

void CBlendModeButton::SetMode(const QString& name)
{
    m_strMode = name;
    Invalidate(FALSE);
}

// With a width of 100 and a height of 20 this gives (79, 1) to (99, 19), inside the one-pixel
// outer edge.
CRect CBlendModeButton::ArrowRect() const
{
    const int h = height();
    return CRect(width() - h - 1, 1, width() - 1, h - 1);
}

void CBlendModeButton::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags;
    if (!m_bPressed && ArrowRect().PtInRect(point)) {
        m_bPressed = true;
        Invalidate(FALSE);
    }
}

void CBlendModeButton::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags, (void)point;
    m_bPressed = false;
    Invalidate(FALSE);
    SendToParent(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), AsParam());
}

void CBlendModeButton::changeEvent(QEvent* event)
{
    CPanelWnd::changeEvent(event);
    // The caption, its colour and the arrow's ink depend on the enabled state, so a change needs a
    // repaint.
    if (event->type() == QEvent::EnabledChange)
        Invalidate(FALSE);
}

void CBlendModeButton::OnPaint()
{
    CPaintDC dc(this);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                   dark = GetSysColor(COLOR_3DDKSHADOW), face = GetSysColor(COLOR_BTNFACE);
    CRect client(0, 0, width(), height());
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    dc.Draw3dRect(&client, shadow, light);
    client.DeflateRect(1, 1);
    dc.Draw3dRect(&client, dark, GetSysColor(COLOR_SCROLLBAR));

    CRect arrow = ArrowRect();
    if (m_bPressed) {
        dc.FillSolidRect(&arrow, face);
        dc.Draw3dRect(&arrow, shadow, shadow);
    } else {
        dc.Draw3dRect(&arrow, GetSysColor(COLOR_3DLIGHT), dark);
        arrow.DeflateRect(1, 1);
        dc.Draw3dRect(&arrow, light, shadow);
        arrow.DeflateRect(1, 1);
        dc.FillSolidRect(&arrow, face);
        // Undoes the two deflations, so that the arrow below is placed from the same box in both
        // states.
        arrow.InflateRect(2, 2);
    }
    const int shift = m_bPressed ? 1 : 0;
    // For the 100 x 20 button x is 79 + 3 + 5 = 87 and y is 1 + 3 + 5 = 9. The loop then draws
    // rows 5, 3 and 1 pixels wide, a triangle pointing down. Pressed, it moves one pixel right and
    // down.
    const int x = arrow.left + 3 + shift + (arrow.Width() - 10) / 2, y = arrow.top + 3 + shift + (arrow.Height() - 8) / 2;
    const COLORREF ink = isEnabled() ? RGB(0, 0, 0) : shadow;
    for (int line = 0; line < 3; ++line)
        dc.FillSolidRect(x + line, y + line, 5 - 2 * line, 1, ink);

    CFont font;
    font.CreatePointFont(80, QStringLiteral("ms sans serif"));
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(isEnabled() ? RGB(0, 0, 0) : shadow);
    CRect caption(4, 2, width() - height(), height() - 2);
    dc.DrawText(isEnabled() ? m_strMode : kDisabledText, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // Deselects the local font before it is destroyed.
    dc.SelectObject(old);
}
