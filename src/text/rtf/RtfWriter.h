#pragma once

// Writes a text document as the RTF that text layers keep: a font table
// (Japanese faces and text in code page 932 as "\'xx" pairs, characters
// outside a run's code page as "\u"), a colour table, and per run only
// the formats that change. What the reader reads back writes the same.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace rtf {

// Runs without a face of their own are written with the fallback face.
QByteArray WriteRtf(const QTextDocument& document, const QString& fallbackFace);

} // namespace rtf
