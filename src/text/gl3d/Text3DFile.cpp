/*
 * Turns the tail of a file into a finished layer: the last block is read into memory, parsed into
 * a size and a model, rendered into a new layer, and the settings are stored there too. Each step
 * runs only if the one before it succeeded.
 */
#include "text/gl3d/Text3DFile.h"

#include <QBuffer>
#include <QFile>

#include "kit/KitLimits.h"
#include "model/layers/C3DTextLayer.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"
#include "text/gl3d/CText3D.h"
#include "text/gl3d/Text3DRender.h"
#include "text/gl3d/Text3DSettings.h"

namespace {

// Sixteen samples a pixel: larger images would take minutes to draw.
constexpr qint64 kMaxTextPixels = 16 * 1024 * 1024;

QString CannotOpenText()
{
    return QStringLiteral("Merovel 3DText ﾌｧｲﾙを開けませんでした。");
}

QByteArray ReadBlock(const QString& path, bool* opened)
{
    QFile file(path);
    *opened = file.open(QIODevice::ReadOnly);
    // A file of 2000 bytes is read from offset 1488; one below 512 gives an empty block, with
    // *opened still true, so the caller shows the message.
    if (!*opened || file.size() < k3DTextBlockBytes || !file.seek(file.size() - k3DTextBlockBytes))
        return QByteArray();
    return file.read(k3DTextBlockBytes);
}

} // namespace

bool Parse3DTextBlock(const QByteArray& block, Text3DFileContent* content)
{
    QBuffer buffer;
    buffer.setData(block);
    buffer.open(QIODevice::ReadOnly);
    auto model = std::make_unique<CText3D>();
    int width = 0, height = 0;
    try {
        CArchive ar(&buffer, CArchive::load);
        ar >> width >> height;
        model->Serialize(ar);
    } catch (const CException&) {
        return false;
    }
    // The sides are checked before the area, which is multiplied in 64 bits so it cannot overflow:
    // 4096 x 4096 just meets the area bound, 4097 x 4096 exceeds it.
    if (width < 1 || height < 1 || !KitSizeWithinLimit(width, height) || qint64(width) * height > kMaxTextPixels)
        return false;
    // Written only after every check, so a refused block leaves the caller's content as it was.
    content->width = width;
    content->height = height;
    content->model = std::move(model);
    return true;
}

std::unique_ptr<C3DTextLayer> Read3DTextFile(const QString& path)
{
    bool opened = false;
    const QByteArray block = ReadBlock(path, &opened);
    // A file that cannot be opened at all fails without a word.
    if (!opened)
        return nullptr;
    Text3DFileContent content;
    if (block.size() != k3DTextBlockBytes || !Parse3DTextBlock(block, &content)) {
        AfxMessageBox(CannotOpenText(), MB_OK);
        return nullptr;
    }
    auto layer = std::make_unique<C3DTextLayer>();
    if (!layer->Create(content.width, content.height, content.width, content.height) ||
        !RenderText3DLayer(*content.model, *layer, content.width, content.height, true))
        return nullptr;
    StoreSettingsInLayer(*content.model, true, *layer);
    return layer;
}
