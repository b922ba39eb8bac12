/*
 * Adds a caption strip, a close box and a minimise box to the bar, and collapses and expands the
 * bar by resizing its floating frame. CalcInsideRect places the boxes as it cuts out the client
 * area, and hit testing and painting then read those positions, so a recalculation must come
 * first. OnUpdateCmdUI polls the pointer to refresh the box states, while a release on a box
 * reaches OnNcLButtonUp from the base class. Collapsing overwrites the height of m_sizeMin, and
 * m_sizeExpandedMin is what brings it back.
 */
#include "panels/CCustomGripperControlBar.h"

#include "panels/CCustomMiniDockFrameWnd.h"
#include "platform/SysColors.h"
#include "platform/VirtualKey.h"

#include <QApplication>
#include <QCursor>

namespace {

// Shared by all bars; a change shows at each bar's next paint.
bool s_gradientCaptions = true;

CRect BoxRect(CPoint at) { return CRect(at.x, at.y, at.x + CCustomGripperControlBar::kBoxSize, at.y + CCustomGripperControlBar::kBoxSize); }

COLORREF Blend(COLORREF a, COLORREF b, int i)
{
    // The weight is i of 64: from 0 to 255, i = 32 gives 127. The caption's last band uses 63, so
    // it stops just short of the second colour.
    auto channel = [i](int x, int y) { return (x * (64 - i) + y * i) / 64; };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)), channel(GetBValue(a), GetBValue(b)));
}

void DrawBoxFrame(CDC* dc, const CRect& box, bool pressed)
{
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    dc->FillSolidRect(&box, GetSysColor(COLOR_BTNFACE));
    dc->Draw3dRect(&box, pressed ? shadow : light, pressed ? light : shadow);
}

} // namespace

CCustomGripperControlBar::CCustomGripperControlBar() = default;

CCustomGripperControlBar::~CCustomGripperControlBar() = default;

void CCustomGripperControlBar::SetGradientCaptions(bool on) { s_gradientCaptions = on; }

BOOL CCustomGripperControlBar::CreateClient(UINT clientId, bool withSheet)
{
    m_pClientWindow = new QWidget(this);
    m_pClientWindow->setObjectName(QStringLiteral("IDC_%1").arg(clientId));
    m_pClientWindow->setAutoFillBackground(true);
    QPalette palette = m_pClientWindow->palette();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    palette.setColor(QPalette::Window, QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    m_pClientWindow->setPalette(palette);
    m_pClientWindow->show();
    SetClientWindow(m_pClientWindow);
    return !withSheet || m_sheet.Create(m_pClientWindow, face);
}

void CCustomGripperControlBar::CalcInsideRect(CRect& rc, UINT dockBarId)
{
    CCustomControlBar::CalcInsideRect(rc, dockBarId);
    if (dockBarId == AFX_IDW_DOCKBAR_TOP || dockBarId == AFX_IDW_DOCKBAR_BOTTOM) {
        m_close.at = CPoint(4, 5);
        rc.left += m_nGripperSize;
    } else {
        // A floating 200 x 100 bar comes from the base as 3, 5, 197, 97, so the close box lands at
        // 194 - 7 = 187, the minimise box at 175, and the client area starts at 17, below the
        // caption.
        m_close.at = CPoint(rc.Width() - 7, 4);
        rc.top += m_nGripperSize;
    }
    m_minimize.at = CPoint(m_close.at.x - 12, m_close.at.y);
}

UINT CCustomGripperControlBar::OnNcHitTest(CPoint screenPoint)
{
    if (!m_bShowBoxes)
        return HTCLIENT;
    CPoint point = screenPoint;
    ScreenToClient(&point);
    if (BoxRect(m_close.at).PtInRect(point))
        return HTCLOSE;
    if (BoxRect(m_minimize.at).PtInRect(point))
        return HTMINBUTTON;
    return HTCLIENT;
}

void CCustomGripperControlBar::OnUpdateCmdUI()
{
    const QPoint cursor = QCursor::pos();
    const UINT hit = OnNcHitTest(CPoint(cursor.x(), cursor.y()));
    const bool down = GetKeyState(VK_LBUTTON) < 0;
    // The old states are kept because this runs at idle time: only a difference is worth a
    // repaint.
    const BoxState close = m_close, minimize = m_minimize;
    const bool focus = m_bFocus;
    m_close.pressed = hit == HTCLOSE && down;
    m_close.hover = hit == HTCLOSE && !down;
    m_minimize.pressed = hit == HTMINBUTTON && down;
    m_minimize.hover = hit == HTMINBUTTON && !down;
    m_bFocus = QApplication::focusWidget() != nullptr;
    if (close.pressed != m_close.pressed || close.hover != m_close.hover || minimize.pressed != m_minimize.pressed ||
        minimize.hover != m_minimize.hover || focus != m_bFocus)
        Invalidate(FALSE);
}

void CCustomGripperControlBar::DrawNonClient(CDC* dc, CRect rcClient)
{
    DrawCaption(dc, rcClient);
    if (m_bShowBoxes) {
        DrawCloseBox(dc);
        DrawMinimizeBox(dc);
    }
}

void CCustomGripperControlBar::DrawCaption(CDC* dc, CRect rcClient)
{
    const UINT side = GetDockBarId();
    const bool across = side == AFX_IDW_DOCKBAR_TOP || side == AFX_IDW_DOCKBAR_BOTTOM;
    // Ends level with the close box: with the minimise box at 175 and the client at 3, the width
    // is 198, which is 187 + 11.
    const CRect strip(0, 0, across ? 33 : m_minimize.at.x - rcClient.left + 26, 16);
    const COLORREF c1 = GetSysColor(m_bFocus ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF c2 = GetSysColor(m_bFocus ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    if (!s_gradientCaptions) {
        dc->FillSolidRect(&strip, c1);
        return;
    }
    const int w = strip.Width();
    for (int i = 0; i < 64; ++i) {
        // Neighbouring bands share a computed edge, so rounding leaves no gaps; a 33-pixel strip
        // has fewer pixels than bands, and some come out empty.
        const CRect band(strip.left + i * w / 64, strip.top, strip.left + (i + 1) * w / 64, strip.bottom);
        if (band.Width() > 0)
            dc->FillSolidRect(&band, Blend(c1, c2, i));
    }
}

void CCustomGripperControlBar::DrawCloseBox(CDC* dc)
{
    const CRect box = BoxRect(m_close.at);
    DrawBoxFrame(dc, box, m_close.pressed);
    // The close glyph: a bold cross.
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    CPen* old = dc->SelectObject(&pen);
    const int x = m_close.at.x, y = m_close.at.y;
    // Each diagonal is drawn twice, one pixel apart, to make it bold.
    for (int dx = 0; dx < 2; ++dx) {
        dc->MoveTo(x + 2 + dx, y + 2);
        dc->LineTo(x + 8 + dx, y + 8);
        dc->MoveTo(x + 7 + dx, y + 2);
        dc->LineTo(x + 1 + dx, y + 8);
    }
    // The old pen goes back before the local one is destroyed at the end of the method.
    dc->SelectObject(old);
}

void CCustomGripperControlBar::DrawMinimizeBox(CDC* dc)
{
    const CRect box = BoxRect(m_minimize.at);
    DrawBoxFrame(dc, box, m_minimize.pressed);
    const int x = m_minimize.at.x, y = m_minimize.at.y;
    if (m_bExpanded) {
        dc->Rectangle(x + 2, y + 7, x + 9, y + 9);
        return;
    }
    CBrush grey(RGB(190, 190, 190));
    CBrush* old = dc->SelectObject(&grey);
    dc->Rectangle(x + 1, y + 2, x + 10, y + 9);
    dc->Rectangle(x + 1, y + 2, x + 10, y + 4);
    dc->SelectObject(old);
}

void CCustomGripperControlBar::OnNcLButtonUp(UINT hitTest, CPoint)
{
    if (!m_bShowBoxes)
        return;
    if (hitTest == HTCLOSE)
        SendUserMessage(TargetOf(GetDockSite()), UM_BAR_CLOSE, WPARAM(AsParam()),
                        LPARAM(MAKELONG(unsigned(m_nMagParent), unsigned(m_nMagChild))));
    else if (hitTest == HTMINBUTTON)
        OnMinimizeBox();
}

void CCustomGripperControlBar::SizeFrame(CSize size)
{
    if (CCustomMiniDockFrameWnd* frame = GetFloatingFrame())
        frame->SetWindowPos(0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

// Cycles a bar made larger than its minimum: minimum size, collapsed, minimum.
void CCustomGripperControlBar::OnMinimizeBox()
{
    CCustomMiniDockFrameWnd* frame = GetFloatingFrame();
    if (!frame)
        return;
    const CSize inner = frame->GetWindowRect().Size() - CSize(2, 2);
    if (m_bExpanded && inner != m_sizeMin) {
        m_bResizable = true;
        SizeFrame(m_sizeMin);
    } else if (m_bExpanded) {
        Collapse();
    } else {
        // Collapse cut m_sizeMin.cy to 45, so the full minimum is restored first. The bar is then
        // resizable unless minimum and maximum are equal; a maximum of 0 x 0, unbounded, leaves a
        // bar with a real minimum resizable.
        m_sizeMin = m_sizeExpandedMin;
        m_bExpanded = true;
        m_bResizable = m_sizeMin != m_sizeMax;
        SizeFrame(m_sizeMin);
    }
    Invalidate(FALSE);
}

BOOL CCustomGripperControlBar::Collapse()
{
    if (!m_bExpanded)
        return FALSE;
    // The limit drops before the frame is sized, since the frame keeps to the bar's minimum; only
    // the height changes, the minimum width stays.
    m_sizeMin.cy = kCollapsedHeight;
    m_bExpanded = false;
    m_bResizable = false;
    // Without a frame the bar is still marked collapsed, though the result is FALSE.
    CCustomMiniDockFrameWnd* frame = GetFloatingFrame();
    if (!frame)
        return FALSE;
    frame->SetWindowPos(0, 0, m_sizeMin.cx, kCollapsedHeight, SWP_NOMOVE | SWP_NOZORDER);
    Invalidate(FALSE);
    return TRUE;
}
