#pragma once

// The small floating bar that the popup slider button opens under itself:
// a flyout-like bar holding the slider panel (CPopupSliderDlg).

#include "panels/CExpandMenu.h"
#include "panels/CPopupSliderDlg.h"

class CPopupSliderMenu : public CExpandMenu {
public:
    virtual BOOL Create(const QString& name, QWidget* parent, UINT id, int cx, int cy, int min, int max);

    void SetOwnerButton(QWidget* button) { m_pOwnerButton = button; }
    QWidget* GetOwnerButton() const { return m_pOwnerButton; }
    CPopupSliderDlg& GetDialog() { return m_dialog; }

protected:
    BOOL OnCreatePanel() override;
    void OnPanelSize(int cx, int cy) override;

private:
    // A slider menu is made only with its range.
    using CExpandMenu::Create;

    int m_nMax = 0;
    int m_nMin = 0;
    QWidget* m_pOwnerButton = nullptr;
    CPopupSliderDlg m_dialog;
};
