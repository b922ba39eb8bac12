#pragma once

// The main window's bars with the pages built so far, as the application
// installs them.

#include <memory>

class CMainFrame;
class IFramePanels;
class LayerListRelay;
class ToolColors;

std::unique_ptr<IFramePanels> MakeMainPanels(CMainFrame& frame, ToolColors& colors, LayerListRelay& layerList);
