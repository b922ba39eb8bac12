#pragma once

// How the RTF reader and writer keep a run's face: the face name as the
// text names it, first in the format's families, with the installed family
// that stands in for it second, and the face's character set beside it, so
// that a text read and written again names the same faces.

#include <QString>
#include <QTextCharFormat>

namespace rtf {

constexpr int kCharSetProperty = QTextFormat::UserProperty + 1;
constexpr int kShiftJisCharSet = 128;

void SetFace(QTextCharFormat& format, const QString& face, int charSet);
// The face of a run, the fallback's when the run names none.
QString FaceOf(const QTextCharFormat& format, const QString& fallback);
// The run's character set; a face set without one counts as Japanese when
// its stand-in covers Japanese, else as Western.
int CharSetOf(const QTextCharFormat& format, const QString& face);

// The iconv name of a character set's code page; nullptr where the bytes
// are the characters themselves (the symbol set).
const char* CodePageOf(int charSet);
// The iconv name of a Windows code page by its number ("\ansicpg"), for
// the code pages of the character sets only; nullptr for any other.
const char* CodePageNumbered(int number);

} // namespace rtf
