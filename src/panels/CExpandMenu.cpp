/*
 * Creates a hidden bar of one fixed size, failing without a parent or when the subclass's panel
 * fails, and forwards size changes to that panel.
 */
#include "panels/CExpandMenu.h"

#include "platform/SysColors.h"

BOOL CExpandMenu::Create(const QString& name, QWidget* parent, UINT id, int cx, int cy)
{
    if (!parent)
        return FALSE;
    setParent(parent);
    hide();
    SetDlgCtrlID(id);
    SetWindowText(name);
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    m_sizeMax = m_sizeLayout = m_sizeMin = CSize(cx, cy);
    EnableDocking(0);
    return OnCreatePanel();
}

void CExpandMenu::OnSize(UINT, int cx, int cy) { OnPanelSize(cx, cy); }
