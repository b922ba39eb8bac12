#pragma once

// The image document as the shell's template holds it. The document's
// window reaches the document itself through GetDocument().

#include "app/IShellDocument.h"
#include "model/CPhotoDoc.h"

#include <memory>

class PhotoShellDocument : public IShellDocument {
public:
    PhotoShellDocument();
    ~PhotoShellDocument() override;

    CPhotoDoc* GetDocument() const { return m_document.get(); }

    // Blank and bitmap documents need the document's own builders, which
    // it does not offer yet: nothing is created.
    BOOL OnNewDocument() override;
    // Native files only until the document imports other formats; a failure
    // has been reported to the user.
    BOOL OnOpenDocument(const QString& path) override;
    QString GetPathName() const override { return m_document->GetPathName(); }

private:
    std::unique_ptr<CPhotoDoc> m_document;
};
