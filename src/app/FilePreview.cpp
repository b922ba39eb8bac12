/*
 * Draws a file's thumbnail on a grey image of the requested size. RenderFilePreview picks a loader
 * by file type: the stored preview for a native document, one frame for a GIF, and the whole
 * picture for other types. Paint then draws the loaded bitmap, which is freed at the end. A failed
 * load leaves the image null, and archive and file exceptions from the native reader count as such
 * a failure.
 */
#include "app/FilePreview.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitFile.h"
#include "model/drawing/PreviewHelpers.h"
#include "model/formats/FileHelpers.h"
#include "model/formats/NativeFormat.h"
#include "platform/Archive.h"
#include "platform/ArchiveException.h"
#include "platform/CDC.h"

#include <QFile>

namespace {

constexpr COLORREF kPreviewBack = RGB(128, 128, 128);
constexpr int kNativeType = 1;

bool IsGif(int type)
{
    return type > 0 && QString::fromLatin1(FileTypeExtension(type)).compare(QLatin1String(".GIF"), Qt::CaseInsensitive) == 0;
}

// The document reader reports a foreign file with a message box, which a
// worker must not show: the signature is looked at first.
bool HasNativeSignature(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CArchive ar(&file, CArchive::load);
    try {
        QString signature;
        // A file too short or malformed to hold an archived string can throw here, which counts as
        // having no signature.
        ar >> signature;
        return signature == QLatin1String(native::kSignature);
    } catch (const CArchiveException&) {
        return false;
    }
}

bool LoadNativePreview(const QString& path, KitBitmapHandle* bitmap)
{
    if (!HasNativeSignature(path))
        return false;
    try {
        return ReadDocumentPreview(path, bitmap, 0) != FALSE;
    } catch (const CArchiveException&) {
        return false;
    } catch (const CFileException&) {
        return false;
    }
}

QString DescribeFile(const KitFileInfo& info)
{
    return QStringLiteral("%1 x %2  %3 bit").arg(info.Width).arg(info.Height).arg(info.BitsPerPixel);
}

QImage Paint(QSize size, const KitBitmapHandle* bitmap, const SIZE* canvas)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    CDC dc(&image);
    DRAWITEMSTRUCT item;
    item.hDC = &dc;
    item.rcItem = CRect(0, 0, size.width(), size.height());
    const POINT origin{0, 0};
    // With a canvas, the bitmap is drawn at the origin of an area of that size, so a GIF frame
    // smaller than its canvas keeps its proportion to it.
    if (canvas)
        DrawDocumentPreview(&item, bitmap, canvas, &origin, kPreviewBack);
    else
        DrawKitBitmapItem(&item, bitmap, kPreviewBack);
    return image;
}

} // namespace

int GifPageCount(const QString& path)
{
    KitFileInfo info;
    // The type is tested first, so no file information is read for other types.
    if (!IsGif(GetFileTypeIndex(path)) || KitGetFileInfo(path, &info) != KIT_SUCCESS)
        return 0;
    // A readable GIF that reports 0 pages still counts as 1.
    return std::max(1, info.PageCount);
}

FilePreview RenderFilePreview(const QString& path, int frame, QSize size)
{
    FilePreview preview;
    const int type = GetFileTypeIndex(path);
    if (type < 0 || size.isEmpty())
        return preview;
    KitBitmapHandle bitmap;
    KitFileInfo info;
    bool loaded = false;
    if (type == kNativeType) {
        loaded = LoadNativePreview(path, &bitmap);
    } else if (IsGif(type)) {
        loaded = KitGetFileInfo(path, &info) == KIT_SUCCESS;
        // The count stands even if loading the requested frame then fails.
        preview.pageCount = loaded ? std::max(1, info.PageCount) : 0;
        // The frame's details go into a separate structure, so info keeps the file's own size for
        // the canvas and the description.
        KitFileInfo frameInfo;
        loaded = loaded && KitLoadFileRows(path, &bitmap, 0, nullptr, nullptr, frame, &frameInfo) == KIT_SUCCESS;
    } else {
        loaded = KitLoadFile(path, &bitmap, 24, &info) == KIT_SUCCESS;
    }
    if (loaded) {
        // The native loader does not fill info, so neither the canvas nor the description is used
        // for that type.
        const SIZE canvas{info.Width, info.Height};
        preview.image = Paint(size, &bitmap, IsGif(type) ? &canvas : nullptr);
        if (type != kNativeType)
            preview.info = DescribeFile(info);
    }
    // Reached after a failed load too, and only once Paint has finished with the bitmap.
    KitFreeBitmap(&bitmap);
    return preview;
}
