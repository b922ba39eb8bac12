#pragma once

// What the application shell needs of a document: build a new one from the
// application's new-document request, or read a file. The document class
// lives below the shell and is plugged in through the template's factory.

#include "platform/WinTypes.h"

#include <QString>

class IShellDocument {
public:
    virtual ~IShellDocument() = default;

    virtual BOOL OnNewDocument() = 0;
    virtual BOOL OnOpenDocument(const QString& path) = 0;
    // The path the document was read from or last saved to, empty for a new one.
    virtual QString GetPathName() const = 0;
};
