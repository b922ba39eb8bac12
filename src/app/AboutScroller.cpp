/*
 * Turns a fixed table of credit lines into text, style and scroll position. LineStyle and LineText
 * read the same entry: one picks the style by its last character, the other strips that character
 * if it is a control code. Tick takes the line's height from LineStyle, so the height also decides
 * how many ticks the line stays. The index is not checked and must lie between 0 and kLineCount -
 * 1.
 */
#include "app/AboutScroller.h"

#include <QFont>

namespace {

// Last characters: 13 a red heading, 9 a green subheading, 10 a blue title,
// anything else plain text. Every entry has one, so none is empty.
constexpr std::array<const char*, AboutScroller::kLineCount> kLines = {
    "MerPhoto\n", " ", "ﾚｲﾔｰで描くｲﾒｰｼﾞｴﾃﾞｨﾀ.", " ", "ﾌﾟﾛｸﾞﾗﾑ\r", "ｼｪﾙとﾒｲﾝｳｨﾝﾄﾞｳ.", "ｷｬﾝﾊﾞｽとﾂｰﾙ.",
    "ﾊﾟﾈﾙとﾊﾞｰ.", "ｲﾒｰｼﾞ処理.", "ﾃｷｽﾄと3Dﾃｷｽﾄ.", " ", "ﾄﾞｷｭﾒﾝﾄ\r", "ﾚｲﾔｰとﾌﾞﾚﾝﾄﾞﾓｰﾄﾞ.", "表示ｷｬｯｼｭ.",
    "ｱﾝﾄﾞｩとﾘﾄﾞｩ.", "ﾌｧｲﾙ形式.", " ", "ﾃﾞｻﾞｲﾝ\r", "ｱｲｺﾝとｶｰｿﾙ.", "ﾌﾞﾗｼとｸﾞﾗﾃﾞｰｼｮﾝ.", "ﾊﾟﾚｯﾄ.", " ",
    "ﾃｽﾄ\r", "ﾕﾆｯﾄﾃｽﾄ.", "ﾍﾞﾝﾁﾏｰｸ.", "ﾌｧｼﾞﾝｸﾞ.", " ", "ﾗｲﾌﾞﾗﾘ\t", "Qt.", "ImageMagick.", "libart.",
    "Mesa.", "SANE.", "GoogleTest.", " ", "ｻﾎﾟｰﾄ\t", "ﾏﾆｭｱﾙ MerPhoto.pdf.", "ﾌﾟﾗｸﾞｲﾝ ﾌｫﾙﾀﾞ Plugins.", " ",
    "ありがとうございました\n", " ", " ", " ", " ", " ",
};

QChar StyleCharacter(int index)
{
    const QString line = QString::fromUtf8(kLines[size_t(index)]);
    return line.isEmpty() ? QChar() : line.back();
}

} // namespace

QString AboutScroller::LineText(int index)
{
    QString line = QString::fromUtf8(kLines[size_t(index)]);
    const QChar style = StyleCharacter(index);
    // Plain lines end in a visible character or a space, which belongs to the text and stays.
    if (style == u'\r' || style == u'\t' || style == u'\n')
        line.chop(1);
    return line;
}

AboutLineStyle AboutScroller::LineStyle(int index)
{
    switch (StyleCharacter(index).unicode()) {
    case 13:
        return {19, QFont::Bold, QColor(255, 0, 0)};
    case 9:
        return {17, QFont::Bold, QColor(9, 25, 7)};
    case 10:
        return {21, QFont::Bold, QColor(2, 102, 186)};
    default:
        return {12, QFont::Thin, QColor(0, 0, 0)};
    }
}

// A 21-pixel line starts with counter and offset at 1; the tick that finds the counter at 21
// starts the next line, so it lasts 21 ticks. The initial height of 12 delays the first line to
// the twelfth tick, and until then the current line is -1.
void AboutScroller::Tick()
{
    m_bNewLine = false;
    if (m_nCounter % m_nHeight == 0) {
        m_nCounter = 1;
        if (m_nNext >= kLineCount)
            m_nNext = 0;
        m_nLine = m_nNext++;
        m_nHeight = LineStyle(m_nLine).pixelHeight;
        m_nOffset = 0;
        m_bNewLine = true;
    } else {
        ++m_nCounter;
    }
    ++m_nOffset;
}
