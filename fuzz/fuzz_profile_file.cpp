// Reads arbitrary bytes as a settings file. Whatever reads must write back and
// read again to the very same values, so a damaged file settles after one save.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QBuffer>

#include "platform/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    QSettings::SettingsMap first;
    merphoto::ReadProfileFile(input, first);

    QByteArray written;
    QBuffer output(&written);
    output.open(QIODevice::WriteOnly);
    if (!merphoto::WriteProfileFile(output, first))
        std::abort();
    output.close();

    output.open(QIODevice::ReadOnly);
    QSettings::SettingsMap second;
    merphoto::ReadProfileFile(output, second);
    if (second != first)
        std::abort();
    return 0;
}
