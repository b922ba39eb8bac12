// Feeds arbitrary bytes to the 3-D text layer's record, as a native
// document holds it: the layer record, the 3-D settings and the embedded
// texture image.

#include "model/layers/C3DTextLayer.h"
#include "platform/Archive.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    C3DTextLayer layer;
    try {
        CArchive ar(&buffer, CArchive::load);
        layer.Serialize(ar);
    } catch (const CException&) {
        return 0;
    }
    // A layer that reads must also save.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    CArchive store(&out, CArchive::store);
    layer.Serialize(store);
    return 0;
}
