#pragma once

// Puts the tools that look at, pick from, select on or reshape the canvas
// into the main frame's table: zoom, hand, eyedropper, magic wand, crop
// and layer resize, with the settings remembered in the frame's tool settings.

class CMainFrame;

void InstallCanvasTools(CMainFrame& frame);
