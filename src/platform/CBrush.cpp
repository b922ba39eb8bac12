/*
 * Creates solid and hollow brushes as plain descriptions. The other creators go through
 * CreateBrushIndirect, which refuses a brush that already exists, so an old one must be deleted
 * first.
 */
#include "platform/CBrush.h"

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = color;
    return CreateBrushIndirect(&brush);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (GetSafeHandle() || !brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL))
        return FALSE;
    m_brush = *brush;
    SetCreated(true);
    return TRUE;
}

BOOL CBrush::CreateStockObject(int index)
{
    // Indexed directly by the stock number, white (0) to black (4): GRAY_BRUSH is 2 and gives 128.
    static constexpr BYTE kGreys[] = {255, 192, 128, 64, 0};
    if (index >= WHITE_BRUSH && index <= BLACK_BRUSH)
        return CreateSolidBrush(RGB(kGreys[index], kGreys[index], kGreys[index]));
    if (index != NULL_BRUSH)
        return FALSE;
    LOGBRUSH hollow;
    hollow.lbStyle = BS_NULL;
    return CreateBrushIndirect(&hollow);
}

int CBrush::GetLogBrush(LOGBRUSH* brush) const
{
    if (!GetSafeHandle() || !brush)
        return 0;
    *brush = m_brush;
    return int(sizeof(LOGBRUSH));
}
