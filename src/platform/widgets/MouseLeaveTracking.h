#pragma once

#include "platform/WinTypes.h"

class QWidget;

// Asks that the window hear when the pointer leaves it and when it rests on
// it: Qt sends leave and hover events once the window tracks the mouse and
// has hover events switched on. FALSE without a window.
BOOL TrackMouseLeave(QWidget* window);
