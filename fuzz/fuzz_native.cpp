// Feeds arbitrary bytes to the native document reader, as opening a file
// does, and to the open dialog's preview reader.

#include "model/document/CPhotoDoc.h"
#include "model/formats/NativeFormat.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void ReadPreviews(const QString& path, const QByteArray& bytes)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return;
    }
    for (int which : {0, 1}) {
        KitBitmapHandle out;
        InitBitmapHandle(&out);
        ReadDocumentPreview(path, &out, which);
        KitFreeBitmap(&out);
    }
}

} // namespace

// Documents with several layers run to hundreds of kilobytes, far beyond
// libFuzzer's default input size; without a -max_len of its own the run takes
// inputs up to 1 MB. libFuzzer reads its flags after this call.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<char*> args(*argv, *argv + *argc);
    static char maxLen[] = "-max_len=1048576";
    for (char* arg : args)
        if (std::strncmp(arg, "-max_len=", 9) == 0)
            return 0;
    args.insert(args.begin() + 1, maxLen);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    static const bool silent = (SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; }), true);
    (void)silent;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CArchive ar(&buffer, CArchive::load);
        CPhotoDoc doc;
        // A document that reads must also write: its layers are sound. Only
        // small canvases, so that the preview stays cheap.
        constexpr long long kMaxWrittenPixels = 1 << 20;
        if (doc.SerializeNative(ar) && doc.GetLayerCount() > 0 &&
            (long long)doc.GetWidth() * doc.GetHeight() <= kMaxWrittenPixels) {
            QByteArray out;
            QBuffer sink(&out);
            sink.open(QIODevice::WriteOnly);
            CArchive store(&sink, CArchive::store);
            doc.SerializeNative(store);
        }
    }
    if (dir.isValid())
        ReadPreviews(dir.filePath(QStringLiteral("input.kpt")), bytes);
    return 0;
}
