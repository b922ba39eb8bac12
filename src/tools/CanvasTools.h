#pragma once

// Puts the tools that are not brushes into the main frame's tool table,
// each with the settings remembered in the frame's tool settings.

class CMainFrame;

void InstallCanvasTools(CMainFrame& frame);
