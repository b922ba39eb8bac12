/*
 * A GDI brush that holds just its LOGBRUSH description, which drawing code copies through
 * LogBrush().
 */
#pragma once

#include "platform/CGdiObject.h"
#include "platform/Gdi.h"

class CBrush : public CGdiObject {
public:
    CBrush() : CGdiObject(Kind::Brush) {}
    explicit CBrush(COLORREF color) : CBrush() { CreateSolidBrush(color); }

    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    BOOL CreateStockObject(int index);
    int GetLogBrush(LOGBRUSH* brush) const;

    const LOGBRUSH& LogBrush() const { return m_brush; }

private:
    /* Returns the description to its defaults, so no old colour or style remains. */
    void ResetDescription() override { m_brush = LOGBRUSH{}; }
    LOGBRUSH m_brush;
};
