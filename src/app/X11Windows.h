#pragma once

// What the capture asks of the X server: its connection, the root window,
// key codes, and the top-level windows on the screen. Without an X
// connection (another platform, or the offscreen one of the tests) there is
// none of it.

#include <QRect>
#include <QWindow>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace x11 {

// Qt's connection to the display, or nullptr.
xcb_connection_t* Connection();
// The root window of the default screen.
std::uint32_t Root(xcb_connection_t* connection);
// The first key code that produces keySym, 0 when none does.
std::uint8_t KeyCodeOf(xcb_connection_t* connection, std::uint32_t keySym);
// The modifier mask that Num Lock sets (Mod2 where the map does not say).
std::uint16_t NumLockMask(xcb_connection_t* connection);

// The frame rectangle, in root pixels, of the topmost viewable top-level
// window at point, other than the one holding exclude; the root's own
// rectangle where no window lies there; nullopt without an X connection.
std::optional<QRect> FrameAt(QPoint point, WId exclude);

// The active window as the window manager names it: its frame, or with
// client its own area, in root pixels; an empty rectangle when no window is
// active; nullopt without an X connection.
std::optional<QRect> ActiveWindowRect(bool client);

} // namespace x11
