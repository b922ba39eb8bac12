// Feeds arbitrary bytes to the brush preset record, as a brush library file
// holds it; a record that reads must also write.

#include "tools/CBrushInfo.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/MessageBox.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silent = (SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; }), true);
    (void)silent;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    CBrushInfo brush;
    try {
        brush.Serialize(ar);
    } catch (const CArchiveException&) {
        return 0;
    }
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    CArchive store(&sink, CArchive::store);
    brush.Serialize(store);
    return 0;
}
