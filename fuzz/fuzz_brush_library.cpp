// Feeds arbitrary bytes to the brush library reader, replacing and
// appending, over a list that already holds a preset.

#include "platform/Archive.h"
#include "platform/MessageBox.h"
#include "tools/BrushPresetList.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silent = (SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; }), true);
    (void)silent;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (auto mode : {BrushPresetList::LibraryMode::Replace, BrushPresetList::LibraryMode::Append}) {
        BrushPresetList list;
        auto kept = std::make_unique<CBrushInfo>();
        kept->m_nSize = 3;
        kept->CreateStandardImages(BrushPresetList::kThumbSide, BrushPresetList::kThumbSide);
        list.AddBrush(std::move(kept));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::load);
        // A library that loads must also save, and never leave the list empty.
        if (list.SerializeLibrary(ar, mode)) {
            if (list.GetCount() == 0)
                __builtin_trap();
            QByteArray out;
            QBuffer sink(&out);
            sink.open(QIODevice::WriteOnly);
            CArchive store(&sink, CArchive::store);
            list.SerializeLibrary(store, mode);
        }
    }
    return 0;
}
