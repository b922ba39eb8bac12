// Opens arbitrary bytes as an image file through the document import, so the
// steps after decoding run on whatever the decoders deliver: the colour mode
// and palette from the depth, the conversion to 24 bits, the mask channel
// from the alpha and the document's set-up. The first byte chooses the file
// type among the readable ones.

#include "kit/KitFormats.h"
#include "model/document/CPhotoDoc.h"
#include "model/edits/DocumentImport.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

std::vector<const kitformats::ReadFormat*> ReadableTypes()
{
    std::vector<const kitformats::ReadFormat*> types;
    for (int index = 1; const kitformats::ReadFormat* format = kitformats::FindReadFormat(index); ++index)
        if (format->Coder)
            types.push_back(format);
    return types;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    static const std::vector<const kitformats::ReadFormat*> types = ReadableTypes();
    static const bool silent = (SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; }), true);
    (void)silent;
    if (size < 1 || !dir.isValid())
        return 0;
    const kitformats::ReadFormat* type = types[data[0] % types.size()];
    const QString path = dir.filePath(QStringLiteral("input.") + QLatin1String(type->Extension));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1)) != qint64(size - 1))
            return 0;
    }
    DocumentRequest request;
    request.m_nOpenFrame = 1 + data[0] / 64;
    CPhotoDoc doc;
    OnOpenDocument(doc, path, request);
    return 0;
}
