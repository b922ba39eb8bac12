/*
 * Parses RTF bytes in one forward pass and builds a QTextDocument from them. Step sends each byte
 * to a group, control or text handler; text bytes gather in m_bytes, are decoded into m_text by
 * the current font's code page, and reach the document through Insert in the current format.
 * Whatever changes the format or the destination must therefore call Insert first, or earlier text
 * would take on the new state. The font and colour tables fill m_fonts and m_colours, which later
 * runs look up by number.
 */
#include "text/rtf/RtfReader.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "platform/Cp932.h"
#include "text/rtf/RtfCharacters.h"
#include "text/rtf/RtfFaces.h"

namespace rtf {

namespace {

// Where text goes at present. It is part of the group state, so nested groups inherit it and a
// closing brace ends it.
enum class Destination { Text, FontTable, ColourTable, Skip };

// What a group keeps and restores when it closes.
struct GroupState {
    // -1 means that no font was chosen, and CurrentFont then takes m_defaultFont.
    int font = -1;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int colour = 0;
    int fallbackCount = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
    Destination destination = Destination::Text;
};

// A face name is bytes of the font's code page, with Unicode characters
// between them.
struct FontEntry {
    // The name is the decoded part and bytes the part still to be decoded, which follows it. A
    // charSet of -1 means that none was given.
    QString name;
    QByteArray bytes;
    int charSet = -1;
};

// Letters and digits past these limits are consumed but dropped, so an overlong word cannot spill
// into the text. Ten digits fit a qint64, and Control then clamps the value to int.
constexpr int kMaxWordLetters = 32;
constexpr int kMaxDigits = 10;
constexpr int kMaxFallbackCount = 16;
constexpr int kMaxHalfPoints = 3276;

// Destinations whose content is never text of ours: pictures, objects,
// document information, styles, lists and the like.
const char* const kSkippedDestinations[] = {
    "stylesheet", "info",     "pict",      "object",   "header",    "footer",         "headerl",
    "headerr",    "headerf",  "footerl",   "footerr",  "footerf",   "footnote",       "annotation",
    "xe",         "tc",       "listtable", "listoverridetable",     "revtbl",         "rsidtbl",
    "themedata",  "datastore", "latentstyles", "colorschememapping", "filetbl",      "userprops",
    "nonshppict", "shp",      "fldinst",   "bkmkstart", "bkmkend",  "generator",      "xmlnstbl",
};

struct NamedCharacter {
    const char* word;
    char16_t character;
};

// The line separator U+2028 passes IsTextCharacter, so "line" breaks the line without starting a
// new block.
const NamedCharacter kNamedCharacters[] = {
    {"line", u'\u2028'},   {"tab", u'\t'},         {"emdash", u'\u2014'},    {"endash", u'\u2013'},
    {"bullet", u'\u2022'}, {"lquote", u'\u2018'},  {"rquote", u'\u2019'},    {"ldblquote", u'\u201C'},
    {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'},
};

const char* const kUnderlineWords[] = {"ul", "uld", "uldash", "uldashd", "uldb", "ulth", "ulw", "ulwave"};

template <typename List>
bool Contains(const List& list, const QByteArray& word)
{
    return std::any_of(std::begin(list), std::end(list), [&](const char* w) { return word == w; });
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    Reader(const QByteArray& in, QTextDocument* document) : m_in(in), m_cursor(document) {}

    // Ends at the outermost closing brace or at the end of the input, so a text cut short still
    // counts as read. Once the opening matches, too deep nesting is what makes it fail.
    bool Run()
    {
        if (!Opens())
            return false;
        while (m_pos < m_in.size() && !m_done) {
            if (!Step())
                return false;
        }
        Finish();
        return true;
    }

private:
    bool Opens()
    {
        while (m_pos < m_in.size() && QChar::isSpace(uchar(m_in[m_pos])))
            ++m_pos;
        // m_pos stays on the brace, so Step opens the outermost group like any other and the stack
        // holds one entry from then on.
        return m_in.mid(m_pos, 5) == "{\\rtf";
    }

    bool Step()
    {
        const char c = m_in[m_pos++];
        switch (c) {
        case '{':
            return OpenGroup();
        case '}':
            CloseGroup();
            return true;
        case '\\':
            Control();
            return true;
        case '\r':
        case '\n':
            return true;
        default:
            // The cast keeps bytes from 0x80 up, which would be negative where char is signed. Raw
            // line ends carry no text in RTF, and other control bytes are dropped.
            if (uchar(c) >= 0x20 || c == '\t')
                TextByte(c);
            return true;
        }
    }

    bool OpenGroup()
    {
        // Text before the brace belongs to the outer state. The brace also ends any fallback still
        // being skipped.
        Insert();
        m_fallbackLeft = 0;
        if (int(m_stack.size()) >= kMaxDepth)
            return false;
        // Saves a copy and leaves m_state as it is, so the inner group starts with the outer
        // settings.
        m_stack.push_back(m_state);
        return true;
    }

    void CloseGroup()
    {
        // Must come before m_state is restored, since both the decoding and the format depend on
        // the group's own font.
        Insert();
        m_fallbackLeft = 0;
        // The outermost group's end ends the text in the state it had.
        if (m_stack.size() <= 1) {
            m_done = true;
            return;
        }
        m_state = m_stack.back();
        m_stack.pop_back();
    }

    // Reads what follows a backslash: a single symbol, or letters with an optional signed number.
    // For "\fs24 A" it calls Word with fs and 24, and A is left as text.
    void Control()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!IsLetter(c)) {
            ++m_pos;
            Symbol(c);
            return;
        }
        QByteArray word;
        while (m_pos < m_in.size() && IsLetter(m_in[m_pos])) {
            if (word.size() < kMaxWordLetters)
                word += m_in[m_pos];
            ++m_pos;
        }
        bool hasParam = false;
        const bool negative = m_pos < m_in.size() && m_in[m_pos] == '-';
        if (negative)
            ++m_pos;
        qint64 value = 0;
        int digits = 0;
        while (m_pos < m_in.size() && IsDigit(m_in[m_pos])) {
            if (digits++ < kMaxDigits)
                value = value * 10 + (m_in[m_pos] - '0');
            ++m_pos;
            hasParam = true;
        }
        // One space belongs to the control word as its delimiter; a second one is text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        value = std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX);
        Word(word, hasParam, int(value));
    }

    void Symbol(char c)
    {
        switch (c) {
        case '\'':
            HexByte();
            return;
        case '\\':
        case '{':
        case '}':
            TextByte(c);
            return;
        case '~':
            TextCharacter(u'\u00A0');
            return;
        case '_':
            TextCharacter(u'\u2011');
            return;
        case '*':
            // Marks a destination that readers may ignore. The rest of the group is skipped,
            // whatever word follows.
            Insert();
            m_state.destination = Destination::Skip;
            return;
        case '\r':
        case '\n':
            EndParagraph();
            return;
        default:
            return;
        }
    }

    // A pair cut short is dropped with the digit it has.
    void HexByte()
    {
        int value = 0;
        int digits = 0;
        while (digits < 2 && m_pos < m_in.size() && HexValue(m_in[m_pos]) >= 0) {
            // "e9" gives 14 * 16 + 9 = 233. The byte goes through TextByte, so a hex pair counts
            // as one fallback character after a Unicode word.
            value = value * 16 + HexValue(m_in[m_pos++]);
            ++digits;
        }
        if (digits == 2)
            TextByte(char(value));
    }

    void Word(const QByteArray& word, bool hasParam, int value)
    {
        // In a skipped group only "bin" matters: its raw data may contain braces, which would
        // upset the group count. Braces outside such data are still followed by Step.
        if (m_state.destination == Destination::Skip) {
            if (word == "bin")
                SkipBinary(value);
            return;
        }
        // Handled before Insert so that m_text keeps growing, which lets the two halves of a
        // surrogate pair, written as two words, enter the document together.
        if (word == "u") {
            Unicode(value);
            return;
        }
        Insert();
        m_fallbackLeft = 0;
        // "\b" and "\b1" switch on, "\b0" switches off.
        const bool on = !hasParam || value != 0;
        // The tables get their words first because meanings differ: "f" starts an entry in the
        // font table but selects a font in the text.
        if (m_state.destination == Destination::FontTable && FontTableWord(word, value))
            return;
        if (m_state.destination == Destination::ColourTable && ColourTableWord(word, value))
            return;
        if (word == "fonttbl")
            m_state.destination = Destination::FontTable;
        else if (word == "colortbl")
            m_state.destination = Destination::ColourTable;
        else if (Contains(kSkippedDestinations, word))
            m_state.destination = Destination::Skip;
        else if (word == "bin")
            SkipBinary(value);
        else if (word == "ansicpg" && CodePageNumbered(value))
            m_codePage = CodePageNumbered(value);
        else if (word == "deff")
            m_defaultFont = value;
        else if (word == "uc")
            m_state.fallbackCount = std::clamp(value, 0, kMaxFallbackCount);
        else if (m_state.destination == Destination::Text)
            TextWord(word, hasParam, value, on);
    }

    bool FontTableWord(const QByteArray& word, int value)
    {
        if (word == "f") {
            m_fontNumber = value;
            // Past the limit no entry is made, and the name bytes and character set that follow
            // find nothing to fill. A number already present keeps its entry.
            if (m_fonts.size() < size_t(kMaxTableEntries))
                m_fonts.try_emplace(value);
            return true;
        }
        if (word == "fcharset") {
            if (const auto it = m_fonts.find(m_fontNumber); it != m_fonts.end())
                it->second.charSet = value;
            return true;
        }
        return false;
    }

    bool ColourTableWord(const QByteArray& word, int value)
    {
        const int part = std::clamp(value, 0, 255);
        if (word == "red")
            m_red = part;
        else if (word == "green")
            m_green = part;
        else if (word == "blue")
            m_blue = part;
        else
            return false;
        // Tells an entry given as black from an empty one, as both have zero parts.
        m_colourGiven = true;
        return true;
    }

    void TextWord(const QByteArray& word, bool hasParam, int value, bool on)
    {
        for (const NamedCharacter& named : kNamedCharacters) {
            if (word == named.word) {
                TextCharacter(named.character);
                return;
            }
        }
        if (word == "par")
            EndParagraph();
        else if (word == "f")
            m_state.font = value;
        else if (word == "fs")
            m_state.halfPoints = hasParam ? std::clamp(value, 1, kMaxHalfPoints) : 24;
        else if (word == "b")
            m_state.bold = on;
        else if (word == "i")
            m_state.italic = on;
        else if (Contains(kUnderlineWords, word))
            m_state.underline = on;
        else if (word == "ulnone")
            m_state.underline = false;
        else if (word == "strike")
            m_state.strike = on;
        else if (word == "cf")
            m_state.colour = value;
        else if (word == "plain")
            ResetCharacters();
        else if (word == "pard")
            m_state.alignment = Qt::AlignLeft;
        else if (word == "ql")
            m_state.alignment = Qt::AlignLeft;
        else if (word == "qr")
            m_state.alignment = Qt::AlignRight;
        else if (word == "qc")
            m_state.alignment = Qt::AlignHCenter;
        else if (word == "qj")
            m_state.alignment = Qt::AlignJustify;
    }

    // Returns the character settings to a new group's defaults. Alignment, fallback count and
    // destination stay, as they are not character formatting.
    void ResetCharacters()
    {
        const GroupState plain;
        m_state.font = plain.font;
        m_state.halfPoints = plain.halfPoints;
        m_state.bold = m_state.italic = m_state.underline = m_state.strike = false;
        m_state.colour = plain.colour;
    }

    void SkipBinary(int count)
    {
        // Control has already taken the delimiter space, so m_pos is on the first data byte. The
        // count is cut to the bytes left, which keeps m_pos within the input.
        if (count > 0)
            m_pos += std::min<qsizetype>(count, m_in.size() - m_pos);
    }

    // Text bytes of the current font's code page, or of a table entry.
    void TextByte(char c)
    {
        // Comes before the destination is looked at, so fallback characters are dropped in the
        // tables too.
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        switch (m_state.destination) {
        case Destination::Text:
            // Collected rather than decoded at once, because a double-byte character arrives in
            // two calls: 0x82 and 0xA0 are one character in CP932.
            m_bytes += c;
            return;
        case Destination::FontTable:
            FontNameByte(c);
            return;
        case Destination::ColourTable:
            if (c == ';')
                EndColour();
            return;
        case Destination::Skip:
            return;
        }
    }

    void FontNameByte(char c)
    {
        const auto it = m_fonts.find(m_fontNumber);
        if (it == m_fonts.end())
            return;
        // The semicolon ends the name. Resetting the number keeps later stray bytes out of this
        // entry until the next "f" word.
        if (c == ';')
            m_fontNumber = INT_MIN;
        else if (it->second.name.size() + it->second.bytes.size() < kMaxFaceBytes)
            it->second.bytes += c;
    }

    void EndColour()
    {
        // An empty entry is stored as an invalid colour to hold its place. In ";\red255;" entry 0
        // is invalid and entry 1 is red, so "\cf1" finds red.
        if (m_colours.size() < size_t(kMaxTableEntries))
            m_colours.push_back(m_colourGiven ? QColor(m_red, m_green, m_blue) : QColor());
        m_red = m_green = m_blue = 0;
        m_colourGiven = false;
    }

    void TextCharacter(char16_t c)
    {
        if (m_state.destination != Destination::Text)
            return;
        // Bytes collected earlier come before this character, so they must be decoded first to
        // keep the order.
        DecodeBytes();
        m_text += QChar(c);
    }

    // Takes one UTF-16 unit: -10179 becomes 55357, the first half of a surrogate pair. The next
    // fallbackCount text bytes are its substitute for older readers and are skipped by TextByte.
    void Unicode(int value)
    {
        // Values above 32767 are written as negative 16-bit numbers.
        const QChar c(char16_t(value < 0 ? value + 65536 : value));
        if (m_state.destination == Destination::Text) {
            DecodeBytes();
            m_text += c;
        } else if (m_state.destination == Destination::FontTable) {
            FontNameCharacter(c);
        }
        m_fallbackLeft = m_state.fallbackCount;
    }

    void FontNameCharacter(QChar c)
    {
        const auto it = m_fonts.find(m_fontNumber);
        if (it == m_fonts.end() || it->second.name.size() + it->second.bytes.size() >= kMaxFaceBytes)
            return;
        FontEntry& font = it->second;
        // Decodes the waiting bytes before adding the character, so the name keeps its written
        // order. Clearing them afterwards prevents a second decoding in FaceName.
        font.name += Decode(font.bytes, &font) + c;
        font.bytes.clear();
    }

    int CharSetOfFont(const FontEntry& font) const
    {
        if (font.charSet >= 0)
            return font.charSet;
        return m_codePage == "CP932" ? kShiftJisCharSet : 0;
    }

    // A font without a character set uses the document's code page.
    QString Decode(const QByteArray& bytes, const FontEntry* font) const
    {
        const char* page = font && font->charSet >= 0 ? CodePageOf(font->charSet) : m_codePage.constData();
        // No page means the symbol set: Latin-1 turns each byte into the character of the same
        // number.
        return page ? FromCodePage(bytes, page) : QString::fromLatin1(bytes);
    }

    // Gives nullptr when the number has no table entry. The run then gets no face, and its bytes
    // are decoded by the document's code page.
    const FontEntry* CurrentFont() const
    {
        const auto it = m_fonts.find(m_state.font >= 0 ? m_state.font : m_defaultFont);
        return it == m_fonts.end() ? nullptr : &it->second;
    }

    void DecodeBytes()
    {
        if (m_bytes.isEmpty())
            return;
        m_text += Decode(m_bytes, CurrentFont());
        m_bytes.clear();
    }

    // Names hold no tabs or other control characters.
    QString FaceName(const FontEntry& font) const
    {
        // The remaining bytes are decoded at use, so a character set given after the name still
        // applies to them.
        QString name = font.name + Decode(font.bytes, &font);
        name.removeIf([](QChar c) { return c == u'\t' || !IsTextCharacter(c); });
        return name.trimmed();
    }

    QTextCharFormat CurrentFormat() const
    {
        QTextCharFormat format;
        if (const FontEntry* font = CurrentFont()) {
            SetFace(format, FaceName(*font), CharSetOfFont(*font));
        }
        // Dividing by 2.0 keeps half sizes: 21 gives 10.5 points.
        format.setFontPointSize(m_state.halfPoints / 2.0);
        format.setFontWeight(m_state.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(m_state.italic);
        format.setFontUnderline(m_state.underline);
        format.setFontStrikeOut(m_state.strike);
        // Entry 0 is left out even when it holds a colour, as 0 is the state's default. It, an
        // unknown number and an empty entry leave the foreground unset.
        if (m_state.colour > 0 && m_state.colour < int(m_colours.size()) && m_colours[m_state.colour].isValid())
            format.setForeground(m_colours[m_state.colour]);
        return format;
    }

    // The decoded text so far goes into the document in the format in force.
    void Insert()
    {
        DecodeBytes();
        // Filtering precedes the empty test, so text made up of dropped characters does not open a
        // paragraph.
        m_text.removeIf([](QChar c) { return !IsTextCharacter(c); });
        if (m_text.isEmpty())
            return;
        // The block for a new paragraph is made when text arrives, so a final "\par" leaves no
        // empty paragraph behind.
        if (m_paragraphEnded) {
            m_cursor.insertBlock();
            m_paragraphEnded = false;
        }
        m_cursor.insertText(m_text, CurrentFormat());
        m_text.clear();
    }

    // A paragraph's properties are those in force at its end.
    void SetAlignment()
    {
        QTextBlockFormat format;
        format.setAlignment(m_state.alignment);
        // Acts on the cursor's block, so it has to run before the next insertBlock moves on.
        m_cursor.setBlockFormat(format);
    }

    void EndParagraph()
    {
        if (m_state.destination != Destination::Text)
            return;
        Insert();
        // A paragraph end right after another makes an empty paragraph: "A\par\par B" gives the
        // blocks A, empty and B.
        if (m_paragraphEnded)
            m_cursor.insertBlock();
        SetAlignment();
        m_paragraphEnded = true;
    }

    void Finish()
    {
        Insert();
        // After a "\par" the last block already has its alignment; setting it again would apply
        // changes made after its end.
        if (!m_paragraphEnded)
            SetAlignment();
    }

    // A reference, so the bytes must outlive the reader.
    const QByteArray& m_in;
    qsizetype m_pos = 0;
    bool m_done = false;
    QTextCursor m_cursor;
    // Holds the states of the enclosing groups, while m_state is the one in force.
    std::vector<GroupState> m_stack;
    GroupState m_state;
    std::map<int, FontEntry> m_fonts;
    int m_fontNumber = INT_MIN;
    int m_defaultFont = 0;
    std::vector<QColor> m_colours;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colourGiven = false;
    QByteArray m_codePage = "CP1252";
    QByteArray m_bytes;
    QString m_text;
    int m_fallbackLeft = 0;
    bool m_paragraphEnded = false;
};

} // namespace

bool ReadRtf(const QByteArray& rtf, QTextDocument* document)
{
    // Cleared before the size check, so a refused input leaves an empty document and not the
    // former text.
    document->clear();
    if (rtf.size() > kMaxInput)
        return false;
    Reader reader(rtf, document);
    if (reader.Run())
        return true;
    // Too deep nesting can show up after text was inserted, so the part already read is removed.
    document->clear();
    return false;
}

} // namespace rtf
