/*
 * Declares the pen object, which holds a LOGPEN description for contexts to draw with.
 */
#pragma once

#include "platform/CGdiObject.h"
#include "platform/Gdi.h"

class CPen : public CGdiObject {
public:
    CPen() : CGdiObject(Kind::Pen) {}
    /* A constructor cannot report failure, so callers check GetSafeHandle for a rejected style or
       width. */
    CPen(int style, int width, COLORREF color) : CPen() { CreatePen(style, width, color); }

    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* pen);
    BOOL CreateStockObject(int index);
    int GetLogPen(LOGPEN* pen) const;

    const LOGPEN& LogPen() const { return m_pen; }

private:
    void ResetDescription() override { m_pen = LOGPEN{}; }
    LOGPEN m_pen;
};
