/*
 * Checks and stores pen descriptions; every way of creating a pen ends in CreatePenIndirect.
 */
#include "platform/CPen.h"

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    LOGPEN pen;
    pen.lopnStyle = UINT(style);
    pen.lopnWidth.x = width;
    pen.lopnColor = color;
    return CreatePenIndirect(&pen);
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pen)
{
    // As GDI: an object holds one description for its life.
    if (GetSafeHandle() || !pen)
        return FALSE;
    // Only the masked style bits are range-checked, but the description is stored with its full
    // style value.
    const UINT style = pen->lopnStyle & PS_STYLE_MASK;
    // Width 0 passes, and the stock pens use it.
    if (style > PS_INSIDEFRAME || pen->lopnWidth.x < 0)
        return FALSE;
    m_pen = *pen;
    SetCreated(true);
    return TRUE;
}

BOOL CPen::CreateStockObject(int index)
{
    switch (index) {
    case WHITE_PEN: return CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    case BLACK_PEN: return CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    case NULL_PEN: return CreatePen(PS_NULL, 0, RGB(0, 0, 0));
    default: return FALSE;
    }
}

int CPen::GetLogPen(LOGPEN* pen) const
{
    // Returns 0 and leaves the caller's structure untouched on failure.
    if (!GetSafeHandle() || !pen)
        return 0;
    *pen = m_pen;
    return int(sizeof(LOGPEN));
}
