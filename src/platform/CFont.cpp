/*
 * Turns the different ways of describing a font into one stored LOGFONT. The creating methods all
 * end in CreateFontIndirect, which copies the description and marks the object created; point
 * sizes are converted to pixels on the way. ToQFont looks the drawable font up from that
 * description at each call.
 */
#include "platform/CFont.h"

#include "platform/FontMap.h"

namespace {

// Point sizes in tenths on a 96 pixels-per-inch surface, rounded as MulDiv.
LONG PointsToHeight(int pointSize10)
{
    // There are 720 tenths of a point to an inch. Size 100 gives (9600 + 360) / 720 = 13, returned
    // as -13; a negative LOGFONT height means character height, not cell height.
    const long long num = 96LL * pointSize10;
    const long long h = (num + (num >= 0 ? 360 : -360)) / 720;
    return LONG(-std::abs(h));
}

} // namespace

BOOL CFont::CreateFontIndirect(const LOGFONT* font)
{
    // A created font must go through DeleteObject before it can take another description.
    if (GetSafeHandle() || !font)
        return FALSE;
    m_font = *font;
    SetCreated(true);
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                       BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const QString& faceName)
{
    LOGFONT f;
    f.lfHeight = height;
    f.lfWidth = width;
    f.lfEscapement = escapement;
    f.lfOrientation = orientation;
    f.lfWeight = weight;
    f.lfItalic = italic;
    f.lfUnderline = underline;
    f.lfStrikeOut = strikeOut;
    f.lfCharSet = charSet;
    f.lfOutPrecision = outPrecision;
    f.lfClipPrecision = clipPrecision;
    f.lfQuality = quality;
    f.lfPitchAndFamily = pitchAndFamily;
    f.lfFaceName = faceName;
    return CreateFontIndirect(&f);
}

BOOL CFont::CreatePointFont(int pointSize10, const QString& faceName, CDC* dc)
{
    LOGFONT f;
    f.lfCharSet = DEFAULT_CHARSET;
    // Holds tenths of a point only until CreatePointFontIndirect converts it to pixels.
    f.lfHeight = pointSize10;
    f.lfFaceName = faceName;
    return CreatePointFontIndirect(&f, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC*)
{
    if (!font)
        return FALSE;
    // Works on a copy, as the caller's description must stay unchanged.
    LOGFONT f = *font;
    f.lfHeight = PointsToHeight(font->lfHeight);
    return CreateFontIndirect(&f);
}

BOOL CFont::CreateStockObject(int index)
{
    LOGFONT f;
    switch (index) {
    case DEFAULT_GUI_FONT:
        f.lfHeight = -12;
        f.lfCharSet = SHIFTJIS_CHARSET;
        f.lfFaceName = QStringLiteral("ＭＳ Ｐゴシック");
        break;
    case ANSI_VAR_FONT:
        f.lfHeight = 13;
        f.lfFaceName = QStringLiteral("MS Sans Serif");
        break;
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        f.lfHeight = 16;
        f.lfCharSet = SHIFTJIS_CHARSET;
        f.lfFaceName = QStringLiteral("ＭＳ ゴシック");
        break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        f.lfHeight = 16;
        f.lfWeight = FW_BOLD;
        f.lfCharSet = SHIFTJIS_CHARSET;
        f.lfFaceName = QStringLiteral("System");
        break;
    default:
        // An unknown index leaves the object uncreated.
        return FALSE;
    }
    return CreateFontIndirect(&f);
}

int CFont::GetLogFont(LOGFONT* font) const
{
    // On failure the caller's structure is left untouched.
    if (!GetSafeHandle() || !font)
        return 0;
    *font = m_font;
    return int(sizeof(LOGFONT));
}

// Does not check for creation: after DeleteObject it resolves the default description.
QFont CFont::ToQFont() const { return FontFromLogFont(m_font); }
