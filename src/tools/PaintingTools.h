#pragma once

// Puts the painting tools built so far into the main frame's tool
// table, each with the strength and stroke mode remembered in the frame's
// tool settings.

#include "platform/WinTypes.h"

#include <QString>

class CBrushInfo;
class CGradationTool;
class CMainFrame;

void InstallPaintingTools(CMainFrame& frame);
// The gradient tool with its style file in folder and the standard
// gradient of the painting colours.
void InstallGradationTool(CMainFrame& frame, const QString& folder, COLORREF background, COLORREF foreground);
// nullptr until it is installed.
CGradationTool* GradationToolOf(const CMainFrame& frame);

// Hands the preset to every brush-based tool the frame holds (the pencil
// always takes its hard tip of its own accord) and remembers its index as
// the brush tool's.
void ApplyBrushToTools(CMainFrame& frame, CBrushInfo* brush, int index, BOOL hardEdged);
