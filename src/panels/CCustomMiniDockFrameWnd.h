#pragma once

// The floating frame of every bar of the main window: a caption-less tool
// window holding a dock bar (id AFX_IDW_DOCKBAR_FLOAT) with the bar in it,
// so a bar finds its frame two parents up. It hit-tests, moves and sizes
// itself: a frame whose bar is not resizable moves by any border point,
// otherwise its borders size it live; every size, whether the user's or a
// program's, keeps to the bar's tracking limits, and every position keeps
// the frame on its screen.
//
// The main window hears UM_FRAME_MOVED (wParam UM_FRAME_MOVED_SIZE or
// UM_FRAME_MOVED_MOVE, lParam the frame) exactly once per change: from
// SetWindowPos and from the end of a drag, never from the window system's
// own reports of where the window went, so a move the window manager makes
// never snaps a bar again.

#include "panels/CPanelWnd.h"
#include "panels/FrameGeometry.h"

class CControlBar;

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

class CCustomMiniDockFrameWnd : public CPanelWnd {
public:
    // The frame's border on each side. The bar overlaps the frame's client
    // area by 2 on each side, so the bar's window is the frame's less 1 on
    // each side: a frame at the bar's minimum size is 2 pixels larger.
    static constexpr int kBorder = 3;

    // The frame of the bar (made at the first call, under the main window),
    // moved with its top-left corner to the screen point and shown (or
    // left hidden).
    static CCustomMiniDockFrameWnd* FloatBar(CControlBar* bar, QWidget* mainWindow, CPoint topLeft, bool show = true);

    CControlBar* GetBar() const { return m_pBar; }
    CPanelWnd* GetDockBar() const { return m_dockBar; }
    // Screen rectangle of the frame.
    CRect GetWindowRect() const;
    // Moves and sizes the frame (SWP_NOMOVE, SWP_NOSIZE keep either) and
    // reports each change once.
    BOOL SetWindowPos(int x, int y, int cx, int cy, UINT flags);
    // A drag step: moves without reporting; ReportMove follows at the drop.
    void TrackTo(CPoint topLeft);
    void ReportMove();

    UINT OnNcHitTest(CPoint screenPoint) const;
    framegeometry::TrackingLimits GetTrackingLimits() const;
    // The screen the frame keeps to: the one under its centre, else the primary.
    CRect GetScreenRect() const;
    // Shows or hides the frame with its bar.
    void ShowBar(bool show);

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    CCustomMiniDockFrameWnd(CControlBar* bar, QWidget* mainWindow);
    void LayOutBar();
    void Report(WPARAM what);
    void ShowSizingCursor(UINT part);

    CControlBar* m_pBar;
    CPanelWnd* m_dockBar;
    UINT m_nSizing = HTNOWHERE;
    CPoint m_ptPress;
    CRect m_rcPress;
};
