#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/CDC.h"
#include "platform/WinTypes.h"

// OnSize types.
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;
// Hit-test code and messages that OnSetCursor receives.
constexpr UINT HTCLIENT = 1;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
// Key-message flags (the high word of a key message's lParam).
constexpr UINT KF_EXTENDED = 0x0100;
constexpr UINT KF_ALTDOWN = 0x2000;
constexpr UINT KF_REPEAT = 0x4000;
constexpr UINT KF_UP = 0x8000;

// Base of the custom windows. It keeps a persistent back buffer of the
// widget's size (one pixel per logical pixel): painting fills it from the
// model through OnPaint/OnDraw, a client DC draws into it between paints
// and the widget shows it at once, so feedback drawn in XOR twice erases
// itself as on the original system. Qt events reach handlers with the
// names and arguments the window code expects.
class CWnd : public QWidget {
    Q_OBJECT
public:
    explicit CWnd(QWidget* parent = nullptr);
    ~CWnd() override;

    // Painting.
    QImage& BackBuffer() { return m_backBuffer; }
    CDC* GetDC();
    int ReleaseDC(CDC* dc);
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    // Runs pending painting now instead of at the next event-loop turn.
    void UpdateWindow();
    // What the pending painting covers (device pixels of the back buffer).
    const QRegion& GetUpdateRegion() const { return m_invalid; }
    // The area being painted while OnPaint runs.
    const QRegion& GetPaintRegion() const { return m_painting; }
    void SetBackgroundColor(COLORREF color) { m_background = color; }
    COLORREF GetBackgroundColor() const { return m_background; }
    // Called by client DCs when they are done: the widget shows the buffer.
    void ShowBackBuffer();

    void GetClientRect(RECT* rect) const;
    void ClientToScreen(POINT* point) const;
    void ScreenToClient(POINT* point) const;

    // Mouse capture: while set, this window receives the mouse messages.
    CWnd* SetCapture();
    static BOOL ReleaseCapture();
    static CWnd* GetCapture();

    // Focus.
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // Timers by id: setting an id again restarts it with the new period.
    std::uintptr_t SetTimer(std::uintptr_t id, UINT elapseMs);
    BOOL KillTimer(std::uintptr_t id);
    bool HasTimer(std::uintptr_t id) const { return m_timers.count(id) != 0; }

    // Cursors by resource id; the last id set is kept for tests.
    void SetCursorById(UINT id);
    UINT GetCursorId() const { return m_cursorId; }
    // The cursor shown when OnSetCursor does not set one.
    void SetClassCursorId(UINT id) { m_classCursorId = id; }

    // High bit set (negative) while the key is down. Follows the key and
    // mouse events the windows receive.
    static short GetKeyState(int virtualKey);

protected:
    // Message handlers. Defaults do what the system does by default.
    virtual void OnPaint();
    virtual void OnDraw(CDC* dc);
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnRButtonDblClk(UINT flags, CPoint point);
    virtual void OnMButtonDown(UINT flags, CPoint point);
    virtual void OnMButtonUp(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    // point is in screen coordinates, as the system gives it. FALSE passes
    // the wheel on to the parent.
    virtual BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point);
    virtual void OnKeyDown(UINT nChar, UINT repeatCount, UINT flags);
    virtual void OnKeyUp(UINT nChar, UINT repeatCount, UINT flags);
    virtual void OnSysKeyDown(UINT nChar, UINT repeatCount, UINT flags);
    virtual void OnSysKeyUp(UINT nChar, UINT repeatCount, UINT flags);
    virtual void OnChar(UINT nChar, UINT repeatCount, UINT flags);
    virtual void OnSetFocus(CWnd* oldWnd);
    virtual void OnKillFocus(CWnd* newWnd);
    virtual void OnSize(UINT type, int cx, int cy);
    // TRUE when the handler set the cursor itself.
    virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    virtual void OnTimer(std::uintptr_t id);
    virtual void OnCaptureChanged(CWnd* newCapture);

    // Without double clicks (the class style), a second click arrives as a
    // second button-down.
    void SetDoubleClicks(bool on) { m_doubleClicks = on; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void PaintPending();
    void DispatchButton(QMouseEvent* event, bool down, bool doubleClick);
    void DispatchKey(QKeyEvent* event, bool down);
    void UpdateCursor(UINT message);

    QImage m_backBuffer;
    QRegion m_invalid;
    QRegion m_painting;
    bool m_erasePending = false;
    COLORREF m_background = RGB(255, 255, 255);
    std::vector<std::unique_ptr<CDC>> m_dcs;
    std::map<std::uintptr_t, int> m_timers;  // our id -> Qt timer id
    UINT m_cursorId = 0;
    UINT m_classCursorId = 32512;            // IDC_ARROW
    bool m_doubleClicks = true;
    bool m_dropDoubleClick = false;
};
