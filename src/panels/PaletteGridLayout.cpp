#include "panels/PaletteGridLayout.h"

namespace palettegrid {

CRect CellRect(int index, int firstRow)
{
    const int column = index % kColumns;
    const int row = index / kColumns - firstRow;
    return CRect(kPitch * column, kPitch * row, kPitch * column + kCell, kPitch * row + kCell);
}

int IndexAt(CPoint point, int firstRow)
{
    // Division truncates toward zero, so the pixel row and column left of and
    // above the first cell still count as the first cell.
    return (point.x - 1) / kPitch + ((point.y - 1) / kPitch + firstRow) * kColumns;
}

int Rows(int count)
{
    return count / kColumns + (count % kColumns != 0 ? 1 : 0);
}

std::vector<POINT> OccupiedOutline(int count, int firstRow)
{
    const int width = kPitch * kColumns;
    const int yl = (count / kColumns - firstRow) * kPitch;
    const int k = count % kColumns;
    if (k == 0)
        return {{0, 0}, {0, yl}, {width, yl}, {width, 0}};
    return {{0, 0}, {0, yl + kCell}, {kPitch * k, yl + kCell}, {kPitch * k, yl}, {width, yl}, {width, 0}};
}

} // namespace palettegrid
