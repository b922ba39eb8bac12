/*
 * Small helpers for file names, messages and record sorting that keep no state between calls. The
 * file-type lookup and its inverse share one table, in which position plus one is the type number,
 * so inserting or reordering entries renumbers the types.
 */
#include "model/formats/FileHelpers.h"

#include "kit/KitLimits.h"
#include "platform/ResStrings.h"

#include <QFileInfo>
#include <QStringList>

#include <cstring>

namespace {

// Each entry: a dot, three upper-case letters and a zero byte.
constexpr char kFileTypes[kFileTypeCount + 1][5] = {
    ".KPT", ".BMP", ".PNG", ".PCD", ".PCX", ".TGA", ".JPG", ".PSD", ".TIF", ".WMF", ".ICO",
    ".CUR", ".DCX", ".FPX", ".DIC", ".EMF", ".DXF", ".CLP", ".XWD", ".DRW", ".CGM", ".PLT",
    ".DWG", ".DGN", ".EPS", ".RAS", ".WPG", ".PCT", ".SGI", ".GIF", ".K3D", ""};

constexpr UINT IDS_IMAGE_TOO_LARGE = 59700;
constexpr UINT IDS_TOO_LARGE_FOR_FORMAT = 59701;

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

} // namespace

QString ImageTooLargeText()
{
    return LoadResString(IDS_IMAGE_TOO_LARGE).replace(QLatin1String("%d"), QString::number(KIT_MAX_IMAGE_SIDE));
}

QString TooLargeForFormatText()
{
    return LoadResString(IDS_TOO_LARGE_FOR_FORMAT);
}

const char* FileTypeExtension(int index)
{
    return index >= 1 && index <= kFileTypeCount ? kFileTypes[index - 1] : nullptr;
}

int GetFileTypeIndex(const char* fileName)
{
    // A shorter name cannot hold a dot and three letters, and tail would point before the string.
    // photo.bmp matches the second entry and gives 2; photo.jpeg gives -1, as its last four
    // characters are jpeg without the dot.
    const size_t length = fileName ? std::strlen(fileName) : 0;
    if (length < 4)
        return -1;
    const char* tail = fileName + length - 4;
    for (int i = 0; kFileTypes[i][0]; ++i) {
        int k = 0;
        while (k < 4 && AsciiUpper(tail[k]) == kFileTypes[i][k])
            ++k;
        if (k == 4)
            return i + 1;
    }
    return -1;
}

int GetFileTypeIndex(const QString& fileName)
{
    return GetFileTypeIndex(fileName.toUtf8().constData());
}

BOOL GetFileVersionString(const QString& modulePath, QString* out)
{
    if (!out || !QFileInfo(modulePath).isFile())
        return FALSE;
    // Missing parts become 0, parts after the fourth are dropped and a part that is not a number
    // turns into 0, so 2.1 yields 2.1.0.0.
    QStringList parts = QString::fromLatin1(MERPHOTO_VERSION).split(u'.');
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    QStringList numbers;
    for (int i = 0; i < 4; ++i)
        numbers.append(QString::number(parts[i].toInt()));
    *out = numbers.join(u'.');
    return TRUE;
}

int CompareBySecondInt(const void* a, const void* b)
{
    // memcpy reads the field at byte 4 without requiring aligned records.
    std::int32_t ka, kb;
    std::memcpy(&ka, static_cast<const char*>(a) + 4, 4);
    std::memcpy(&kb, static_cast<const char*>(b) + 4, 4);
    // A comparison, not the difference, so far-apart keys cannot overflow.
    return (ka > kb) - (ka < kb);
}
