/*
 * Grabs the keys in the constructor, waits in a nested event loop and releases the grabs in the
 * destructor. While Wait runs, Qt passes native events to the filter, which recognises the grabbed
 * keys and ends the loop through End with the outcome that Wait returns. The object must live as
 * long as the keys are to stay grabbed.
 */
#include "app/X11HotKey.h"

#include "app/VirtualKeys.h"
#include "app/X11Windows.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Caps Lock and Num Lock are left out, so their state does not stop the hot key from matching.
constexpr std::uint16_t kModifiersCompared = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

} // namespace

X11HotKey::X11HotKey(const KitCaptureOptions& options) : m_connection(x11::Connection())
{
    if (!m_connection)
        return;
    m_root = x11::Root(m_connection);
    const std::uint16_t numLock = x11::NumLockMask(m_connection);
    // Entry 0 stays zero for the state with neither lock on.
    m_lockMasks[1] = XCB_MOD_MASK_LOCK;
    m_lockMasks[2] = numLock;
    m_lockMasks[3] = XCB_MOD_MASK_LOCK | numLock;
    m_hotKey = x11::KeyCodeOf(m_connection, VirtualKeyToKeySym(options.HotKey));
    m_modifiers = ModifierBitsToMask(options.HotKeyModifiers);
    m_cancelKey = x11::KeyCodeOf(m_connection, VirtualKeyToKeySym(options.CancelKey));
    // A partly refused grab leaves the object unarmed, but the combinations that were granted stay
    // recorded for the destructor to release.
    m_armed = m_hotKey != 0 && Grab(m_hotKey, m_modifiers);
    if (!m_armed)
        return;
    // Without the cancel key the menu's stop still ends the wait.
    if (m_cancelKey != 0 && m_cancelKey != m_hotKey)
        Grab(m_cancelKey, 0);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKey::~X11HotKey()
{
    if (!m_connection)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const auto& [key, modifiers] : m_grabs)
        xcb_ungrab_key(m_connection, key, m_root, modifiers);
    // Ungrab requests are only queued; without the flush the keys could stay grabbed until
    // something else sends the buffer.
    xcb_flush(m_connection);
}

bool X11HotKey::Grab(std::uint8_t key, std::uint16_t modifiers)
{
    bool granted = true;
    for (const std::uint16_t lock : m_lockMasks) {
        const std::uint16_t mask = modifiers | lock;
        // X matches a grab's modifiers exactly, so each lock state needs a grab of its own. The
        // checked form waits for the server's answer, which tells at once whether another client
        // holds the combination.
        xcb_generic_error_t* error = xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 1, m_root, mask, key, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
        if (error) {
            granted = false;
            std::free(error);
        } else {
            m_grabs.emplace_back(key, mask);
        }
    }
    return granted;
}

X11HotKey::Outcome X11HotKey::Wait()
{
    if (!m_armed)
        return Outcome::Stopped;
    m_loop.exec();
    return m_outcome;
}

void X11HotKey::End(Outcome outcome)
{
    m_outcome = outcome;
    m_loop.quit();
}

bool X11HotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing
    // the type.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->event != m_root)
        return false;
    if (press->detail == m_hotKey && (press->state & kModifiersCompared) == m_modifiers)
        End(Outcome::Pressed);
    else if (press->detail == m_cancelKey)
        End(Outcome::Cancelled);
    else
        return false;
    // Returning true consumes the press, so Qt does not also deliver it to a widget.
    return true;
}
