#pragma once

// Anti-aliased coverage of a closed polygon, the toolkit's own rasteriser.

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

// Writes into the 8-bit mask the odd-even coverage of the polygon through
// count points (closed back to the first), taken relative to origin: the
// mask's pixel (0, 0) is the square from origin to origin + (1, 1).
void KitPolygonCoverage(const POINT* points, int count, POINT origin, KitBitmapHandle* mask);
