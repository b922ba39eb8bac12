#pragma once

// Base of the bars' windows and controls. A panel window is a CWnd with a
// control id and a numbered-message entry, so the bars, pages and controls
// talk to one another by the messages and parameters their owners expect:
// sent (a direct call) to a parent, a page or the main window. WM_COMMAND
// notifications from child controls arrive through the same entry, with
// wParam MAKEWPARAM(control id, code) and lParam the control.
//
// A control is used by constructing it, giving it a parent and an id with
// its Create, and handling its notifications in the parent's OnUserMessage.

#include "platform/UserMessage.h"
#include "platform/widgets/CWnd.h"

constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT BN_CLICKED = 0;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr DWORD WS_GROUP = 0x00020000;

constexpr WPARAM MAKEWPARAM(unsigned low, unsigned high) { return WPARAM(MAKELONG(low, high)); }

class CPanelWnd : public CWnd, public CMessageTarget {
    Q_OBJECT
public:
    explicit CPanelWnd(QWidget* parent = nullptr);

    UINT GetDlgCtrlID() const { return m_id; }
    // The window style bits a control's owner chose (button kinds, WS_GROUP).
    DWORD GetStyle() const { return m_style; }
    void ModifyStyle(DWORD remove, DWORD add) { m_style = (m_style & ~remove) | add; }
    const QString& GetWindowText() const { return m_text; }
    void SetWindowText(const QString& text);
    void SetDlgCtrlID(UINT id);
    // The child with that control id (any depth), nullptr when none.
    CPanelWnd* GetDlgItem(UINT id) const;

    // Numbered messages and WM_COMMAND; 0 when not handled.
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // A mouse message handed on by another window (point in this window's
    // client coordinates), as SendMessage would deliver it.
    void SendMouseMessage(UINT message, UINT flags, CPoint point);

    // Moves and sizes the window; a hidden one hears of its new size at
    // once, as a window hears it on the original system, not when shown.
    void SetGeometryNow(int x, int y, int cx, int cy);

    // The main window takes the keyboard focus back, so its shortcuts keep
    // working after a click on a bar or a control.
    static void FocusMainWindow();
    // The window as a message target, nullptr when it is no panel window
    // nor the main window.
    static CMessageTarget* TargetOf(QWidget* window);

protected:
    // The screen point of a client point of the mouse message being
    // handled: the pointer's own place while a real event is handled (the
    // window may have moved since the event was made), else mapped.
    CPoint ScreenPoint(CPoint client) const;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    // A control's creation: a child of parent with that id at rc, never
    // taking the keyboard focus.
    void CreateChild(QWidget* parent, UINT id, const RECT& rc);
    // Sends to the parent window's message entry.
    LRESULT SendToParent(UINT msg, WPARAM wParam, LPARAM lParam) const;
    // This window as the lParam of a notification.
    LPARAM AsParam() const { return LPARAM(reinterpret_cast<std::intptr_t>(this)); }

    // The window text changed.
    virtual void OnSetText() { Invalidate(FALSE); }

private:
    template <class Handler>
    void WithScreenPoint(QMouseEvent* event, Handler handler);

    UINT m_id = 0;
    DWORD m_style = 0;
    bool m_bInEvent = false;
    CPoint m_ptEventScreen;
    QString m_text;
};

// The window a notification's lParam names.
template <class T>
T* WindowFromParam(LPARAM lParam)
{
    return dynamic_cast<T*>(reinterpret_cast<CPanelWnd*>(lParam));
}
