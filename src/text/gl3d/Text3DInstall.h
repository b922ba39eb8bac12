#pragma once

// Puts the 3-D text into the program, once at start-up: the reader of
// ".k3d" files for the documents, the dialog on a 3-D text layer for the
// layers panel, and the 3-D text tool into the main frame's tool table.

class CMainFrame;

namespace text3d {

void Install();
void InstallTool(CMainFrame& frame);

} // namespace text3d
