// Feeds arbitrary bytes to every reader of the file-type table: once under each
// readable extension (so the named coder and the content sniffing both run) and
// once through the memory path the native document uses.

#include "kit/KitFile.h"
#include "kit/KitFormats.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void LoadAs(const QString& path, const QByteArray& bytes)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return;
    }
    KitFileInfo info;
    KitGetFileInfo(path, &info, 2);
    KitBitmapHandle bitmap;
    InitBitmapHandle(&bitmap);
    for (const int bits : {0, 8}) {
        KitLoadFile(path, &bitmap, bits, &info);
        KitFreeBitmap(&bitmap);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int index = 1; index <= 31; ++index) {
        const kitformats::ReadFormat* format = kitformats::FindReadFormat(index);
        if (format->Coder)
            LoadAs(dir.filePath(QString("input.") + format->Extension), bytes);
    }
    KitBitmapHandle bitmap;
    InitBitmapHandle(&bitmap);
    KitLoadBitmapFromMemory(data, size, &bitmap, 0);
    KitFreeBitmap(&bitmap);
    return 0;
}
