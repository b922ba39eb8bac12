#include "platform/Cp932.h"

#include <gtest/gtest.h>

namespace {

struct Cp932Case {
    const char* name;
    QString text;
    QByteArray bytes;
};

void PrintTo(const Cp932Case& c, std::ostream* os) { *os << c.name; }

class Cp932RoundTrip : public testing::TestWithParam<Cp932Case> {};

TEST_P(Cp932RoundTrip, EncodesToTheExactBytesAndBack)
{
    const Cp932Case& c = GetParam();
    EXPECT_EQ(ToCp932(c.text), c.bytes);
    EXPECT_EQ(FromCp932(c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp932RoundTrip,
    testing::Values(
        Cp932Case{"Empty", QString(), QByteArray()},
        Cp932Case{"Ascii", "Layr_Sec 1.0", "Layr_Sec 1.0"},
        // Half-width katakana are single bytes 0xA1..0xDF; kanji and kana
        // two bytes.
        Cp932Case{"FormatErrorMessage", QString::fromUtf8("ﾌｧｲﾙ形式に誤りがあります。"),
                  QByteArray::fromHex("cca7b2d98c608eae82c98ceb82e882aa82a082e882dc82b78142")},
        Cp932Case{"LayerName", QString::fromUtf8("ﾚｲﾔー 2"), QByteArray::fromHex("dab2d4815b2032")},
        Cp932Case{"FullWidthTilde", QString::fromUtf8("～"), QByteArray::fromHex("8160")}),
    [](const testing::TestParamInfo<Cp932Case>& info) { return std::string(info.param.name); });

TEST(Cp932, UnmappableCharactersBecomeQuestionMarks)
{
    // An emoji (a surrogate pair in UTF-16), Hangul and a lone surrogate
    // have no place in the code page.
    const QString text = QString::fromUtf8("a\U0001F600b\uD55Cc") + QChar(0xD800) + "d";
    EXPECT_EQ(ToCp932(text), QByteArray("a?b?c?d"));
}

TEST(Cp932, InvalidBytesDecodeToReplacementCharacters)
{
    const QChar bad(0xFFFD);
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        // A lead byte cut off at the end.
        {QByteArray::fromHex("4182"), QString("A") + bad},
        // A lead byte whose trail byte is not one: the trail byte reads on
        // its own.
        {QByteArray::fromHex("822041"), QString(bad) + " A"},
        // Bytes that are no character at all.
        {QByteArray::fromHex("80a0fdff"), QString(4, bad)},
        {QByteArray::fromHex("ffcc"), QString(bad) + QString::fromUtf8("ﾌ")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromCp932(c.bytes), c.text) << c.bytes.toHex().constData();
    }
}

} // namespace
