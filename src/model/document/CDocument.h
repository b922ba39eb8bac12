#pragma once

// What the framework's document base keeps for every document: its title,
// the path it was read from or saved to, and the modified flag with the
// " *" marker that the title shows while the document has unsaved changes.

#include <QString>

#include "platform/CObject.h"
#include "platform/WinTypes.h"

class CDocument : public CObject {
public:
    CDocument() = default;
    ~CDocument() override = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // The title as windows show it: the name, and " *" while modified.
    QString GetTitle() const;
    // The name alone, as dialogs show it.
    const QString& GetCleanTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }

    const QString& GetPathName() const { return m_strPathName; }
    // Also takes the file name as the title.
    void SetPathName(const QString& path);

    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    BOOL IsModified() const { return m_bModified; }

private:
    // Kept without the marker, so a name that itself holds " *" survives.
    QString m_strTitle;
    QString m_strPathName;
    BOOL m_bModified = FALSE;
};
