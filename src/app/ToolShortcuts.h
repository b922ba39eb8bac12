#pragma once

// Which key presses are tool shortcuts: plain keys (no Shift, Ctrl or Alt)
// while neither a text field nor a modal dialog or an open menu has them.

#include "platform/WinTypes.h"

class QKeyEvent;
class QWidget;

bool IsToolShortcutTarget(const QWidget* focus);
bool IsToolShortcutKey(const QKeyEvent* event);
// The key message's lParam: repeat count 1, the extended flag, and the
// previous-state bit for an auto-repeat.
LPARAM KeyDataOf(const QKeyEvent* event, UINT virtualKey);
