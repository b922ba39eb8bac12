/*
 * Turns Qt widget events into Win32-style window messages and keeps the persistent back buffer
 * behind them. Invalidation collects a region; PaintPending erases and redraws that region in the
 * buffer, and paintEvent then copies the buffer to the widget. Mouse and key events first update a
 * key-state table shared by all windows, then go to virtual On... handlers, so a handler calling
 * GetKeyState sees the state as of its own event. Capture and the window losing focus are also
 * shared across windows, which ties this code to the GUI thread.
 */
#include "platform/widgets/CWnd.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Cursors.h"
#include "platform/VirtualKey.h"
#include "platform/widgets/CPaintDC.h"

namespace {

// A QPointer turns null when its window is destroyed, so neither of these two can dangle.
QPointer<CWnd> s_capture;
QPointer<CWnd> s_focusLeaving;
// Indexed by virtual-key code and shared by all windows.
std::array<bool, 256> s_keyDown{};

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

// Overwrites all three entries from the event, so a modifier pressed or released while no window
// here was receiving keys is corrected by the next mouse or key event.
void NoteModifiers(Qt::KeyboardModifiers modifiers)
{
    s_keyDown[VK_SHIFT] = modifiers & Qt::ShiftModifier;
    s_keyDown[VK_CONTROL] = modifiers & Qt::ControlModifier;
    s_keyDown[VK_MENU] = modifiers & Qt::AltModifier;
}

// Qt's buttons() is the state after the event: it includes the button just pressed and leaves out
// the one just released.
void NoteMouse(const QMouseEvent* event)
{
    NoteModifiers(event->modifiers());
    s_keyDown[VK_LBUTTON] = event->buttons() & Qt::LeftButton;
    s_keyDown[VK_RBUTTON] = event->buttons() & Qt::RightButton;
    s_keyDown[VK_MBUTTON] = event->buttons() & Qt::MiddleButton;
}

// Rounds down rather than toward zero, so x = -0.5 becomes -1 and stays outside the client area
// instead of landing on column 0.
CPoint ToCPoint(const QPointF& p) { return CPoint(int(std::floor(p.x())), int(std::floor(p.y()))); }

} // namespace

CWnd::CWnd(QWidget* parent) : QWidget(parent)
{
    // The system reports moves without a button too.
    setMouseTracking(true);
    // Takes the focus by Tab and by click; without a focus policy the widget would get no keys
    // that way.
    setFocusPolicy(Qt::StrongFocus);
}

CWnd::~CWnd()
{
    // Done here, while the window is still a CWnd, rather than left to the base destructor that
    // clears the QPointer.
    if (s_capture == this)
        s_capture = nullptr;
}

// ---- painting

CDC* CWnd::GetDC()
{
    // The window owns the context, and the pointer stays valid until ReleaseDC or the window's
    // destruction. Contexts are held by unique_ptr, so growth of the vector does not move them.
    m_dcs.push_back(std::make_unique<CDC>(&m_backBuffer));
    return m_dcs.back().get();
}

int CWnd::ReleaseDC(CDC* dc)
{
    for (auto it = m_dcs.begin(); it != m_dcs.end(); ++it) {
        if (it->get() == dc) {
            // The context is destroyed before the buffer is shown. A pointer that did not come
            // from this window's GetDC matches nothing and returns 0.
            m_dcs.erase(it);
            ShowBackBuffer();
            return 1;
        }
    }
    return 0;
}

// Leaves m_invalid alone, so the coming paintEvent copies the buffer without running OnPaint for
// it, and what a client DC drew is kept.
void CWnd::ShowBackBuffer() { update(); }

void CWnd::Invalidate(BOOL erase)
{
    m_invalid = QRegion(rect());
    // The erase request is kept for the whole pending region: invalidating one area with TRUE and
    // then another with FALSE erases both.
    m_erasePending = m_erasePending || erase;
    update();
}

void CWnd::InvalidateRect(const RECT* r, BOOL erase)
{
    if (!r) {
        Invalidate(erase);
        return;
    }
    // Clipped to the client area; a rectangle wholly outside it requests neither painting nor
    // erasing.
    const QRect area = QRect(r->left, r->top, r->right - r->left, r->bottom - r->top) & rect();
    if (area.isEmpty())
        return;
    m_invalid += area;
    m_erasePending = m_erasePending || erase;
    update(area);
}

void CWnd::UpdateWindow()
{
    if (m_invalid.isEmpty())
        return;
    // Taken first, because PaintPending empties m_invalid.
    const QRect shown = m_invalid.boundingRect();
    PaintPending();
    // The drawing into the buffer is finished by now; only the copy to the screen waits for the
    // event loop.
    update(shown);
}

void CWnd::PaintPending()
{
    // Without a buffer the region stays pending, and resizeEvent invalidates everything once it
    // has made one.
    if (m_invalid.isEmpty() || m_backBuffer.isNull())
        return;
    m_painting = m_invalid & QRegion(m_backBuffer.rect());
    // Cleared before the handlers run, so an area they invalidate is kept for the next paint
    // instead of being wiped afterwards.
    m_invalid = QRegion();
    // Reads and resets the flag in one step, so an erase requested from inside OnEraseBkgnd or
    // OnPaint stays pending. The erase context goes out of scope before OnPaint opens its own.
    if (std::exchange(m_erasePending, false)) {
        CDC dc(&m_backBuffer);
        dc.SelectClipRgn(&m_painting);
        OnEraseBkgnd(&dc);
    }
    OnPaint();
    // Outside painting GetPaintRegion is therefore empty.
    m_painting = QRegion();
}

void CWnd::paintEvent(QPaintEvent* event)
{
    // Brings the buffer up to date before it is copied. The loop then copies only the exposed
    // rectangles, at the same coordinates in buffer and widget.
    PaintPending();
    QPainter painter(this);
    for (const QRect& r : event->region())
        painter.drawImage(r.topLeft(), m_backBuffer, r);
}

void CWnd::resizeEvent(QResizeEvent*)
{
    // A size with zero width or height gives a null image, which is stored as it is; PaintPending
    // then does nothing.
    QImage next(size(), QImage::Format_RGB32);
    if (!next.isNull()) {
        // Gives newly exposed area a defined colour before the old picture is copied to the top
        // left corner.
        next.fill(ToQColor(m_background));
        if (!m_backBuffer.isNull()) {
            QPainter p(&next);
            p.drawImage(0, 0, m_backBuffer);
        }
    }
    m_backBuffer = std::move(next);
    Invalidate(TRUE);
    const UINT type = isMinimized() ? SIZE_MINIMIZED : isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    // Called last, so the handler already finds a buffer of the new size and the whole client area
    // pending.
    OnSize(type, width(), height());
}

void CWnd::GetClientRect(RECT* r) const
{
    if (r)
        *r = RECT{0, 0, width(), height()};
}

void CWnd::ClientToScreen(POINT* p) const
{
    const QPoint g = mapToGlobal(QPoint(p->x, p->y));
    *p = POINT{g.x(), g.y()};
}

void CWnd::ScreenToClient(POINT* p) const
{
    const QPoint c = mapFromGlobal(QPoint(p->x, p->y));
    *p = POINT{c.x(), c.y()};
}

// ---- capture, focus, timers, cursors, keys

CWnd* CWnd::SetCapture()
{
    CWnd* previous = s_capture;
    // The previous holder is told while s_capture still names it. Setting the capture again on the
    // same window sends no notice.
    if (previous && previous != this) {
        previous->releaseMouse();
        previous->OnCaptureChanged(this);
    }
    s_capture = this;
    // Qt lets only a visible widget grab the mouse; a hidden window is recorded as the holder
    // without a grab.
    if (isVisible())
        grabMouse();
    return previous;
}

BOOL CWnd::ReleaseCapture()
{
    CWnd* holder = s_capture;
    if (!holder)
        return TRUE;
    // Cleared before the notice, so GetCapture answers null inside OnCaptureChanged, and a nested
    // ReleaseCapture returns at once instead of recursing.
    s_capture = nullptr;
    holder->releaseMouse();
    holder->OnCaptureChanged(nullptr);
    return TRUE;
}

CWnd* CWnd::GetCapture() { return s_capture; }

CWnd* CWnd::SetFocus()
{
    // Read before the focus moves; null if the focus was on no widget or on one that is not a
    // CWnd.
    CWnd* previous = GetFocus();
    setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() { return qobject_cast<CWnd*>(QApplication::focusWidget()); }

std::uintptr_t CWnd::SetTimer(std::uintptr_t id, UINT elapseMs)
{
    KillTimer(id);
    // startTimer takes an int, so longer periods are capped: 0xFFFFFFFF becomes 2147483647 instead
    // of turning negative. It returns 0 on failure, and the id then has no timer, as the old one
    // is already gone.
    const int qtId = startTimer(int(std::min<UINT>(elapseMs, INT32_MAX)));
    if (qtId == 0)
        return 0;
    m_timers[id] = qtId;
    return id;
}

BOOL CWnd::KillTimer(std::uintptr_t id)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return FALSE;
    killTimer(it->second);
    m_timers.erase(it);
    return TRUE;
}

void CWnd::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, qtId] : m_timers) {
        if (qtId == event->timerId()) {
            // OnTimer may set or kill timers and so change m_timers; returning straight after it
            // keeps the loop from using an iterator that is no longer valid.
            OnTimer(id);
            return;
        }
    }
    QWidget::timerEvent(event);
}

void CWnd::SetCursorById(UINT id)
{
    // The attribute test matters when the widget has no cursor of its own: an equal id alone must
    // not skip setting it.
    if (id == m_cursorId && testAttribute(Qt::WA_SetCursor))
        return;
    m_cursorId = id;
    setCursor(LoadCursorById(id));
}

void CWnd::UpdateCursor(UINT message)
{
    // The system asks only windows without a capture.
    if (s_capture)
        return;
    if (!OnSetCursor(this, HTCLIENT, message))
        SetCursorById(m_classCursorId);
}

short CWnd::GetKeyState(int virtualKey)
{
    // Returns just the high bit, so callers may test for a negative value or mask with 0x8000. The
    // mask on the index keeps it within the 256 entries: 0x141 reads entry 0x41.
    return s_keyDown[size_t(virtualKey) & 0xFF] ? std::int16_t(-32768) : std::int16_t(0);
}

// ---- input dispatch

void CWnd::DispatchButton(QMouseEvent* event, bool down, bool doubleClick)
{
    NoteMouse(event);
    const UINT flags = MouseFlags(event->buttons(), event->modifiers());
    const CPoint point = ToCPoint(event->position());
    using Handler = void (CWnd::*)(UINT, CPoint);
    struct Row {
        Qt::MouseButton button;
        Handler down, up, dbl;
        UINT message;
    };
    // Calls through these member pointers are virtual, so a derived window's override runs.
    static const Row rows[] = {
        {Qt::LeftButton, &CWnd::OnLButtonDown, &CWnd::OnLButtonUp, &CWnd::OnLButtonDblClk, WM_LBUTTONDOWN},
        {Qt::RightButton, &CWnd::OnRButtonDown, &CWnd::OnRButtonUp, &CWnd::OnRButtonDblClk, WM_RBUTTONDOWN},
        {Qt::MiddleButton, &CWnd::OnMButtonDown, &CWnd::OnMButtonUp, &CWnd::OnMButtonDown, WM_LBUTTONDOWN},
    };
    for (const Row& row : rows) {
        if (row.button != event->button())
            continue;
        // The cursor is refreshed on presses only, before the handler, which may set the capture
        // and thereby stop further updates.
        if (down)
            UpdateCursor(row.message);
        (this->*(down ? (doubleClick && m_doubleClicks ? row.dbl : row.down) : row.up))(flags, point);
        event->accept();
        return;
    }
    // Buttons without a row are left to Qt, which offers the event to the parent widget.
    event->ignore();
}

// Qt reports the second press of a double click as a press and then as a
// double-click event; the system reports it once, as a double click.
void CWnd::mousePressEvent(QMouseEvent* event)
{
    const bool second = event->flags() & Qt::MouseEventCreatedDoubleClick;
    // Set on every press, so a plain press also clears a mark left over from an earlier one.
    m_dropDoubleClick = second;
    DispatchButton(event, true, second);
}

void CWnd::mouseReleaseEvent(QMouseEvent* event) { DispatchButton(event, false, false); }

void CWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Drops just the one event whose press was already delivered as a double click; a double-click
    // event without such a press is dispatched below.
    if (std::exchange(m_dropDoubleClick, false)) {
        event->accept();
        return;
    }
    DispatchButton(event, true, true);
}

void CWnd::mouseMoveEvent(QMouseEvent* event)
{
    NoteMouse(event);
    // Runs before OnMouseMove, and does nothing while some window holds the capture.
    UpdateCursor(WM_MOUSEMOVE);
    OnMouseMove(MouseFlags(event->buttons(), event->modifiers()), ToCPoint(event->position()));
    event->accept();
}

void CWnd::wheelEvent(QWheelEvent* event)
{
    NoteModifiers(event->modifiers());
    // The handler takes a short, so an unclamped delta of 40000 would wrap to a negative value and
    // reverse the direction.
    const int delta = std::clamp(event->angleDelta().y(), -32768, 32767);
    const BOOL handled = OnMouseWheel(MouseFlags(event->buttons(), event->modifiers()), short(delta),
                                      ToCPoint(event->globalPosition()));
    event->setAccepted(handled);
}

void CWnd::DispatchKey(QKeyEvent* event, bool down)
{
    // 0 for a key without a virtual code: no key handler is called then, but its text still
    // reaches OnChar.
    const UINT vk = VirtualKeyFromQt(event->key(), event->modifiers());
    // A modifier's own event may or may not carry its modifier bit; the
    // press or release itself decides.
    NoteModifiers(event->modifiers());
    if (vk)
        s_keyDown[vk] = down;
    // Read after the table is updated, so pressing Alt already counts as a system key and goes to
    // OnSysKeyDown.
    const bool alt = s_keyDown[VK_MENU];
    const bool system = alt || vk == VK_F10;
    // The low byte is the scan code, the KF_ bits sit above it. A held Delete without Alt repeats
    // with its scan code plus 0x0100 and 0x4000.
    UINT flags = event->nativeScanCode() & 0xFF;
    if (IsExtendedVirtualKey(vk)) flags |= KF_EXTENDED;
    if (alt) flags |= KF_ALTDOWN;
    // A key being released was down before, so the previous-state bit is set along with the
    // release bit.
    if (!down) flags |= KF_UP | KF_REPEAT;
    else if (event->isAutoRepeat()) flags |= KF_REPEAT;
    const UINT repeat = UINT(std::max(1, event->count()));
    using Handler = void (CWnd::*)(UINT, UINT, UINT);
    const Handler handler = down ? (system ? &CWnd::OnSysKeyDown : &CWnd::OnKeyDown)
                                 : (system ? &CWnd::OnSysKeyUp : &CWnd::OnKeyUp);
    if (vk)
        (this->*handler)(vk, repeat, flags);
    // Keys handled as system keys produce no OnChar.
    if (down && !system) {
        QString text = event->text();
        // Used only when Qt supplies no text, so these four keys yield their control character
        // once and not twice.
        if (text.isEmpty()) {
            static const std::pair<UINT, char16_t> controls[] = {
                {VK_RETURN, u'\r'}, {VK_BACK, u'\b'}, {VK_ESCAPE, u'\x1b'}, {VK_TAB, u'\t'}};
            for (const auto& [key, ch] : controls)
                if (key == vk)
                    text = QChar(ch);
        }
        for (QChar c : text)
            OnChar(c.unicode(), repeat, flags);
    }
    // Accepted even when no handler used the key, so it does not travel on to the parent widget.
    event->accept();
}

void CWnd::keyPressEvent(QKeyEvent* event) { DispatchKey(event, true); }
void CWnd::keyReleaseEvent(QKeyEvent* event) { DispatchKey(event, false); }

void CWnd::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    CWnd* old = s_focusLeaving;
    // Cleared before OnSetFocus, so if the handler moves the focus again, the window recorded by
    // that move is not overwritten here.
    s_focusLeaving = nullptr;
    OnSetFocus(old);
}

void CWnd::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    s_focusLeaving = this;
    // The focus has already moved when Qt reports it leaving.
    OnKillFocus(qobject_cast<CWnd*>(QApplication::focusWidget()));
}

// ---- default handlers

void CWnd::OnPaint()
{
    // Must exist only while PaintPending runs, since it takes its clip from GetPaintRegion.
    // Windows that need nothing more than drawing override OnDraw alone.
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CWnd::OnDraw(CDC*) {}

BOOL CWnd::OnEraseBkgnd(CDC* dc)
{
    CRect box;
    // PaintPending has clipped the context to the region being painted, so filling the bounding
    // box changes no pixels outside that region.
    dc->GetClipBox(&box);
    dc->FillSolidRect(&box, m_background);
    return TRUE;
}

void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonUp(UINT, CPoint) {}
void CWnd::OnLButtonDblClk(UINT, CPoint) {}
void CWnd::OnRButtonDown(UINT, CPoint) {}
void CWnd::OnRButtonUp(UINT, CPoint) {}
void CWnd::OnRButtonDblClk(UINT, CPoint) {}
void CWnd::OnMButtonDown(UINT, CPoint) {}
void CWnd::OnMButtonUp(UINT, CPoint) {}
void CWnd::OnMouseMove(UINT, CPoint) {}
// FALSE makes wheelEvent ignore the event.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return FALSE; }
void CWnd::OnKeyDown(UINT, UINT, UINT) {}
void CWnd::OnKeyUp(UINT, UINT, UINT) {}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {}
void CWnd::OnChar(UINT, UINT, UINT) {}
void CWnd::OnSetFocus(CWnd*) {}
void CWnd::OnKillFocus(CWnd*) {}
void CWnd::OnSize(UINT, int, int) {}
// FALSE makes UpdateCursor fall back to the class cursor.
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return FALSE; }
void CWnd::OnTimer(std::uintptr_t) {}
void CWnd::OnCaptureChanged(CWnd*) {}
