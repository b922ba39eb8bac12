/*
 * Filters the drag and drop events of one registered widget and hands local files to a handler.
 * FilesOf decides for both the drag feedback and the drop, so the pointer promises just what the
 * drop will take. Format registration is separate from this: it gives names process-wide numbers
 * and records those added to this target.
 */
#include "view/CViewDropTarget.h"

#include <QDragMoveEvent>
#include <QHash>
#include <QMetaObject>
#include <QMimeData>
#include <QMutex>
#include <QWidget>

UINT CViewDropTarget::RegisterFormat(const QString& name)
{
    if (name.isEmpty())
        return 0;
    if (name == QLatin1String("CF_TEXT"))
        return 1;
    static QMutex mutex;
    static QHash<QString, UINT> ids;
    // Held over both lookup and insertion, so two threads cannot give one name two ids.
    QMutexLocker lock(&mutex);
    const auto found = ids.constFind(name);
    if (found != ids.constEnd())
        return *found;
    // Entries are never removed, so the size yields a fresh id: 0xC000, then 0xC001.
    const UINT id = 0xC000 + UINT(ids.size());
    ids.insert(name, id);
    return id;
}

BOOL CViewDropTarget::AddFormat(const QString& name)
{
    const UINT id = RegisterFormat(name);
    if (id == 0)
        return FALSE;
    m_names.append(name);
    m_ids.push_back(id);
    return TRUE;
}

BOOL CViewDropTarget::Register(QWidget* window)
{
    if (!window)
        return FALSE;
    m_pOwner = window;
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    return TRUE;
}

QList<QUrl> CViewDropTarget::FilesOf(const QMimeData* data) const
{
    QList<QUrl> files;
    // In a mixed drop the local files are kept and other addresses are left out.
    if (m_onFiles && data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files.append(url);
    return files;
}

bool CViewDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pOwner)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Taken, so that no parent sees it; with no action the pointer shows "no drop".
        auto* drag = static_cast<QDragMoveEvent*>(event);
        drag->setDropAction(FilesOf(drag->mimeData()).isEmpty() ? Qt::IgnoreAction : Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> files = FilesOf(drop->mimeData());
        drop->setDropAction(files.isEmpty() ? Qt::IgnoreAction : Qt::CopyAction);
        drop->accept();
        // Opening may ask or complain: not while the other program waits for the drop to end.
        if (!files.isEmpty())
            QMetaObject::invokeMethod(this, [handler = m_onFiles, files] { handler(files); }, Qt::QueuedConnection);
        return true;
    }
    case QEvent::DragLeave:
        return true;
    default:
        return false;
    }
}
