#pragma once

// Reads the RTF of text layers into a text document: the font table (names
// in their character set's code page, "\'xx" bytes or raw), the colour
// table, sizes, bold, italic, underline, strike-out, colours, paragraphs
// and their alignment, Unicode characters. Unknown control words and
// destinations are skipped; every nesting depth, table size and name
// length is bounded, since the text comes from documents.

#include <QByteArray>

class QTextDocument;

namespace rtf {

constexpr int kMaxDepth = 64;
constexpr qsizetype kMaxInput = 16 << 20;
constexpr int kMaxTableEntries = 1024;
constexpr int kMaxFaceBytes = 256;

// Replaces the document's content. False, with the document emptied, when
// the input is not RTF, nests too deep or is too long.
bool ReadRtf(const QByteArray& rtf, QTextDocument* document);

} // namespace rtf
