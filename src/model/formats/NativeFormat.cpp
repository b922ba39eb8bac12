/*
 * Reads just far enough into a native document to fetch one of its two leading pictures. The order
 * is fixed: signature string, a second string, preview block, coverage block. Each block is a UINT
 * length followed by that many bytes.
 */
#include "model/formats/NativeFormat.h"

#include <QFile>

#include "kit/KitFile.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"

QString native::FormatErrorText()
{
    return QStringLiteral("ﾌｧｲﾙ形式に誤りがあります。");
}

namespace {

// Loads the next length-prefixed PNG block into out; an empty block leaves
// out as it is.
void LoadBlock(CArchive& ar, KitBitmapHandle* out)
{
    UINT length = 0;
    ar >> length;
    if (length == 0)
        return;
    const QByteArray block = ar.ReadBytes(length);
    KitLoadBitmapFromMemory(block.constData(), std::size_t(block.size()), out, 0);
}

void SkipBlock(CArchive& ar)
{
    UINT length = 0;
    ar >> length;
    ar.ReadBytes(length);
}

} // namespace

BOOL ReadDocumentPreview(const QString& path, KitBitmapHandle* out, int which)
{
    QFile file(path);
    // This throw and the next lie outside the try below, so they reach the caller instead of
    // becoming FALSE.
    if (!file.exists())
        throw CArchiveException(CArchiveException::badSchema);
    if (!file.open(QIODevice::ReadOnly))
        throw CFileException(CFileException::CauseFromFileError(file.error()), path);
    if (file.size() == 0)
        return FALSE;
    CArchive ar(&file, CArchive::load);
    try {
        QString signature;
        ar >> signature;
        if (signature != QLatin1String(native::kSignature)) {
            AfxMessageBox(native::FormatErrorText(), MB_OK);
            return FALSE;
        }
        ar.ReadStringBytes();
        // Blocks are found only by reading in order, so the preview must be consumed before the
        // coverage length is reached.
        if (which == 1)
            SkipBlock(ar);
        // The mask channel's record begins with its coverage block.
        LoadBlock(ar, out);
    } catch (const CArchiveException&) {
        return FALSE;
    }
    return TRUE;
}
