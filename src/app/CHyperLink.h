#pragma once

// A text link: coloured and underlined, a hand cursor and the target as its
// tooltip; a click opens the target through the desktop.

#include "platform/WinTypes.h"

#include <QLabel>

class CHyperLink : public QLabel {
public:
    explicit CHyperLink(QWidget* parent = nullptr);

    // An empty text shows the target.
    void SetTarget(const QString& target);
    QString GetTarget() const { return m_strTarget; }
    void SetLinkColours(COLORREF link, COLORREF visited);
    void SetVisitedState(BOOL visited);
    BOOL GetVisitedState() const { return m_bVisited; }
    void SetUnderlined(BOOL underline);

    // Opens the target; TRUE when the desktop took it.
    static BOOL OpenTarget(const QString& target);
    void OnClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyLook();

    COLORREF m_crLink = RGB(0, 0, 238);
    COLORREF m_crVisited = RGB(85, 26, 139);
    BOOL m_bVisited = FALSE;
    BOOL m_bUnderline = TRUE;
    QString m_strTarget;
};
