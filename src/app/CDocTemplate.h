#pragma once

// The one multiple-document template: its document string (seven fields,
// "\n"-separated), the open documents, and the two steps of opening one:
// the document itself and then its window (child frame and view), which
// the view's side installs.

#include "app/IShellDocument.h"
#include "platform/WinTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CDocTemplate {
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    using DocumentFactory = std::function<std::unique_ptr<IShellDocument>()>;
    // Creates the document's window; false when that failed.
    using WindowFactory = std::function<bool(IShellDocument* document, bool makeVisible)>;

    CDocTemplate(UINT resource, DocumentFactory documents);

    // The field of the document string, empty past the last one.
    QString GetDocString(DocStringIndex index) const;

    void SetWindowFactory(WindowFactory windows) { m_windows = std::move(windows); }
    bool HasDocumentFactory() const { return bool(m_documents); }

    // A new document (empty path) or one read from path, with its window when
    // a window factory is installed; nullptr when any step failed, and then
    // no document stays open.
    IShellDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);
    // Forgets and destroys the document (its window has closed).
    void CloseDocument(IShellDocument* document);

    int GetDocumentCount() const { return int(m_open.size()); }
    IShellDocument* GetDocument(int index) const { return m_open[size_t(index)].get(); }

private:
    QStringList m_docString;
    DocumentFactory m_documents;
    WindowFactory m_windows;
    std::vector<std::unique_ptr<IShellDocument>> m_open;
};
