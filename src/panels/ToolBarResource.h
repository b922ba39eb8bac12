#pragma once

// The command tool bar's resources: its button list by resource number and
// its image strips by bitmap number (the disabled strip is the normal one
// in grey), drawn here on the light grey mask colour.

#include "platform/WinTypes.h"

#include <QImage>

#include <vector>

constexpr UINT IDR_COMMAND_TOOLBAR = 128;
constexpr UINT IDB_COMMAND_TOOLBAR = 294;
constexpr UINT IDB_COMMAND_TOOLBAR_DISABLED = 293;
constexpr COLORREF kToolBarMaskColor = 0xBFBFBF;

// The command of each button, 0 for a separator; null for another resource.
const std::vector<UINT>* ToolBarButtons(UINT resource);
// One cx x cy image per button, left to right; a null image for another
// bitmap.
QImage LoadToolBarBitmap(UINT bitmap, int cx, int cy);
