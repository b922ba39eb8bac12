#pragma once

// Puts the brush-family tools built so far into the main frame's tool
// table, each with the strength and stroke mode remembered in the frame's
// tool settings.

#include "platform/WinTypes.h"

class CBrushInfo;
class CMainFrame;

void InstallPaintingTools(CMainFrame& frame);

// Hands the preset to every brush-based tool the frame holds (the pencil
// always takes its hard tip of its own accord) and remembers its index as
// the brush tool's.
void ApplyBrushToTools(CMainFrame& frame, CBrushInfo* brush, int index, BOOL hardEdged);
