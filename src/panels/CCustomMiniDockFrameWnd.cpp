/*
 * Floats a control bar in a frameless tool window that does its own hit-testing, moving and
 * sizing. FloatBar makes the frame once per bar and afterwards only places and shows it. A press
 * on the border either hands the mouse to the bar's dock context or records a sizing start, which
 * later moves turn into SetWindowPos calls. SetWindowPos limits the size, keeps the place on the
 * screen and reports what changed, and each resize lays the bar out again.
 */
#include "panels/CCustomMiniDockFrameWnd.h"

#include "panels/CControlBar.h"
#include "panels/CCustomDockContext.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

#include <QGuiApplication>
#include <QScreen>

CCustomMiniDockFrameWnd::CCustomMiniDockFrameWnd(CControlBar* bar, QWidget* mainWindow)
    : CPanelWnd(mainWindow), m_pBar(bar), m_dockBar(new CPanelWnd(this))
{
    // The tool flag makes this a window of its own in spite of its parent, and Qt keeps it above
    // that parent.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::NoFocus);
    // Together with the missing focus policy this leaves the keyboard with the main window when a
    // bar appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(bar->GetWindowText());
    m_dockBar->SetDlgCtrlID(AFX_IDW_DOCKBAR_FLOAT);
    m_dockBar->setFocusPolicy(Qt::NoFocus);
    m_dockBar->SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    // Changing the parent hides a Qt widget, so the bar stays unseen until ShowBar shows it again.
    bar->setParent(m_dockBar);
    bar->EnableDocking(0);
}

CCustomMiniDockFrameWnd* CCustomMiniDockFrameWnd::FloatBar(CControlBar* bar, QWidget* mainWindow, CPoint topLeft, bool show)
{
    CCustomMiniDockFrameWnd* frame = bar->GetFloatingFrame();
    const bool first = frame == nullptr;
    if (first) {
        frame = new CCustomMiniDockFrameWnd(bar, mainWindow);
        const CSize size = bar->CalcDynamicLayout(0, 0);
        // LayOutBar puts the bar 1 pixel inside the frame (border 3 less overlap 2), so a 100 x 40
        // bar needs a 102 x 42 frame.
        frame->resize(size.cx + 2, size.cy + 2);
        frame->LayOutBar();
    }
    frame->SetWindowPos(topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    frame->ShowBar(show);
    return frame;
}

CRect CCustomMiniDockFrameWnd::GetWindowRect() const
{
    const QRect g = geometry();
    // Right and bottom are exclusive here, whereas QRect::right() would give one pixel less.
    return CRect(g.x(), g.y(), g.x() + g.width(), g.y() + g.height());
}

CRect CCustomMiniDockFrameWnd::GetScreenRect() const
{
    const QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all a 640 x 480 area stands in.
    const QRect g = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    return CRect(g.x(), g.y(), g.x() + g.width(), g.y() + g.height());
}

framegeometry::TrackingLimits CCustomMiniDockFrameWnd::GetTrackingLimits() const
{
    return framegeometry::LimitsFor(m_pBar->GetMinimumSize(), m_pBar->GetMaximumSize(), CSize(2 * kBorder, 2 * kBorder));
}

BOOL CCustomMiniDockFrameWnd::SetWindowPos(int x, int y, int cx, int cy, UINT flags)
{
    const CRect old = GetWindowRect();
    // The size is settled before the place, because keeping the frame on the screen depends on its
    // final width and height.
    const CSize size = (flags & SWP_NOSIZE) ? old.Size() : framegeometry::ClampSize(CSize(cx, cy), GetTrackingLimits());
    CPoint at = (flags & SWP_NOMOVE) ? old.TopLeft() : CPoint(x, y);
    at = framegeometry::KeepOnScreen(CRect(at, size), GetScreenRect());
    setGeometry(at.x, at.y, size.cx, size.cy);
    // Reports go out after the geometry is set, so the receiver can read the new rectangle from
    // the frame. A call that changes both sends the size first, then the move.
    if (size != old.Size())
        Report(UM_FRAME_MOVED_SIZE);
    if (at != old.TopLeft())
        Report(UM_FRAME_MOVED_MOVE);
    if (flags & SWP_SHOWWINDOW)
        ShowBar(true);
    if (flags & SWP_HIDEWINDOW)
        ShowBar(false);
    return TRUE;
}

void CCustomMiniDockFrameWnd::TrackTo(CPoint topLeft)
{
    const CRect old = GetWindowRect();
    const CPoint at = framegeometry::KeepOnScreen(CRect(topLeft, old.Size()), GetScreenRect());
    move(at.x, at.y);
}

void CCustomMiniDockFrameWnd::ReportMove() { Report(UM_FRAME_MOVED_MOVE); }

void CCustomMiniDockFrameWnd::Report(WPARAM what)
{
    SendUserMessage(TargetOf(parentWidget()), UM_FRAME_MOVED, what, AsParam());
}

void CCustomMiniDockFrameWnd::ShowBar(bool show)
{
    // The bar goes first, so that a layout caused by showing the frame already finds it not hidden
    // and passes it the size.
    m_pBar->setVisible(show);
    setVisible(show);
}

void CCustomMiniDockFrameWnd::OnSize(UINT, int, int) { LayOutBar(); }

// The bar overlaps the dock bar by 2 pixels on each side, so its outer
// border lies under the frame's own.
void CCustomMiniDockFrameWnd::LayOutBar()
{
    // A frame 102 wide leaves a client width of 96. The bar, 100 wide at -2, runs past it by 2 on
    // both sides, and the dock bar clips that part.
    const QSize client = size() - QSize(2 * kBorder, 2 * kBorder);
    m_dockBar->setGeometry(kBorder, kBorder, client.width(), client.height());
    // The bar hears of the new client size before it is asked for its layout, so the answer can
    // take that size into account.
    if (!m_pBar->isHidden())
        m_pBar->OnFrameSized(CSize(client.width(), client.height()));
    const CSize layout = m_pBar->CalcDynamicLayout(0, 0);
    m_pBar->setGeometry(-2, -2, layout.cx, layout.cy);
}

void CCustomMiniDockFrameWnd::OnPaint()
{
    // Three rings of one pixel each fill the kBorder width of 3.
    CPaintDC dc(this);
    CRect rc(0, 0, width(), height());
    dc.Draw3dRect(&rc, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(&rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(&rc, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
}

UINT CCustomMiniDockFrameWnd::OnNcHitTest(CPoint screenPoint) const
{
    const UINT part = framegeometry::HitTestBorder(GetWindowRect(), screenPoint, kBorder);
    // Turning each border part into a caption makes OnLButtonDown start a drag instead of a
    // sizing.
    if (!m_pBar->IsResizable() && part != HTNOWHERE)
        return HTCAPTION;
    return part;
}

void CCustomMiniDockFrameWnd::OnLButtonDown(UINT, CPoint point)
{
    // Screen coordinates are needed because the frame itself moves under the mouse when its left
    // or top border is pulled.
    point = ScreenPoint(point);
    const UINT part = OnNcHitTest(point);
    if (part == HTCAPTION) {
        if (CCustomDockContext* drag = m_pBar->GetDockContext())
            drag->StartDrag(point);
        return;
    }
    if (part < HTLEFT || part > HTBOTTOMRIGHT)
        return;
    m_nSizing = part;
    // Sizing works from the rectangle and point of the press, not from the last step, so a step
    // cut short by the limits leaves no error in the next one.
    m_ptPress = point;
    m_rcPress = GetWindowRect();
}

void CCustomMiniDockFrameWnd::OnMouseMove(UINT, CPoint point)
{
    point = ScreenPoint(point);
    // A running drag takes the move before any sizing or cursor change.
    if (CCustomDockContext* drag = m_pBar->GetDockContext(); drag && drag->IsDragging()) {
        drag->Move(point);
        return;
    }
    if (m_nSizing == HTNOWHERE) {
        ShowSizingCursor(OnNcHitTest(point));
        return;
    }
    const CRect r = framegeometry::ResizeByBorder(m_rcPress, m_nSizing, point - m_ptPress, GetTrackingLimits());
    SetWindowPos(r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER);
}

void CCustomMiniDockFrameWnd::OnLButtonUp(UINT, CPoint point)
{
    point = ScreenPoint(point);
    if (CCustomDockContext* drag = m_pBar->GetDockContext(); drag && drag->IsDragging())
        drag->EndDrag(point);
    // Reset after a drag as well as a sizing, so later moves only choose the cursor.
    m_nSizing = HTNOWHERE;
}

void CCustomMiniDockFrameWnd::ShowSizingCursor(UINT part)
{
    switch (part) {
    case HTLEFT: case HTRIGHT: setCursor(Qt::SizeHorCursor); break;
    case HTTOP: case HTBOTTOM: setCursor(Qt::SizeVerCursor); break;
    case HTTOPLEFT: case HTBOTTOMRIGHT: setCursor(Qt::SizeFDiagCursor); break;
    case HTTOPRIGHT: case HTBOTTOMLEFT: setCursor(Qt::SizeBDiagCursor); break;
    default: unsetCursor(); break;
    }
}
