#pragma once

// A gradient drawn into an owner-drawn control by the canvas's own fills,
// so the previews show what a drag paints; where it is transparent, over a
// checkerboard at the tool's opacity.

#include "platform/WinTypes.h"
#include "tools/GradationDrawing.h"

class CDC;
class CGradation;

// press and release in the item's own pixels.
void DrawGradationPreview(CDC* dc, const CRect& item, const CGradation& gradient, GradientKind kind, POINT press,
                          POINT release, int opacity);
