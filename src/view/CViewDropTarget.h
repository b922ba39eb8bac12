#pragma once

// The canvas as a drop target: files of this computer dragged from another
// program are taken and handed on to be opened, as the main window opens
// files dropped on it; anything else (an image, a web address) is answered
// "no drop" and changes nothing. Taking every drag keeps it from reaching
// the main window. It also names the clipboard formats of the layers
// dragged between views.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

#include "platform/WinTypes.h"

class QMimeData;
class QWidget;

class CViewDropTarget : public QObject {
public:
    CViewDropTarget() = default;

    // FALSE for an empty name; the same name always gets the same id.
    BOOL AddFormat(const QString& name);
    BOOL Register(QWidget* window);
    // Gets the local files of a drop, after the drop has ended; without one
    // files are refused like the rest.
    using FilesHandler = std::function<void(const QList<QUrl>& files)>;
    void SetFilesHandler(FilesHandler handler) { m_onFiles = std::move(handler); }
    QWidget* GetOwner() const { return m_pOwner; }
    const std::vector<UINT>& GetFormatIds() const { return m_ids; }

    // The process-wide id of a format name, from 0xC000 up; 1 for "CF_TEXT", 0 for "".
    static UINT RegisterFormat(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The local files of a drag that this target takes; empty otherwise.
    QList<QUrl> FilesOf(const QMimeData* data) const;

    QWidget* m_pOwner = nullptr;
    FilesHandler m_onFiles;
    QStringList m_names;
    std::vector<UINT> m_ids;
};
