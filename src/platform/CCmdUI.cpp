/*
 * Applies a command's state to its QAction, if it has one. Without an action, Enable still records
 * its flag for IsEnabled, while the other setters do nothing.
 */
#include "platform/CCmdUI.h"

#include <QAction>
#include <QActionGroup>

CCmdUI::CCmdUI(UINT id, QAction* action) : m_nID(id), m_pAction(action) {}

void CCmdUI::Enable(BOOL on)
{
    m_bEnabled = on != FALSE;
    if (m_pAction)
        m_pAction->setEnabled(m_bEnabled);
}

void CCmdUI::SetCheck(int check)
{
    if (!m_pAction)
        return;
    // An action shows a check mark just when it is checkable, so this comes first.
    m_pAction->setCheckable(true);
    m_pAction->setChecked(check != 0);
}

void CCmdUI::SetRadio(BOOL on)
{
    if (!m_pAction)
        return;
    // A one-action exclusive group is what makes a menu draw a radio mark.
    if (!m_pAction->actionGroup())
        (new QActionGroup(m_pAction))->addAction(m_pAction);
    m_pAction->setCheckable(true);
    m_pAction->setChecked(on != FALSE);
}

void CCmdUI::SetText(const QString& text)
{
    if (m_pAction)
        m_pAction->setText(text);
}
