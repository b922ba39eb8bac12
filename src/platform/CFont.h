#pragma once

#include <QFont>

#include "platform/CGdiObject.h"
#include "platform/Gdi.h"

class CDC;

class CFont : public CGdiObject {
public:
    CFont() : CGdiObject(Kind::Font) {}

    BOOL CreateFontIndirect(const LOGFONT* font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight,
                    BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                    BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const QString& faceName);
    // Size in tenths of a point at 96 pixels per inch (the device is unused:
    // every surface here is one pixel per logical unit).
    BOOL CreatePointFont(int pointSize10, const QString& faceName, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* font, CDC* dc = nullptr);
    BOOL CreateStockObject(int index);
    int GetLogFont(LOGFONT* font) const;

    const LOGFONT& LogFont() const { return m_font; }
    // The installed font that draws this logical font, sized in pixels.
    QFont ToQFont() const;

private:
    void ResetDescription() override { m_font = LOGFONT{}; }
    LOGFONT m_font;
};
