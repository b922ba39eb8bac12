#pragma once

// The crop frame's geometry in image pixels: eight handles clockwise from
// the top-left corner (the even ones the corners), built from a rectangle,
// kept a rectangle when a handle drags it, turned about a pivot, and put
// back in order after a turn or an inversion.

#include <array>

#include "platform/WinTypes.h"

namespace cropframe {

using Handles = std::array<POINT, 8>;

Handles Build(const RECT& normalised);
// The midpoint of handles 0 and 4, halves toward zero.
POINT Centre(const Handles& h);
// A frame turned by a whole multiple of 90 degrees (truncated degrees).
bool IsUpright(double angle);
// Into the range from -pi up to but excluding pi, from below.
double NormaliseAngle(double angle);

void Shift(Handles& h, SIZE d);
void RotateCorners(Handles& h, POINT pivot, double delta);
// Upright: the axis-aligned rectangle of the corners. Turned: the corner of
// least x to place 0, of most x to 4, of most y to 6, of least y to 2; a
// corner whose place is taken goes to the first free one.
void SortCorners(Handles& h, double angle);
// Handles 1, 3, 5, 7 between their corners.
void Midpoints(Handles& h);
// The corners after dragging handle index 0..7 by d, the frame staying a
// rectangle at its angle. Not yet sorted.
void ResizeCorners(Handles& h, int handle, SIZE d, double angle);
// With Ctrl on a corner handle the frame keeps its proportions: dy follows
// dx. No constraint when either side has length 0.
SIZE KeepProportions(const Handles& h, int handle, SIZE d);

} // namespace cropframe
