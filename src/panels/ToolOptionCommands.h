#pragma once

// The canvas's commands that the bars carry out: the brush edit, the brush
// modes, the gradient editor and types (its context menu) and the layer
// properties (the Layer menu too). They are mapped on the main window,
// which the view passes them on to, and enabled while they can act.

class CMainFrame;
class CPropertyBars;

void MapToolOptionCommands(CMainFrame& frame, const CPropertyBars& bars);
