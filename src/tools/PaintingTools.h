#pragma once

// Puts the brush-family tools built so far into the main frame's tool
// table, each with the strength and stroke mode remembered in the frame's
// tool settings.

class CMainFrame;

void InstallPaintingTools(CMainFrame& frame);
