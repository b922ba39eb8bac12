#pragma once

// The drag of a floating bar: a press on the bar starts it, the frame
// follows the pointer (kept on the screen), and the drop reports one move
// to the main window. The bars never dock, so a drag only ever moves.

#include "platform/WinTypes.h"

class CControlBar;

class CCustomDockContext {
public:
    explicit CCustomDockContext(CControlBar* bar) : m_pBar(bar) {}

    // pt and the points after it are screen points.
    void StartDrag(CPoint pt);
    void Move(CPoint pt);
    void EndDrag(CPoint pt);
    bool IsDragging() const { return m_bDragging; }

private:
    CControlBar* m_pBar;
    bool m_bDragging = false;
    CPoint m_ptStart;
    CPoint m_ptFrameStart;
    bool m_bMoved = false;
};
