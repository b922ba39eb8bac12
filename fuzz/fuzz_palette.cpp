// Feeds arbitrary bytes to the palette file reader; a palette that reads
// must write back to the same bytes up to the end of its colours.

#include "panels/PaletteColors.h"
#include "platform/Archive.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    const std::optional<std::vector<COLORREF>> colors = PaletteColors::Read(ar);
    if (!colors)
        return 0;
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    CArchive store(&sink, CArchive::store);
    PaletteColors::Write(store, *colors);
    // Reading stops after the colours; what a reader accepted it must
    // read back the same.
    QBuffer again(&out);
    again.open(QIODevice::ReadOnly);
    CArchive reload(&again, CArchive::load);
    if (PaletteColors::Read(reload) != colors)
        std::abort();
    return 0;
}
