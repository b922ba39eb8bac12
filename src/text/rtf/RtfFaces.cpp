/*
 * Links a face and its character set to a QTextCharFormat, and character sets to code page names.
 * SetFace stores what FaceOf and CharSetOf later read back: the named face as the first family and
 * the character set as a user property. CodePageOf and CodePageNumbered search the same table, one
 * by character set and one by number.
 */
#include "text/rtf/RtfFaces.h"

#include <QFontDatabase>
#include <QStringList>

#include "platform/FontMap.h"

namespace rtf {

namespace {

struct CodePage {
    int charSet;
    const char* name;
};

const CodePage kCodePages[] = {
    {0, "CP1252"},   {128, "CP932"},  {129, "CP949"},  {134, "CP936"},  {136, "CP950"},
    {161, "CP1253"}, {162, "CP1254"}, {163, "CP1258"}, {177, "CP1255"}, {178, "CP1256"},
    {186, "CP1257"}, {204, "CP1251"}, {222, "CP874"},  {238, "CP1250"},
};

constexpr int kSymbolCharSet = 2;

} // namespace

void SetFace(QTextCharFormat& format, const QString& face, int charSet)
{
    format.setFontFamilies(QStringList{face, MapFontFamily(face, BYTE(charSet))});
    format.setProperty(kCharSetProperty, charSet);
}

QString FaceOf(const QTextCharFormat& format, const QString& fallback)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() || families.first().isEmpty() ? fallback : families.first();
}

int CharSetOf(const QTextCharFormat& format, const QString& face)
{
    if (format.hasProperty(kCharSetProperty))
        return format.intProperty(kCharSetProperty);
    // Without the property the answer rests on the installed fonts, so it can differ between
    // machines.
    const QString family = MapFontFamily(face, 0);
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese) ? kShiftJisCharSet : 0;
}

const char* CodePageOf(int charSet)
{
    if (charSet == kSymbolCharSet)
        return nullptr;
    for (const CodePage& page : kCodePages) {
        if (page.charSet == charSet)
            return page.name;
    }
    // A character set missing from the table counts as Western: 77 gives CP1252.
    return "CP1252";
}

const char* CodePageNumbered(int number)
{
    const QByteArray name = "CP" + QByteArray::number(number);
    for (const CodePage& page : kCodePages) {
        // 932 builds "CP932" and matches. The table's string is returned because the local name
        // ends with the call.
        if (name == page.name)
            return page.name;
    }
    return nullptr;
}

} // namespace rtf
