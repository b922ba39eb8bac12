/*
 * Gives panel windows their ids and text, and carries messages between them as direct calls. Each
 * real mouse event passes through WithScreenPoint, which notes the pointer's screen position
 * before the CWnd handler runs; ScreenPoint returns that position during the event and maps the
 * client point otherwise.
 */
#include "panels/CPanelWnd.h"

#include "app/CMainFrame.h"

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>

#include <cmath>

CPanelWnd::CPanelWnd(QWidget* parent) : CWnd(parent) {}

void CPanelWnd::SetDlgCtrlID(UINT id)
{
    m_id = id;
    setObjectName(QStringLiteral("IDC_%1").arg(id));
}

void CPanelWnd::SetWindowText(const QString& text)
{
    m_text = text;
    OnSetText();
}

void CPanelWnd::CreateChild(QWidget* parent, UINT id, const RECT& rc)
{
    // Reparenting comes first because Qt hides the widget and moves it to (0, 0) of the new
    // parent, which would undo a geometry set earlier.
    setParent(parent);
    SetDlgCtrlID(id);
    setFocusPolicy(Qt::NoFocus);
    const CRect place(rc);
    setGeometry(place.left, place.top, place.Width(), place.Height());
}

CPanelWnd* CPanelWnd::GetDlgItem(UINT id) const
{
    // Searches all descendants and returns the first match, so ids have to be unique below this
    // window.
    for (CPanelWnd* child : findChildren<CPanelWnd*>())
        if (child->m_id == id)
            return child;
    return nullptr;
}

LRESULT CPanelWnd::OnUserMessage(UINT, WPARAM, LPARAM) { return 0; }

void CPanelWnd::SendMouseMessage(UINT message, UINT flags, CPoint point)
{
    switch (message) {
    case WM_LBUTTONDOWN: OnLButtonDown(flags, point); break;
    case WM_LBUTTONUP: OnLButtonUp(flags, point); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, point); break;
    case WM_MOUSEMOVE: OnMouseMove(flags, point); break;
    default: break;
    }
}

void CPanelWnd::SetGeometryNow(int x, int y, int cx, int cy)
{
    const QSize old = size();
    setGeometry(x, y, cx, cy);
    // Qt puts off the resize event of a hidden widget and marks it as pending. Clearing the mark
    // before sending the event keeps it from coming a second time on show.
    if (isHidden() && testAttribute(Qt::WA_PendingResizeEvent)) {
        setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent event(size(), old);
        QApplication::sendEvent(this, &event);
    }
}

void CPanelWnd::FocusMainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (dynamic_cast<CMainFrame*>(window)) {
            window->activateWindow();
            window->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

CMessageTarget* CPanelWnd::TargetOf(QWidget* window)
{
    return dynamic_cast<CMessageTarget*>(window);
}

template <class Handler>
void CPanelWnd::WithScreenPoint(QMouseEvent* event, Handler handler)
{
    const QPointF global = event->globalPosition();
    // Rounds down rather than toward zero, which matters on screens left of or above the primary
    // one: -0.5 becomes -1, not 0.
    m_ptEventScreen = CPoint(int(std::floor(global.x())), int(std::floor(global.y())));
    // A handler can cause another mouse event on this window before it returns; only the outermost
    // call clears the flag, so the outer handler still counts as inside an event.
    const bool outer = !m_bInEvent;
    m_bInEvent = true;
    handler();
    if (outer)
        m_bInEvent = false;
}

void CPanelWnd::mousePressEvent(QMouseEvent* event)
{
    WithScreenPoint(event, [&] { CWnd::mousePressEvent(event); });
}

void CPanelWnd::mouseReleaseEvent(QMouseEvent* event)
{
    WithScreenPoint(event, [&] { CWnd::mouseReleaseEvent(event); });
}

void CPanelWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    WithScreenPoint(event, [&] { CWnd::mouseDoubleClickEvent(event); });
}

void CPanelWnd::mouseMoveEvent(QMouseEvent* event)
{
    WithScreenPoint(event, [&] { CWnd::mouseMoveEvent(event); });
}

CPoint CPanelWnd::ScreenPoint(CPoint client) const
{
    if (m_bInEvent)
        return m_ptEventScreen;
    ClientToScreen(&client);
    return client;
}

LRESULT CPanelWnd::SendToParent(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return SendUserMessage(TargetOf(parentWidget()), msg, wParam, lParam);
}
