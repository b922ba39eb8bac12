#pragma once

// The texts of the status bar's five drawn panes for a pointer readout:
// layer position, layer size, pointer, colour, opacity.

#include "platform/WinTypes.h"

#include <QString>

#include <array>

// layer is the current layer's rectangle, nullptr when there is none or it
// is empty; alpha is 0..255, negative when unknown.
std::array<QString, 5> FormatStatusPanes(const CRect* layer, int x, int y, COLORREF colour, int alpha, BOOL valid);
