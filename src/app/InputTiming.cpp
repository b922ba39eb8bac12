/*
 * Tells user activity from other Qt events and supplies the millisecond counter for idle checks.
 */
#include "app/InputTiming.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>

bool IsInputLikeEvent(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return !(static_cast<const QKeyEvent*>(event)->modifiers() & Qt::AltModifier);
    case QEvent::Paint:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::WhatsThis:
    case QEvent::Scroll:
    case QEvent::Clipboard:
        return true;
    default:
        return false;
    }
}

DWORD GetTickCount()
{
    // The clock starts at the first call, and the static initialiser runs only once.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // The cast keeps the low 32 bits, so the counter wraps after about 49.7 days.
    return DWORD(clock.elapsed());
}
