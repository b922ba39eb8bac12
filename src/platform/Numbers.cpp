/*
 * Converts between text and numbers without regard to the locale. The readers skip leading blanks,
 * take an optional sign, use the longest numeric prefix and ignore the rest; text without digits
 * gives 0. Values out of range saturate instead of wrapping. The integer readers share ReadSign
 * and ReadMagnitude, while StrToDouble cuts out the number itself and leaves the conversion to
 * from_chars.
 */
#include "platform/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <string>

namespace {

bool IsCBlank(QChar c)
{
    // isspace() in the "C" locale.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

struct SignedDigits {
    bool negative = false;
    qsizetype begin = 0; // first digit
    qsizetype end = 0;   // one past the last character read
};

// Skips blanks and reads the sign; begin is where the digits would start.
SignedDigits ReadSign(QStringView text)
{
    SignedDigits r;
    qsizetype i = 0;
    while (i < text.size() && IsCBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        r.negative = text[i] == u'-';
        ++i;
    }
    r.begin = r.end = i;
    return r;
}

// The magnitude of the leading decimal integer, saturated at limit.
std::uint64_t ReadMagnitude(QStringView text, std::uint64_t limit)
{
    const SignedDigits s = ReadSign(text);
    std::uint64_t value = 0;
    for (qsizetype i = s.begin; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + std::uint64_t(text[i].unicode() - u'0');
        // Checked after each digit, so value never exceeds limit before the next multiplication.
        // With limits of at most UINT_MAX the 64-bit product cannot overflow.
        if (value > limit)
            return limit;
    }
    return value;
}

// Decimal exponent of the leading significant digit of a plain decimal
// number such as "0.00012e-3" (here -7); says whether an out-of-range
// number was too large or too small.
long long DecimalMagnitude(const std::string& number)
{
    const auto e = number.find_first_of("eE");
    const std::string mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        const std::string digits = number.substr(e + 1);
        // StrToInt saturates, so even an absurdly long exponent keeps its sign and the sum below
        // fits a long long.
        exponent = StrToInt(QString::fromLatin1(digits.data(), qsizetype(digits.size())));
    }
    const auto first = mantissa.find_first_not_of("0.");
    if (first == std::string::npos)
        return 0;
    const auto dot = std::min(mantissa.find('.'), mantissa.size());
    // In "0.00012" the dot is at 1 and the first significant digit at 5, giving -4; in "123.4"
    // they are at 3 and 0, giving 2.
    const long long lead = first < dot ? (long long)(dot - first) - 1 : -(long long)(first - dot);
    return exponent + lead;
}

qsizetype SkipDigits(QStringView text, qsizetype i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

} // namespace

int StrToInt(QStringView text)
{
    const bool negative = ReadSign(text).negative;
    // The negative side reaches one further, so "-2147483648" is read exactly. The negation below
    // is done in 64 bits, where that magnitude fits.
    const std::uint64_t limit = negative ? std::uint64_t(INT_MAX) + 1 : std::uint64_t(INT_MAX);
    const std::uint64_t magnitude = ReadMagnitude(text, limit);
    return negative ? int(-std::int64_t(magnitude)) : int(magnitude);
}

UINT StrToUInt(QStringView text)
{
    const std::uint64_t magnitude = ReadMagnitude(text, UINT_MAX);
    // Negative numbers become 0 rather than wrapping round.
    return ReadSign(text).negative ? 0u : UINT(magnitude);
}

double StrToDouble(QStringView text)
{
    const SignedDigits s = ReadSign(text);
    qsizetype i = SkipDigits(text, s.begin);
    const qsizetype intEnd = i;
    if (i < text.size() && text[i] == u'.')
        i = SkipDigits(text, i + 1);
    // The second test wants a digit after the dot: ".5" passes with i = 2 and intEnd = 0, "."
    // stops at i = 1 and fails.
    const bool hasDigit = intEnd > s.begin || i > intEnd + 1;
    if (!hasDigit)
        return 0.0; // "", "-", "."
    qsizetype end = i;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        // An exponent counts only if it has a digit; "2e+" keeps end before the "e" and reads as
        // 2.
        if (j < text.size() && IsDigit(text[j]))
            end = SkipDigits(text, j);
    }
    // Starts after the sign, since from_chars accepts no leading "+".
    const std::string ascii = text.mid(s.begin, end - s.begin).toLatin1().toStdString();
    double value = 0.0;
    // On this error from_chars leaves value untouched and does not tell which way it failed, so
    // the magnitude decides: "1e400" gives DBL_MAX, "1e-400" gives 0.
    if (std::from_chars(ascii.data(), ascii.data() + ascii.size(), value).ec == std::errc::result_out_of_range)
        value = DecimalMagnitude(ascii) < 0 ? 0.0 : DBL_MAX;
    return s.negative ? -value : value;
}

QString FormatInt(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the length comes from result.ptr.
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString FormatDouble(double value, int decimals)
{
    // Enough for DBL_MAX (309 digits) with the sign, the dot and the decimals.
    char buffer[DBL_MAX_10_EXP + 4 + 64];
    // With this clamp the longest result is 1 + 309 + 1 + 60 = 371 characters, within the buffer's
    // 376.
    decimals = qBound(0, decimals, 60);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}
