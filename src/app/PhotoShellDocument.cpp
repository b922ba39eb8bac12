#include "app/PhotoShellDocument.h"

#include "model/FileHelpers.h"
#include "platform/ArchiveException.h"
#include "platform/MessageBox.h"

#include <QDir>

namespace {

constexpr UINT IDS_UNSUPPORTED_FILE = 59449;
constexpr int kNativeFileType = 1;

} // namespace

PhotoShellDocument::PhotoShellDocument() : m_document(std::make_unique<CPhotoDoc>()) {}

PhotoShellDocument::~PhotoShellDocument() = default;

BOOL PhotoShellDocument::OnNewDocument()
{
    return FALSE;
}

BOOL PhotoShellDocument::OnOpenDocument(const QString& path)
{
    if (GetFileTypeIndex(path) != kNativeFileType) {
        AfxMessageBox(IDS_UNSUPPORTED_FILE);
        return FALSE;
    }
    try {
        if (!m_document->ReadNativeFile(path))
            return FALSE;
    } catch (const CFileException&) {
        AfxMessageBox(QStringLiteral("%1 を開くことができません。").arg(QDir::toNativeSeparators(path)), MB_OK | MB_ICONSTOP);
        return FALSE;
    } catch (const CArchiveException&) {
        AfxMessageBox(QStringLiteral("%1 は壊れています。").arg(QDir::toNativeSeparators(path)), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    m_document->SetPathName(path);
    return TRUE;
}
