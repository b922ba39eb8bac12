/*
 * Keeps one image for each button state and runs the mouse tracking that picks between them. A
 * press starts tracking, moves switch the pressed look as the pointer leaves and re-enters, and a
 * release ends tracking and reports a click only if it falls inside.
 */
#include "panels/CBitmapButton.h"

#include "panels/CImageList.h"
#include "platform/widgets/CPaintDC.h"

BOOL CBitmapButton::Create(const QString& text, const RECT& rc, QWidget* parent, UINT id)
{
    CreateChild(parent, id, rc);
    SetWindowText(text);
    return TRUE;
}

BOOL CBitmapButton::LoadBitmaps(const QString& up, const QString& down, const QString& focus, const QString& disabled)
{
    m_up = LoadResBitmap(up);
    // The fallback reads m_up, so the up image has to be loaded before the other three.
    auto orUp = [this](const QImage& image) { return image.isNull() ? m_up : image; };
    m_down = orUp(LoadResBitmap(down));
    m_focus = orUp(LoadResBitmap(focus));
    m_disabled = orUp(LoadResBitmap(disabled));
    Invalidate(FALSE);
    return !m_up.isNull();
}

void CBitmapButton::OnPaint()
{
    // Disabled wins over pressed.
    const QImage& face = !isEnabled() ? m_disabled : m_bPressed ? m_down : m_up;
    if (face.isNull())
        return;
    CPaintDC dc(this);
    QImage source = face.convertToFormat(QImage::Format_RGB32);
    // The memory DC draws from source's pixels, so source must outlive it.
    CDC memory(&source);
    dc.BitBlt(0, 0, source.width(), source.height(), &memory, 0, 0, SRCCOPY);
}

void CBitmapButton::OnLButtonDown(UINT, CPoint)
{
    m_bTracking = true;
    m_bPressed = true;
    Invalidate(FALSE);
}

void CBitmapButton::OnMouseMove(UINT, CPoint point)
{
    if (!m_bTracking)
        return;
    const bool inside = rect().contains(point.x, point.y);
    if (inside != m_bPressed) {
        m_bPressed = inside;
        Invalidate(FALSE);
    }
}

void CBitmapButton::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bTracking)
        return;
    // Both flags are cleared before the parent is told, so its command handler finds the button
    // already up.
    m_bTracking = false;
    m_bPressed = false;
    Invalidate(FALSE);
    if (rect().contains(point.x, point.y))
        SendToParent(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), AsParam());
}
