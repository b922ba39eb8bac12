#pragma once

// Puts the tools that are not brushes into the main frame's tool table:
// zoom, hand, eyedropper, magic wand, crop, layer resize, selection, move,
// measure and bucket, each with the settings remembered in the frame's tool
// settings.

class CMainFrame;

void InstallCanvasTools(CMainFrame& frame);
