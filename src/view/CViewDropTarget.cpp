#include "view/CViewDropTarget.h"

#include <QDragMoveEvent>
#include <QHash>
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
    QMutexLocker lock(&mutex);
    const auto found = ids.constFind(name);
    if (found != ids.constEnd())
        return *found;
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

bool CViewDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pOwner)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Taken, so that no parent sees it, with no action: the pointer
        // shows "no drop".
        auto* drag = static_cast<QDragMoveEvent*>(event);
        drag->setDropAction(Qt::IgnoreAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop:
        static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
        event->accept();
        return true;
    case QEvent::DragLeave:
        return true;
    default:
        return false;
    }
}
