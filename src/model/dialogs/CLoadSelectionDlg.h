#pragma once

// Asks how a selection loaded from a file meets the current one: as the new
// selection, added, subtracted or intersected (the combine modes 0 to 3).

#include <QDialog>

class QButtonGroup;

class CLoadSelectionDlg : public QDialog {
public:
    enum : int {
        IDD = 380,
        IDC_NEW = 1519,
        IDC_ADD = 1520,
        IDC_INTERSECT = 1521,
        IDC_SUBTRACT = 1522,
    };

    explicit CLoadSelectionDlg(QWidget* parent = nullptr);

    // IDOK or IDCANCEL; after IDOK m_nMode holds the chosen combine mode.
    int DoModal();

    int m_nMode = 0;

protected:
    void accept() override;

private:
    QButtonGroup* m_modes;
};
