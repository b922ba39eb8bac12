#pragma once

// The wait of an armed capture: the hot key with its modifiers and the
// cancel key are grabbed on the X root window, so they reach this program
// whichever window has the focus, until the wait ends and they are let go.

#include "kit/IKitScreenCapture.h"

#include <QAbstractNativeEventFilter>
#include <QEventLoop>

#include <cstdint>
#include <utility>
#include <vector>

struct xcb_connection_t;

class X11HotKey : public QAbstractNativeEventFilter {
public:
    enum class Outcome { Pressed, Cancelled, Stopped };

    explicit X11HotKey(const KitCaptureOptions& options);
    ~X11HotKey() override;
    X11HotKey(const X11HotKey&) = delete;
    X11HotKey& operator=(const X11HotKey&) = delete;

    // False without an X connection, for a key the display has no code
    // for, or when another client holds the hot key.
    bool IsArmed() const { return m_armed; }

    // Runs events until the hot key, the cancel key or Stop.
    Outcome Wait();
    void Stop() { End(Outcome::Stopped); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Grabs key with modifiers in each state of Caps Lock and Num Lock;
    // false when the server refused any of them.
    bool Grab(std::uint8_t key, std::uint16_t modifiers);
    void End(Outcome outcome);

    xcb_connection_t* m_connection;
    std::uint32_t m_root = 0;
    std::uint16_t m_lockMasks[4] = {};
    std::uint8_t m_hotKey = 0;
    std::uint16_t m_modifiers = 0;
    std::uint8_t m_cancelKey = 0;
    std::vector<std::pair<std::uint8_t, std::uint16_t>> m_grabs;
    bool m_armed = false;
    Outcome m_outcome = Outcome::Stopped;
    QEventLoop m_loop;
};
