/*
 * Moves the frame by the pointer's distance from the press and reports once at the drop, if it
 * moved at all.
 */
#include "panels/CCustomDockContext.h"

#include "panels/CControlBar.h"
#include "panels/CCustomMiniDockFrameWnd.h"

void CCustomDockContext::StartDrag(CPoint pt)
{
    CCustomMiniDockFrameWnd* frame = m_pBar->GetFloatingFrame();
    if (!frame)
        return;
    m_bDragging = true;
    m_bMoved = false;
    m_ptStart = pt;
    m_ptFrameStart = frame->GetWindowRect().TopLeft();
}

void CCustomDockContext::Move(CPoint pt)
{
    CCustomMiniDockFrameWnd* frame = m_pBar->GetFloatingFrame();
    if (!m_bDragging || !frame)
        return;
    // Measured from the start, not the last step: a press at (500, 300) on a frame at (400, 280)
    // and a pointer at (530, 310) give (430, 290).
    const CPoint target = m_ptFrameStart + (pt - m_ptStart);
    if (target == frame->GetWindowRect().TopLeft())
        return;
    frame->TrackTo(target);
    m_bMoved = true;
}

void CCustomDockContext::EndDrag(CPoint pt)
{
    if (!m_bDragging)
        return;
    // Must run before the flag is cleared, as Move ignores calls outside a drag.
    Move(pt);
    m_bDragging = false;
    CCustomMiniDockFrameWnd* frame = m_pBar->GetFloatingFrame();
    if (m_bMoved && frame)
        frame->ReportMove();
}
