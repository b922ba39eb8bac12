#pragma once

// Plane geometry on canvas pixels; angles in radians.

#include "platform/WinTypes.h"

double PointDistance(POINT a, POINT b);
// 1 when (x2, y2) lies on one side of the line from (x0, y0) to (x1, y1), -1
// on the other side and on the line.
int PointSide(int x0, int y0, int x1, int y1, int x2, int y2);
// The angle at (x1, y1) between the sides to (x0, y0) and to (x2, y2), signed
// by PointSide: -angle on one side, angle - 2 pi on the other.
double AngleAtVertex(int x0, int y0, int x1, int y1, int x2, int y2);
// Turns (x, y) about (cx, cy); results are truncated toward zero after adding 0.5.
void RotatePoint(int x, int y, int cx, int cy, double angle, POINT* out);
int RoundedDistance(int x1, int y1, int x2, int y2);
