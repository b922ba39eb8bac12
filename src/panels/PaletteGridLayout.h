#pragma once

// Where the palette grid puts its swatches: 16 to a row, 12 x 12 pixels on
// an 11-pixel pitch (neighbours share their border line), the rows from the
// first visible one down; and the occupied cells as one region.

#include "platform/WinTypes.h"

#include <vector>

namespace palettegrid {

constexpr int kColumns = 16;
constexpr int kPitch = 11;
constexpr int kCell = 12;

// The cell of colour index with the first visible row first.
CRect CellRect(int index, int firstRow);
// The index at a client point (it may lie outside the palette).
int IndexAt(CPoint point, int firstRow);
int Rows(int count);
// The polygon of the occupied cells (4 points for full rows, else 6).
std::vector<POINT> OccupiedOutline(int count, int firstRow);

} // namespace palettegrid
