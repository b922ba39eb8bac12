#pragma once

#include <QFont>
#include <QString>

#include "platform/Gdi.h"

// The installed family that stands in for a face name of the drawing code
// ("MS Sans Serif", "ＭＳ Ｐゴシック", ...). Unknown faces go to a Japanese
// family for the Shift-JIS character set and to a Latin sans otherwise;
// a face that is installed under its own name is kept.
QString MapFontFamily(const QString& face, BYTE charSet);

// A QFont for a logical font on a surface of one pixel per logical unit:
// a negative height is the character height, a positive one the cell
// height, a non-zero width narrows or widens the characters to that
// average width. Escapement is left to the caller.
QFont FontFromLogFont(const LOGFONT& font);
