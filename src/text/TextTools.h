#pragma once

// Puts the type tool into the main frame's tool table and lets the views
// edit text layers again through the text dialog (the layers page's
// properties of a text layer).

class CMainFrame;

void InstallTextTools(CMainFrame& frame);
// The views' part alone: the layer properties of a text layer.
void InstallTextLayerProperties();
