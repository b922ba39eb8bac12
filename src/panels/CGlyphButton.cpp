/*
 * Paints a glyph square with a caption beside it and turns a press and release in the caption into
 * a command for the owner. The mouse handlers keep m_bTracking from press to release and change
 * the look through SetPressed, which stores the flag and asks for a repaint. OnPaint draws from
 * m_bPressed and m_bEnabled, so a change to either needs an Invalidate to show.
 */
#include "panels/CGlyphButton.h"

#include "model/drawing/DrawHelpers.h"
#include "panels/CImageList.h"
#include "platform/CFont.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

#include <QEvent>

BOOL CGlyphButton::Create(const RECT& rc, QWidget* parent, UINT id, UINT bitmapId, const QString& caption)
{
    return Create(rc, parent, id, LoadResBitmap(bitmapId), caption);
}

BOOL CGlyphButton::Create(const RECT& rc, QWidget* parent, UINT id, const QImage& glyph, const QString& caption)
{
    // Tested before CreateChild, so a missing bitmap fails without leaving a child window behind.
    if (glyph.isNull())
        return FALSE;
    CreateChild(parent, id, rc);
    SetWindowText(caption);
    m_pOwner = parent;
    m_glyph = glyph;
    show();
    return TRUE;
}

void CGlyphButton::SetPressed(BOOL pressed)
{
    m_bPressed = pressed;
    Invalidate(FALSE);
}

CRect CGlyphButton::CaptionArea() const
{
    // The square takes height() pixels of the width: a button 100 by 15 has its caption from x 15
    // up to 100.
    return CRect(height(), 0, width(), height());
}

void CGlyphButton::OnPaint()
{
    CPaintDC dc(this);
    const int h = height();
    const CRect client(0, 0, width(), h);
    const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                   shadow = GetSysColor(COLOR_BTNSHADOW);
    dc.FillSolidRect(&client, face);
    const CRect square(0, 0, h, h);
    dc.Draw3dRect(&square, light, shadow);
    const int at = int((h - kGlyphSize) * 0.5);
    DrawTransparentBitmap(at, at, &dc, m_glyph, kTransparent);

    CRect caption = CaptionArea();
    CFont font;
    font.CreatePointFont(90, QStringLiteral("ｱｼｸｲ"));
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    // A disabled button is drawn raised even if SetPressed has set the flag.
    const bool down = m_bEnabled && m_bPressed;
    dc.FillSolidRect(&caption, down ? light : face);
    dc.Draw3dRect(&caption, down ? shadow : light, down ? light : shadow);
    if (down)
        caption.OffsetRect(1, 1);
    // Disabled text is drawn embossed, as the system draws a disabled prefix text.
    if (!m_bEnabled) {
        // The light copy goes first, one pixel down and right; the shadow text drawn below then
        // covers all but its edge.
        CRect emboss = caption;
        emboss.OffsetRect(1, 1);
        dc.SetTextColor(light);
        dc.DrawText(GetWindowText(), &emboss, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        dc.SetTextColor(shadow);
    } else {
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    }
    dc.DrawText(GetWindowText(), &caption, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    // The font is a local declared after dc and is destroyed before it, so it must be deselected
    // here.
    dc.SelectObject(oldFont);
}

void CGlyphButton::OnLButtonDown(UINT, CPoint point)
{
    if (point.x <= kGlyphSize)
        return;
    SetCapture();
    m_bTracking = true;
    SetPressed(TRUE);
}

void CGlyphButton::OnMouseMove(UINT, CPoint point)
{
    if (!m_bTracking)
        return;
    const bool inside = CaptionArea().PtInRect(point);
    // Repaints when the pointer crosses the caption's edge, not on every move.
    if (inside != m_bPressed)
        SetPressed(inside);
}

void CGlyphButton::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bTracking)
        return;
    ReleaseCapture();
    m_bTracking = false;
    SetPressed(FALSE);
    if (CaptionArea().PtInRect(point))
        SendUserMessage(TargetOf(m_pOwner), WM_COMMAND, GetDlgCtrlID(), AsParam());
}

void CGlyphButton::changeEvent(QEvent* event)
{
    CPanelWnd::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && m_bEnabled != isEnabled()) {
        m_bEnabled = isEnabled();
        Invalidate(FALSE);
    }
}
