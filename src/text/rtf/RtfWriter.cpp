/*
 * Builds the paragraphs first and the header last: turning a fragment's format into a RunState
 * adds its face and colour to two growing lists, and the indexes go straight into the body as font
 * and colour numbers. Only once the last block is done are the lists complete, so Write puts the
 * tables in front of the finished body. The state of the last run written is carried across
 * fragments and blocks, and decides which control words the next run needs. Text and font names
 * share one escaping path, steered by the face's character set.
 */
#include "text/rtf/RtfWriter.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/Cp932.h"
#include "text/rtf/RtfCharacters.h"
#include "text/rtf/RtfFaces.h"

namespace rtf {

namespace {

// The same name with another character set is another entry, because the set decides how the run's
// text is encoded.
struct Face {
    QString name;
    int charSet;
    bool operator==(const Face&) const = default;
};

// The formats of one run as the RTF states them.
struct RunState {
    int font = -1;
    int halfPoints = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // An index into the writer's colours; 0 means the run sets no colour.
    int colour = 0;
};

// Appends a value not found yet. Entries are never moved or removed, so numbers already written
// into the body stay right.
template <typename T>
int IndexOf(std::vector<T>& list, const T& value)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == value)
            return int(i);
    }
    list.push_back(value);
    return int(list.size() - 1);
}

void AppendUnicode(QByteArray& out, char16_t unit)
{
    // RTF numbers are signed 16-bit; "?" is the one fallback character.
    out += "\\u" + QByteArray::number(int(std::int16_t(unit))) + '?';
}

// Takes one character, as a single unit or a surrogate pair; it must not be empty.
void AppendCharacter(QByteArray& out, const QString& character, int charSet)
{
    const char16_t c = character.at(0).unicode();
    if (character.size() == 1 && c >= 0x20 && c < 0x7F) {
        if (c == u'\\' || c == u'{' || c == u'}')
            out += '\\';
        out += char(c);
        return;
    }
    if (c == u'\t') {
        out += "\\tab ";
        return;
    }
    if (c == u'\u2028') {
        out += "\\line ";
        return;
    }
    if (!IsTextCharacter(character.at(0)))
        return;
    if (charSet == kShiftJisCharSet) {
        // Only characters that the code page gives back unchanged: some
        // encode to a look-alike (a yen sign to the backslash byte).
        const QByteArray bytes = ToCp932(character);
        if (FromCp932(bytes) == character) {
            // The cast keeps bytes from 0x80 up positive, and the padding gives the two digits the
            // escape needs: U+3042 becomes "\'82\'a0".
            for (const char b : bytes)
                out += "\\'" + QByteArray::number(uchar(b), 16).rightJustified(2, '0');
            return;
        }
    }
    for (const QChar unit : character)
        AppendUnicode(out, unit.unicode());
}

void AppendText(QByteArray& out, const QString& text, int charSet)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair is kept whole so that the code page test sees the full character.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        AppendCharacter(out, text.mid(i, length), charSet);
        i += length - 1;
    }
}

const char* AlignmentWord(Qt::Alignment alignment)
{
    switch (alignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignRight:
        return "\\qr";
    case Qt::AlignHCenter:
        return "\\qc";
    case Qt::AlignJustify:
        return "\\qj";
    default:
        return "\\ql";
    }
}

// Serves one Write: m_state stays set afterwards, so a second body would leave out formats it
// needs. The document is held by reference and must outlive the writer.
class Writer {
public:
    Writer(const QTextDocument& document, const QString& fallbackFace)
        : m_document(document), m_fallback(fallbackFace)
    {
        // Font 0 is the default font.
        m_faces.push_back({fallbackFace, CharSetOf(QTextCharFormat(), fallbackFace)});
        // Holds place 0 for "no colour", so that real colours count from 1.
        m_colours.push_back(QColor());
    }

    QByteArray Write()
    {
        QByteArray body = "\\uc1\\pard";
        const char* alignment = nullptr;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            const char* wanted = AlignmentWord(block.blockFormat().alignment());
            // Alignment carries over "\par", so it is stated only for the first block and on a
            // change.
            if (!alignment || qstrcmp(alignment, wanted) != 0)
                body += QByteArray(wanted) + ' ';
            alignment = wanted;
            for (auto it = block.begin(); !it.atEnd(); ++it)
                AppendRun(body, it.fragment());
            body += "\\par\n";
        }
        return "{\\rtf1\\ansi\\ansicpg932\\deff0" + FontTable() + '\n' + ColourTable() + '\n' + body + "}";
    }

private:
    RunState StateOf(const QTextCharFormat& format)
    {
        RunState state;
        const QString face = FaceOf(format, m_fallback);
        state.font = IndexOf(m_faces, Face{face, CharSetOf(format, face)});
        // The size is 0 when the format has none, and the default font's is negative when set in
        // pixels; 12 is the last resort. 10.5 points become 21 half-points.
        double points = format.fontPointSize();
        if (points <= 0)
            points = m_document.defaultFont().pointSizeF() > 0 ? m_document.defaultFont().pointSizeF() : 12;
        state.halfPoints = int(std::lround(points * 2));
        state.bold = format.fontWeight() >= QFont::Bold;
        state.italic = format.fontItalic();
        state.underline = format.fontUnderline();
        state.strike = format.fontStrikeOut();
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            state.colour = IndexOf(m_colours, format.foreground().color());
        return state;
    }

    static void Switch(QByteArray& out, bool changed, bool on, const char* word, const char* off)
    {
        if (changed)
            out += on ? word : off;
    }

    void AppendRun(QByteArray& out, const QTextFragment& fragment)
    {
        const RunState state = StateOf(fragment.charFormat());
        const qsizetype before = out.size();
        if (!m_state || m_state->font != state.font)
            out += "\\f" + QByteArray::number(state.font);
        if (!m_state || m_state->halfPoints != state.halfPoints)
            out += "\\fs" + QByteArray::number(state.halfPoints);
        // The first run is compared with a plain state, so a bold one in font 0 at 12 points
        // starts "\f0\fs24\b ".
        const RunState last = m_state.value_or(RunState());
        Switch(out, last.bold != state.bold, state.bold, "\\b", "\\b0");
        Switch(out, last.italic != state.italic, state.italic, "\\i", "\\i0");
        Switch(out, last.underline != state.underline, state.underline, "\\ul", "\\ulnone");
        Switch(out, last.strike != state.strike, state.strike, "\\strike", "\\strike0");
        if (last.colour != state.colour)
            out += "\\cf" + QByteArray::number(state.colour);
        // The space ends the last control word; without it "\b" before "old" would read as
        // "\bold". With no word written, a space would become text.
        if (out.size() != before)
            out += ' ';
        m_state = state;
        AppendText(out, fragment.text(), m_faces[size_t(state.font)].charSet);
    }

    QByteArray FontTable() const
    {
        QByteArray table = "{\\fonttbl";
        for (size_t i = 0; i < m_faces.size(); ++i) {
            table += "{\\f" + QByteArray::number(qsizetype(i)) + "\\fnil\\fcharset" +
                     QByteArray::number(m_faces[i].charSet) + ' ';
            // The reader ends a name at ';' and keeps no tabs in it.
            AppendText(table, QString(m_faces[i].name).remove(u';').remove(u'\t'), m_faces[i].charSet);
            table += ";}";
        }
        return table + '}';
    }

    QByteArray ColourTable() const
    {
        // The lone ";" is the empty entry 0. A single red then gives "{\colortbl
        // ;\red255\green0\blue0;}" and is used as "\cf1".
        QByteArray table = "{\\colortbl ;";
        for (size_t i = 1; i < m_colours.size(); ++i) {
            const QColor& c = m_colours[i];
            table += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                     QByteArray::number(c.blue()) + ';';
        }
        return table + '}';
    }

    const QTextDocument& m_document;
    QString m_fallback;
    std::vector<Face> m_faces;
    std::vector<QColor> m_colours;
    // Empty until the first run, which forces its font and size to be written.
    std::optional<RunState> m_state;
};

} // namespace

QByteArray WriteRtf(const QTextDocument& document, const QString& fallbackFace)
{
    return Writer(document, fallbackFace).Write();
}

} // namespace rtf
