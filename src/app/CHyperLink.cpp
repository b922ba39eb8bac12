/*
 * Shows a clickable link label and opens its target through the desktop. The setters for colour,
 * visited state and underline store their value and call ApplyLook, which rebuilds palette and
 * font from all of them. A successful click goes the same way to turn the link to its visited
 * colour.
 */
#include "app/CHyperLink.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    ApplyLook();
}

void CHyperLink::SetTarget(const QString& target)
{
    m_strTarget = target;
    // A text set beforehand stays; the target is then seen only in the tooltip.
    if (text().isEmpty())
        setText(target);
    setToolTip(target);
    adjustSize();
}

void CHyperLink::SetLinkColours(COLORREF link, COLORREF visited)
{
    m_crLink = link;
    m_crVisited = visited;
    ApplyLook();
}

void CHyperLink::SetVisitedState(BOOL visited)
{
    m_bVisited = visited;
    ApplyLook();
}

void CHyperLink::SetUnderlined(BOOL underline)
{
    m_bUnderline = underline;
    ApplyLook();
}

void CHyperLink::ApplyLook()
{
    const COLORREF colour = m_bVisited ? m_crVisited : m_crLink;
    QPalette look = palette();
    look.setColor(QPalette::WindowText, QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    setPalette(look);
    QFont underlined = font();
    underlined.setUnderline(m_bUnderline != FALSE);
    setFont(underlined);
    update();
}

BOOL CHyperLink::OpenTarget(const QString& target)
{
    // The desktop opens web and mail addresses itself; no command line is
    // ever built from the target.
    return QDesktopServices::openUrl(QUrl(target));
}

// The link counts as visited only after the desktop took the target; on failure the colour stays
// and the user gets a beep and a message.
void CHyperLink::OnClick()
{
    if (OpenTarget(m_strTarget)) {
        SetVisitedState(TRUE);
        return;
    }
    QApplication::beep();
    AfxMessageBox(QStringLiteral("Unable to open hyperlink:\n\n"
                                 "There is no application associated\nwith the given filename extension."),
                  MB_OK | MB_ICONEXCLAMATION);
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the pressed widget even when the pointer has left it, so dragging
    // off the link before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnClick();
}
