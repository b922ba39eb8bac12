/*
 * Puts the shell's new, open and save requests onto one CPhotoDoc that this object owns for its
 * whole life. New and open copy the application's request values into a DocumentRequest and pass
 * it to the import functions, which fill the document; the name and the unmodified state are set
 * after they succeed. The save commands and the closing question all go through RunSaver, which
 * builds a DocumentSaver for one step and reports a changed path to the handler.
 */
#include "app/PhotoShellDocument.h"

#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "model/edits/DocumentImport.h"
#include "model/edits/DocumentSaver.h"
#include "model/formats/FileHelpers.h"
#include "model/dialogs/DocumentSaveUi.h"
#include "platform/ArchiveException.h"
#include "platform/CommandIds.h"
#include "platform/MessageBox.h"

#include <QDir>

namespace {

constexpr UINT IDS_UNSUPPORTED_FILE = 59449;

// The open dialog's GIF page choice, first page without an application.
DocumentRequest OpenRequest()
{
    DocumentRequest request;
    if (const CMerPhotoApp* app = CMerPhotoApp::Instance())
        request.m_nOpenFrame = std::max(1, app->m_nOpenFrame);
    return request;
}

} // namespace

PhotoShellDocument::PhotoShellDocument(const DocumentPanels& panels) : m_document(std::make_unique<CPhotoDoc>())
{
    m_document->SetPanels(panels);
    MapCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    MapCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    MapCommand(ID_FILE_SAVE_COPY, [this] { OnFileSaveCopy(); });
}

PhotoShellDocument::~PhotoShellDocument() = default;

BOOL PhotoShellDocument::OnNewDocument()
{
    const CMerPhotoApp* app = CMerPhotoApp::Instance();
    if (!app)
        return FALSE;
    DocumentRequest request;
    request.m_bNewFromValues = app->m_bNewFromValues;
    request.m_nNewWidth = app->m_nNewWidth;
    request.m_nNewHeight = app->m_nNewHeight;
    request.m_nNewResolution = app->m_nNewResolution;
    request.m_nNewBackground = app->m_nNewBackground;
    request.m_pNewBitmap = app->m_pNewBitmap;
    request.m_strNewTitle = app->m_strNewTitle;
    // The leading :: is needed: without it the name would find this member function, not the
    // import function that fills the document.
    if (!::OnNewDocument(*m_document, request))
        return FALSE;
    m_document->SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL PhotoShellDocument::OnOpenDocument(const QString& path)
{
    // Dropped files and the desktop's requests come here without the open
    // dialog's check of the type.
    if (GetFileTypeIndex(path) < 0) {
        AfxMessageBox(IDS_UNSUPPORTED_FILE);
        return FALSE;
    }
    // Both exceptions end here as a message and FALSE. A plain FALSE from the import returns
    // without a message from this function.
    try {
        if (!::OnOpenDocument(*m_document, path, OpenRequest()))
            return FALSE;
    } catch (const CFileException&) {
        AfxMessageBox(QStringLiteral("%1 を開くことができません。").arg(QDir::toNativeSeparators(path)), MB_OK | MB_ICONSTOP);
        return FALSE;
    } catch (const CArchiveException&) {
        AfxMessageBox(QStringLiteral("%1 は壊れています。").arg(QDir::toNativeSeparators(path)), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // Set after the import has succeeded, so a failed open does not give the document the new
    // path.
    m_document->SetPathName(path);
    m_document->SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL PhotoShellDocument::RunSaver(BOOL (DocumentSaver::*step)())
{
    CMerPhotoApp* app = CMerPhotoApp::Instance();
    DocumentSaveUi ui(app ? app->GetMainFrame() : nullptr, [](const QString& path) {
        if (CMerPhotoApp* current = CMerPhotoApp::Instance())
            current->GetRecentFileList().Add(path);
    });
    DocumentSaver saver(*m_document, ui);
    // A copy, because the step may rename the document. The handler runs when the path differs
    // afterwards, whatever the step returned; saving under the same path does not call it.
    const QString before = m_document->GetPathName();
    const BOOL saved = (saver.*step)();
    if (m_onPathChanged && m_document->GetPathName() != before)
        m_onPathChanged(m_document->GetPathName());
    return saved;
}

BOOL PhotoShellDocument::OnFileSave()
{
    return RunSaver(&DocumentSaver::OnFileSave);
}

BOOL PhotoShellDocument::OnFileSaveAs()
{
    return RunSaver(&DocumentSaver::OnFileSaveAs);
}

BOOL PhotoShellDocument::OnFileSaveCopy()
{
    return RunSaver(&DocumentSaver::OnFileSaveCopy);
}

BOOL PhotoShellDocument::SaveModified()
{
    return RunSaver(&DocumentSaver::SaveModified);
}
