/*
 * Checks the RTF reader and writer by turning documents into flat lists of formatted runs and
 * comparing those. FormatOf turns an expected run into a Qt format, and RunOf turns a fragment of
 * a document back into a run, so the same tables can both build a document and judge it. The tests
 * cover a full round trip, paragraph counts, RTF in the style of other writers, and malformed
 * input. A change to what TextRun holds has to be made in FormatOf, RunOf and ExpectSameRun
 * together.
 */
#include "text/rtf/RtfFaces.h"
#include "text/rtf/RtfReader.h"
#include "text/rtf/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace {

struct TextRun {
    QString text;
    QString face;
    int charSet;
    double points;
    bool bold, italic, underline, strike;
    QColor colour;  // invalid: automatic
};

QTextCharFormat FormatOf(const TextRun& run)
{
    QTextCharFormat f;
    rtf::SetFace(f, run.face, run.charSet);
    f.setFontPointSize(run.points);
    f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(run.italic);
    f.setFontUnderline(run.underline);
    f.setFontStrikeOut(run.strike);
    // An automatic colour is left out of the format altogether, which RunOf later recognises by
    // the missing property.
    if (run.colour.isValid())
        f.setForeground(run.colour);
    return f;
}

TextRun RunOf(const QTextFragment& fragment)
{
    const QTextCharFormat f = fragment.charFormat();
    const QString face = rtf::FaceOf(f, QString());
    // Asking for the property first matters, because the brush of a format without one reads as
    // black and would look like an explicit colour.
    const QColor colour = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
    return {fragment.text(), face, rtf::CharSetOf(f, face), f.fontPointSize(), f.fontWeight() >= QFont::Bold,
            f.fontItalic(), f.fontUnderline(), f.fontStrikeOut(), colour};
}

void ExpectSameRun(const TextRun& got, const TextRun& want)
{
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.face, want.face) << want.text.toStdString();
    EXPECT_EQ(got.charSet, want.charSet) << want.text.toStdString();
    EXPECT_EQ(got.points, want.points) << want.text.toStdString();
    EXPECT_EQ(got.bold, want.bold) << want.text.toStdString();
    EXPECT_EQ(got.italic, want.italic) << want.text.toStdString();
    EXPECT_EQ(got.underline, want.underline) << want.text.toStdString();
    EXPECT_EQ(got.strike, want.strike) << want.text.toStdString();
    EXPECT_EQ(got.colour, want.colour) << want.text.toStdString();
}

struct Paragraph {
    Qt::Alignment alignment;
    std::vector<TextRun> runs;
};

// The counts are asserted before anything is indexed, so a wrong number of blocks or runs ends the
// check instead of reading past the end.
void ExpectParagraphs(const QTextDocument& doc, const std::vector<Paragraph>& want)
{
    ASSERT_EQ(doc.blockCount(), int(want.size()));
    QTextBlock block = doc.begin();
    for (const Paragraph& p : want) {
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, p.alignment) << block.text().toStdString();
        std::vector<TextRun> runs;
        // Qt joins neighbouring text of equal format into one fragment, so the run count also
        // shows whether stray format differences split a run.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.push_back(RunOf(it.fragment()));
        ASSERT_EQ(runs.size(), p.runs.size()) << block.text().toStdString();
        for (size_t i = 0; i < runs.size(); ++i)
            ExpectSameRun(runs[i], p.runs[i]);
        block = block.next();
    }
}

const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

TEST(Rtf, EveryFormatAndJapaneseTextRoundTripsInSevenBitRtf)
{
    // The mix is deliberate: a half-point size such as 10.5, an empty paragraph, the characters
    // RTF must escape, a tab and a line break. It also puts é and 𠮷 under a charset 128 face,
    // although code page 932 has neither, and 𠮷 takes two UTF-16 units.
    const std::vector<Paragraph> paragraphs = {
        {Qt::AlignHCenter,
         {{"日本語の", kGothic, 128, 12, true, false, false, false, QColor(255, 0, 0)},
          {" and ", "Arial", 0, 10, false, true, true, false, QColor()},
          {"取消し", "IPAMincho", 128, 10.5, false, false, false, true, QColor(0, 0, 255)}}},
        {Qt::AlignRight, {}},
        {Qt::AlignLeft,
         {{"a\\{}\tb\u2028c é ①😀", "Arial", 0, 100, true, true, true, true, QColor(1, 2, 3)},
          {"é ①𠮷", kGothic, 128, 1, false, false, false, false, QColor()}}},
        {Qt::AlignJustify, {{"x", kGothic, 128, 10, false, false, false, false, QColor(255, 0, 0)}}},
    };
    QTextDocument doc;
    QTextCursor cursor(&doc);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        // A new QTextDocument already has one block, so inserting one for the first paragraph
        // would leave an extra empty one.
        if (i > 0)
            cursor.insertBlock();
        // A fresh format replaces the one insertBlock carries over from the paragraph before.
        QTextBlockFormat block;
        block.setAlignment(paragraphs[i].alignment);
        cursor.setBlockFormat(block);
        for (const TextRun& run : paragraphs[i].runs)
            cursor.insertText(run.text, FormatOf(run));
    }

    const QByteArray written = rtf::WriteRtf(doc, kGothic);
    // The cast to uchar is needed where char is signed: a byte of 0x80 or more would be negative
    // there and pass the comparison.
    for (const char c : written) {
        ASSERT_LT(uchar(c), 0x80) << written.toStdString();
    }
    // Japanese text and face names as code page 932 pairs.
    EXPECT_NE(written.indexOf("\\'93\\'fa\\'96\\'7b"), -1) << written.toStdString();
    // The first space ends the control word; the second belongs to the face name, between ＭＳ and
    // Ｐ.
    EXPECT_NE(written.indexOf("\\fcharset128 \\'82\\'6c\\'82\\'72 \\'82\\'6f"), -1) << written.toStdString();

    QTextDocument read;
    ASSERT_TRUE(rtf::ReadRtf(written, &read));
    ExpectParagraphs(read, paragraphs);
    // Writing the reread document must give identical bytes, which also catches differences that
    // TextRun does not record.
    EXPECT_EQ(rtf::WriteRtf(read, kGothic), written);
}

// "ab\n" is two paragraphs, the last one empty. Reading one paragraph too many for a closing \par,
// or dropping an empty one, would change the text.
TEST(Rtf, EmptyAndTrailingEmptyParagraphsKeepTheirCount)
{
    for (const QString& text : {QString(), QStringLiteral("ab\n"), QStringLiteral("\n\nab")}) {
        QTextDocument doc;
        doc.setPlainText(text);
        QTextDocument read;
        ASSERT_TRUE(rtf::ReadRtf(rtf::WriteRtf(doc, kGothic), &read));
        EXPECT_EQ(read.toPlainText(), text);
    }
}

// Written by hand after the RTF rules, in the habits of other writers:
// a Western code page, tables without groups, styles and document
// information, ignorable and unknown destinations, a picture.
const char kOtherWriter[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fcharset128{\\*\\panose 02020609}\\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}\\f2\\froman Times New Roman;}\r\n"
    "{\\colortbl;\\red0\\green128\\blue0;}\r\n"
    "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Hidden}{\\author nobody}}{\\*\\generator Other 1.0;}\r\n"
    "\\viewkind4\\uc1\\pard\\qc\\f0\\fs28 Caf\\'e9 {\\b bold}\\b0  {\\*\\unknowndest hidden} \\unknownword12 plain\\par\r\n"
    "\\pard\\qr\\plain\\f1\\fs20\\cf1 \\'93\\'fa\\'96\\'7b\\u8364?\\uc2\\u8482\\'81\\'48.\\par\r\n"
    "{\\pict\\wmetafile8\\bin4 }}}}\\par 0123456789abcdef}\\f2 end\\line two\\tab x\\~y\\\\\r\n"
    "}trailing bytes are not read";

TEST(Rtf, ReadsAnotherWritersRtf)
{
    QTextDocument doc;
    ASSERT_TRUE(rtf::ReadRtf(kOtherWriter, &doc));
    const QColor automatic;
    const QString mincho = QStringLiteral("ＭＳ 明朝");
    ExpectParagraphs(doc, {
        {Qt::AlignHCenter,
         {{"Café ", "Arial", 0, 14, false, false, false, false, automatic},
          {"bold", "Arial", 0, 14, true, false, false, false, automatic},
          {"  plain", "Arial", 0, 14, false, false, false, false, automatic}}},
        {Qt::AlignRight, {{"日本€™.", mincho, 128, 10, false, false, false, false, QColor(0, 128, 0)}}},
        // Paragraph properties last until \pard.
        {Qt::AlignRight,
         {{"end\u2028two\tx\u00A0y\\", "Times New Roman", 0, 10, false, false, false, false, QColor(0, 128, 0)}}},
    });
}

TEST(Rtf, DamagedOrHostileInputIsBoundedAndNeverCrashes)
{
    // The opening group counts too: kMaxDepth more braces go one level over the limit and are
    // refused, while one fewer reaches it exactly and is read.
    const QByteArray deep = QByteArray("{\\rtf1 ") + QByteArray(rtf::kMaxDepth, '{') + "x";
    const QByteArray deepEnough = QByteArray("{\\rtf1 ") + QByteArray(rtf::kMaxDepth - 1, '{') + "x";
    const QByteArray longWord = "{\\rtf1 \\" + QByteArray(5000, 'a') + "12 x}";
    const QByteArray longFace = "{\\rtf1{\\fonttbl{\\f0 " + QByteArray(5000, 'F') + ";}}x}";
    struct Case {
        QByteArray input;
        bool ok;
        QString text;
    } cases[] = {
        {"plain text", false, ""},
        {"{\\rtf", true, ""},
        {deep, false, ""},
        {deepEnough, true, "x"},
        {"{\\rtf1 unclosed {\\b groups", true, "unclosed groups"},
        {"{\\rtf1 a}}}} b", true, "a"},
        {"{\\rtf1 a\\bin999999999 b}", true, "a"},
        {"{\\rtf1 \\fs99999999999999999999 a\\u-3 ?\\'4}", true, "a\uFFFD"},
        {"{\\rtf1 \\uc99999 \\u65 bcd}", true, "A"},
        {longWord, true, "x"},
        {longFace, true, "x"},
        {"{\\rtf1 \\f5 a\\cf99 b\\'}", true, "ab"},
        {"{\\rtf1\\ansicpg99999 \\'e9\\ansicpg932 \\'82\\'a0}", true, "éあ"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        EXPECT_EQ(rtf::ReadRtf(c.input, &doc), c.ok) << c.input.left(40).toStdString();
        EXPECT_EQ(doc.toPlainText(), c.text) << c.input.left(40).toStdString();
    }
    QTextDocument doc;
    ASSERT_TRUE(rtf::ReadRtf(longFace, &doc));
    // The name is cut, not refused. Its letters are ASCII, so the length in characters equals the
    // limit in bytes.
    EXPECT_EQ(rtf::FaceOf(doc.begin().begin().fragment().charFormat(), QString()).size(), rtf::kMaxFaceBytes);
}

} // namespace
