#pragma once

// The characters a text layer's text holds: no control characters but
// the tab, no paragraph separators (paragraphs are the document's blocks)
// and no object placeholders. Both the reader and the writer keep to it,
// so that what one reads the other writes back.

#include <QChar>

namespace rtf {

inline bool IsTextCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 || u == u'\t') && u != QChar::ParagraphSeparator && u != QChar::ObjectReplacementCharacter;
}

} // namespace rtf
