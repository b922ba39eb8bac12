#pragma once

// The image document as the shell's template holds it, and the target of
// its file commands (Save, Save As, Save a Copy). The document's window
// reaches the document itself through GetDocument().

#include "app/IShellDocument.h"
#include "model/document/CPhotoDoc.h"
#include "platform/CCmdTarget.h"

#include <functional>
#include <memory>

class DocumentSaver;

class PhotoShellDocument : public IShellDocument, public CCmdTarget {
public:
    // The panels the document reports to (the status bar's progress while
    // a file is read); the caller keeps them alive as long as the document.
    explicit PhotoShellDocument(const DocumentPanels& panels = {});
    ~PhotoShellDocument() override;

    CPhotoDoc* GetDocument() const { return m_document.get(); }

    // A blank image or one from a bitmap, as the application's request
    // block asks; FALSE without an application.
    BOOL OnNewDocument() override;
    // Every file type the open dialog offers, through the document's import;
    // a failure has been reported to the user.
    BOOL OnOpenDocument(const QString& path) override;
    QString GetPathName() const override { return m_document->GetPathName(); }

    BOOL OnFileSave();
    BOOL OnFileSaveAs();
    BOOL OnFileSaveCopy();
    // The question before a modified document closes; FALSE keeps it open.
    BOOL SaveModified();

    static constexpr UINT ID_FILE_SAVE_COPY = 32772;

    // Told the new path after a save gave the document another name (the
    // window's title follows it).
    void SetPathChangedHandler(std::function<void(const QString& path)> handler)
    {
        m_onPathChanged = std::move(handler);
    }

private:
    // One save step with the save dialogs parented to the main window and
    // saved files joining the application's recent-file list.
    BOOL RunSaver(BOOL (DocumentSaver::*step)());

    std::unique_ptr<CPhotoDoc> m_document;
    std::function<void(const QString&)> m_onPathChanged;
};
