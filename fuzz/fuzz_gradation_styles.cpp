// Feeds arbitrary bytes to the gradient style reader. A list that loads must
// store and load again to as many styles, each within the object's bounds.

#include "platform/Archive.h"
#include "tools/GradationStyles.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

bool LoadFrom(QByteArray& bytes, GradationStyles& styles)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    return styles.Load(ar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    GradationStyles styles;
    if (!LoadFrom(bytes, styles))
        return 0;
    for (int i = 0; i < styles.Count(); ++i) {
        const CGradation& g = styles.At(i);
        if (g.ColorStops().size() > CGradation::kMaxStops || g.OpacityStops().size() > CGradation::kMaxStops)
            __builtin_trap();
    }
    QByteArray out;
    {
        QBuffer sink(&out);
        sink.open(QIODevice::WriteOnly);
        CArchive store(&sink, CArchive::store);
        styles.Store(store);
        store.Flush();
    }
    GradationStyles again;
    if (!LoadFrom(out, again) || again.Count() != styles.Count())
        __builtin_trap();
    return 0;
}
