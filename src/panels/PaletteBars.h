#pragma once

// The bars of the tool palette and of the colours and palettes, for the
// main window's bar factory: the bar of its own class for the main tool bar
// and the colours bar, nullptr for the other places.

#include "panels/CPropertyBar.h"

#include <memory>

class CMainFrame;
class ToolColors;

std::unique_ptr<CPropertyBar> MakePaletteBar(const PropertyBarPlace& place, CMainFrame* frame, ToolColors& colors);
