#pragma once

// A gradient drawn into an area's colour image and, when it has
// transparency, its coverage image (255 opaque), by kind: the one drawing
// behind the canvas drag and the previews.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

class CGradation;

// The option bar's kinds, in the order the tool keeps them.
enum class GradientKind : int { Linear = 0, Conic = 1, Elliptical = 2, Rectangular = 3 };
// The option bar's type buttons in their own order: 0 linear, 1 ellipse,
// 2 rectangle, 3 cone; a type outside them is linear.
GradientKind GradientKindOfType(int type);
int GradientTypeOfKind(GradientKind kind);

// press and release in the area's pixels. colours (24-bit) and, unless
// nullptr, coverage (8-bit) are of the area's size. FALSE, nothing drawn,
// when the points coincide for a linear or conic gradient (no direction).
BOOL DrawGradation(const CGradation& gradient, GradientKind kind, POINT press, POINT release, KitBitmapHandle* colours,
                   KitBitmapHandle* coverage);

// The conic angle of a drag: whole degrees counter-clockwise, -90 ... 90.
int ConicAngle(POINT press, POINT release);
