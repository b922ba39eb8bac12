#pragma once

// When the user is idle: input-like events stamp the time, and the idle work
// starts once a delay has passed without one.

#include "platform/WinTypes.h"

class QEvent;

// now - last > delay on the 32-bit millisecond counter, so the answer stays
// right when the counter wraps past zero between the two readings.
constexpr bool IdleDelayElapsed(DWORD now, DWORD last, DWORD delay)
{
    return DWORD(now - last) > delay;
}

// Events that count as user activity: painting, keys without Alt (system
// keys do not count), mouse input on client areas, context menus, menus
// opening, scrolling and clipboard changes. Timers never count.
bool IsInputLikeEvent(const QEvent* event);

// Milliseconds on a 32-bit counter that wraps, like the system tick count.
DWORD GetTickCount();
