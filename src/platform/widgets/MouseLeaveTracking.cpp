/*
 * Sets two flags on the widget, so repeated calls change nothing further.
 */
#include "platform/widgets/MouseLeaveTracking.h"

#include <QWidget>

BOOL TrackMouseLeave(QWidget* window)
{
    if (!window)
        return FALSE;
    window->setMouseTracking(true);
    window->setAttribute(Qt::WA_Hover, true);
    return TRUE;
}
