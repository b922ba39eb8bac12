/*
 * Checks that numbers are read and written the same way whatever the locale. The shared fixture
 * makes the surroundings hostile, with a comma as decimal separator in the C library where
 * available and German as Qt's default, and the tests then expect dots and no grouping. Reading
 * accepts a leading number, ignores what follows, gives zero when there is none, and clamps values
 * that are too large.
 */
#include "platform/Numbers.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Runs each test with a process locale whose decimal separator is a comma
// (when the system has one) and a German Qt default locale.
class GermanLocale : public testing::Test {
protected:
    void SetUp() override
    {
        // A null locale only queries the current one. The result is copied into a string because
        // later setlocale calls may overwrite the returned buffer.
        m_previous = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name)) {
                m_commaLocale = true;
                break;
            }
        }
        // Qt keeps its own default locale, separate from the C library's, so both have to be
        // changed.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, m_previous.c_str());
        QLocale::setDefault(QLocale::c());
    }

    // Stays false on a system without a German locale; the tests still run, but the check that the
    // C library writes a comma is skipped.
    bool m_commaLocale = false;

private:
    std::string m_previous;
};

using NumbersReading = GermanLocale;
using NumbersFormatting = GermanLocale;

TEST_F(NumbersReading, IntegersReadLikeAtoiAndClamp)
{
    // Reading stops at the first character that does not fit: "0x1A" yields the 0 before the x,
    // and "- 5" yields 0 because no digit follows the sign directly.
    const struct {
        const char16_t* text;
        int value;
    } cases[] = {
        {u"  -12abc", -12},          {u"abc", 0},
        {u"+7", 7},                  {u"", 0},
        {u"-", 0},                   {u"- 5", 0},
        {u"\t\n 42", 42},            {u"1 2", 1},
        {u"0x1A", 0},                {u"００７", 0}, // full-width digits are not digits to atoi
        {u"2147483647", INT_MAX},    {u"2147483648", INT_MAX},
        {u"-2147483648", INT_MIN},   {u"-99999999999999999999999", INT_MIN},
        {u"000000000000000000000000000123", 123},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(StrToInt(QString::fromUtf16(c.text)), c.value);
    }
}

TEST_F(NumbersReading, UnsignedClampsBothWays)
{
    EXPECT_EQ(StrToUInt(u" +8x"), 8u);
    EXPECT_EQ(StrToUInt(u"4294967295"), UINT_MAX);
    EXPECT_EQ(StrToUInt(u"4294967296"), UINT_MAX);
    // A negative number clamps to 0; it does not wrap round to a huge value as strtoul would make
    // it.
    EXPECT_EQ(StrToUInt(u"-1"), 0u);
    EXPECT_EQ(StrToUInt(u"z"), 0u);
}

TEST_F(NumbersReading, DoublesReadADotWhateverTheLocale)
{
    // This is 1e-401, far below the smallest double of about 4.9e-324, so it must read as zero.
    // 1e-310 in the table is still representable as a subnormal and must not be flushed.
    const std::u16string tiny = u"0." + std::u16string(400, u'0') + u"1";
    const struct {
        std::u16string text;
        double value;
    } cases[] = {
        {u"1.5", 1.5},         {u"  -1.5e2xyz", -150.0}, {u".5", 0.5},     {u"5.", 5.0},
        {u"1e", 1.0},          {u"1e+", 1.0},            {u"2E-1", 0.2},   {u"1,5", 1.0},
        {u"abc", 0.0},         {u".", 0.0},              {u"-.e1", 0.0},   {u"+", 0.0},
        {u"inf", 0.0},         {u"nan", 0.0},            {u"0x10", 0.0},   {u"1e999", DBL_MAX},
        {u"-1e999", -DBL_MAX}, {u"1e-999", 0.0},         {tiny, 0.0},      {u"1e-310", 1e-310},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.text).toStdString());
        EXPECT_EQ(StrToDouble(QString::fromStdU16String(c.text)), c.value);
    }
}

TEST_F(NumbersFormatting, UsesADotAndRoundsAsPrintf)
{
    if (m_commaLocale) {
        // The locale is really in force: the C library itself writes a comma.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.2f", 2.5);
        EXPECT_STREQ(buffer, "2,50");
    }
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5, 2, "2.50"},   {0.125, 2, "0.12"}, // an exact tie goes to even
        {2.675, 2, "2.67"}, // 2.675 is stored slightly below
        {-0.001, 2, "-0.00"}, {72.0, 0, "72"},   {1e21, 2, "1000000000000000000000.00"},
        {-DBL_MAX, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QString text = FormatDouble(c.value, c.decimals);
        // A null text marks -DBL_MAX, whose 309 digits are too long to spell out; only its first
        // digits and its two decimals are compared.
        if (c.text) {
            EXPECT_EQ(text.toStdString(), c.text);
        }
        else
            EXPECT_TRUE(text.startsWith(u"-17976931348623157") && text.endsWith(u".00")) << text.toStdString();
    }
    EXPECT_EQ(FormatInt(-12).toStdString(), "-12");
    EXPECT_EQ(FormatInt(INT_MIN).toStdString(), "-2147483648");
    EXPECT_EQ(FormatInt(1234567).toStdString(), "1234567"); // no group separator
}

} // namespace
