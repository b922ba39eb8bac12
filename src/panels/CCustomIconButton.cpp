/*
 * Draws a tool button from one of three images and turns mouse input into clicks and flyout
 * messages for the parent. A press that tracks captures the mouse and, with a flyout, starts the
 * hold timer; once that fires, moves are passed on until the release. The tracking and shown flags
 * link these handlers, and the release clears both.
 */
#include "panels/CCustomIconButton.h"

#include "platform/SysColors.h"

namespace {

// The small flyout mark in the bottom-right corner, one pixel further in
// while the button is down.
void DrawCornerMark(CDC* dc, int shift)
{
    dc->MoveTo(25 + shift, 19 + shift);
    dc->LineTo(25 + shift, 22 + shift);
    dc->SetPixel(26 + shift, 20 + shift, RGB(0, 0, 0));
}

} // namespace

int CCustomIconButton::SetIcon(UINT bitmapId, int, int cx, int cy, BOOL flyout, BOOL askParent, QWidget*)
{
    return SetIcon(LoadResBitmap(bitmapId), cx, cy, flyout, askParent);
}

int CCustomIconButton::SetIcon(const QImage& strip, int cx, int cy, BOOL flyout, BOOL askParent)
{
    // A null strip leaves the former images and sizes in place, while the two flags are still
    // taken over.
    if (!strip.isNull()) {
        m_images.Create(strip, cx, cy, kTransparent);
        m_cx = cx;
        m_cy = cy;
    }
    m_bHasFlyout = flyout;
    m_bAskParent = askParent;
    Invalidate(FALSE);
    return 0;
}

void CCustomIconButton::DrawButton(CDC* dc, CRect rc, const State& state)
{
    if (m_images.GetImageCount() != 3)
        return;
    if (!state.enabled) {
        dc->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
        m_images.Draw(dc, 0, 0, 0);
    } else if (!state.check && !state.focus) {
        dc->FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
        m_images.Draw(dc, 1, 0, 0);
        if (m_bHasFlyout)
            DrawCornerMark(dc, 0);
    } else {
        dc->FillSolidRect(&rc, GetSysColor(COLOR_BTNHIGHLIGHT));
        // The sunken outer edge: shadow top-left, highlight bottom-right.
        dc->Draw3dRect(&rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        m_images.Draw(dc, 2, 0, 0);
        if (m_bHasFlyout)
            DrawCornerMark(dc, 1);
    }
}

void CCustomIconButton::StartTracking()
{
    if (m_bHasFlyout)
        SetTimer(kHoldTimer, kHoldMs);
    SetCapture();
    m_bTracking = true;
}

void CCustomIconButton::OnLButtonDown(UINT, CPoint)
{
    // Without the question to the parent a press counts as answer 2, so it both tracks and clicks.
    const LRESULT answer = m_bAskParent ? SendToParent(UM_BUTTON_QUERY_PRESS, GetDlgCtrlID(), 0) : 2;
    if (answer == 0)
        return;
    if (answer == 2)
        StartTracking();
    Click();
}

void CCustomIconButton::OnTimer(std::uintptr_t id)
{
    if (id != kHoldTimer) {
        CCustomButton::OnTimer(id);
        return;
    }
    SendToParent(UM_FLYOUT_OPEN, GetDlgCtrlID(), 0);
    // The timer would fire again every 300 ms; killing it gives one opening per press.
    KillTimer(kHoldTimer);
    m_bFlyoutShown = true;
}

LPARAM CCustomIconButton::ScreenParam(CPoint point) const
{
    ClientToScreen(&point);
    // Each half keeps 16 bits, so x = -5 travels as 0xFFFB and has to be read back as a signed
    // value.
    return LPARAM(MAKELONG(unsigned(point.x), unsigned(point.y)));
}

void CCustomIconButton::OnMouseMove(UINT, CPoint point)
{
    if (m_bTracking && m_bFlyoutShown)
        SendToParent(UM_FLYOUT_TRACK, GetDlgCtrlID(), ScreenParam(point));
}

void CCustomIconButton::OnLButtonUp(UINT, CPoint point)
{
    ReleaseCapture();
    KillTimer(kHoldTimer);
    SendToParent(UM_FLYOUT_RELEASE, GetDlgCtrlID(), ScreenParam(point));
    SendToParent(UM_FLYOUT_HIDE_ALL, 0, 0);
    // Cleared after the messages, so a parent that asks during them still finds the button
    // tracking.
    m_bTracking = false;
    m_bFlyoutShown = false;
}
