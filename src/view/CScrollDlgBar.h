#pragma once

// A bar along one edge of the document window holding one scroll bar whose
// position is the canvas view's scroll position, in zoomed pixels. The view
// sets range, page, position and line step; the user's scrolling is snapped
// to the line step and passed on to the view. Positions are 32-bit
// throughout, so a zoomed image wider than 65535 pixels scrolls correctly.

#include <QScrollBar>
#include <QWidget>

#include "platform/WinTypes.h"

class CPhotoView;

// Scroll codes of the bars' scroll handler.
enum : UINT {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// The scroll code of a scroll bar's action (QAbstractSlider::SliderAction).
UINT ScrollCodeOfAction(int action);

// Range, page and position as the view states them: positions run from
// nMin to nMax - nPage + 1.
struct ScrollInfo {
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;
};

class CScrollDlgBar : public QWidget {
public:
    static constexpr int kThickness = 18;

    CScrollDlgBar(Qt::Orientation orientation, UINT barId, UINT scrollId, QWidget* parent);

    void SetView(CPhotoView* view) { m_pView = view; }
    void SetLineStep(int step) { m_nLineStep = step < 1 ? 1 : step; }
    int GetLineStep() const { return m_nLineStep; }

    // Places the scroll bar along the bar for a client of cx x cy, leaving
    // nReserve pixels free at the corner.
    void Resize(int cx, int cy, int nReserve);
    int GetPos() const { return m_scrollBar->value(); }
    // Returns the previous position; the bar keeps the position in range.
    int SetPos(int pos);
    BOOL SetInfo(const ScrollInfo& info, BOOL redraw);
    ScrollInfo GetInfo() const;

    // The user's scrolling: snaps and sets the position, then tells the view
    // (-1 for codes that move nothing).
    void OnScroll(UINT code, int trackPos);

    QScrollBar* ScrollBar() const { return m_scrollBar; }

private:
    void OnAction(int action);
    void NotifyView(int pos);

    Qt::Orientation m_orientation;
    CPhotoView* m_pView = nullptr;
    int m_nLineStep = 1;
    QScrollBar* m_scrollBar;
};
