/*
 * Loads an up and a down image, sizes the button to the up image and paints the one its state
 * calls for. The pressed state lasts from button down to button up and is kept apart from m_bDown,
 * so a click leaves m_bDown as it was and only tells the parent.
 */
#include "panels/CRadioBitmapButton.h"

#include "panels/CCustomButton.h"
#include "panels/CImageList.h"
#include "platform/widgets/CPaintDC.h"

BOOL CRadioBitmapButton::AutoLoad(UINT id, QWidget* parent)
{
    // The control keeps the place its owner gave it.
    setParent(parent);
    SetDlgCtrlID(id);
    setFocusPolicy(Qt::NoFocus);
    const QString text = GetWindowText();
    // Only a missing up image fails the load; without a down image OnPaint shows the up face in
    // both states.
    if (!LoadBitmaps(text + QLatin1Char('U'), text + QLatin1Char('D')) && m_up.isNull())
        return FALSE;
    SizeToContent();
    show();
    return TRUE;
}

BOOL CRadioBitmapButton::LoadBitmaps(const QString& up, const QString& down)
{
    m_up = LoadResBitmap(up);
    m_down = down.isEmpty() ? QImage() : LoadResBitmap(down);
    m_bDown = FALSE;
    Invalidate(FALSE);
    return !m_up.isNull() && (down.isEmpty() || !m_down.isNull());
}

void CRadioBitmapButton::SizeToContent()
{
    if (!m_up.isNull())
        resize(m_up.size());
}

void CRadioBitmapButton::SetDown(BOOL down)
{
    m_bDown = down;
    Invalidate(FALSE);
}

void CRadioBitmapButton::OnPaint()
{
    const QImage& face = !m_down.isNull() && (m_bDown || m_bPressed) ? m_down : m_up;
    if (face.isNull())
        return;
    CPaintDC dc(this);
    QImage source = face.convertToFormat(QImage::Format_RGB32);
    CDC memory(&source);
    dc.StretchBlt(0, 0, width(), height(), &memory, 0, 0, source.width(), source.height(), SRCCOPY);
}

void CRadioBitmapButton::OnLButtonDown(UINT, CPoint)
{
    m_bPressed = true;
    Invalidate(FALSE);
}

void CRadioBitmapButton::OnLButtonUp(UINT, CPoint point)
{
    m_bPressed = false;
    Invalidate(FALSE);
    // The pressed look is already cleared, so a release outside cancels the click with nothing
    // left to undo.
    if (rect().contains(point.x, point.y))
        SendToParent(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), AsParam());
}
