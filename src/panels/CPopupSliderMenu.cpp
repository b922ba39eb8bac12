/*
 * Stores the slider range before the base class creates the bar, because OnCreatePanel reads it to
 * build the panel that OnPanelSize later fits.
 */
#include "panels/CPopupSliderMenu.h"

BOOL CPopupSliderMenu::Create(const QString& name, QWidget* parent, UINT id, int cx, int cy, int min, int max)
{
    m_nMin = min;
    m_nMax = max;
    return CExpandMenu::Create(name, parent, id, cx, cy);
}

BOOL CPopupSliderMenu::OnCreatePanel()
{
    if (!m_dialog.Create(QStringLiteral("PopupSlider"), m_nMin, m_nMax, this))
        return FALSE;
    m_dialog.show();
    return TRUE;
}

void CPopupSliderMenu::OnPanelSize(int cx, int cy) { m_dialog.Place(cx, cy); }
