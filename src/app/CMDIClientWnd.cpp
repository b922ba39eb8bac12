#include "app/CMDIClientWnd.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>

CMDIClientWnd::CMDIClientWnd(QWidget* parent) : QMdiArea(parent)
{
    const QImage bitmap(QStringLiteral(":/bitmaps/%1.png").arg(IDB_MDI_BACKGROUND));
    if (!bitmap.isNull())
        setBackground(QBrush(QPixmap::fromImage(bitmap.copy(0, 0, kMdiTileSize, kMdiTileSize))));
}

bool CMDIClientWnd::viewportEvent(QEvent* event)
{
    // Only the empty background reaches the viewport: sub-windows take their
    // own clicks.
    if (event->type() == QEvent::MouseButtonDblClick && m_onDoubleClick)
        m_onDoubleClick();
    return QMdiArea::viewportEvent(event);
}
