#pragma once

// The dialog that edits an image brush: its name and spacing (its picture
// and size stay as made). The caller sets the public fields before DoModal
// and reads them back after IDOK.

#include "panels/CCustomSlider.h"
#include "platform/UserMessage.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

class CBrushOptionDlg : public QDialog, public CMessageTarget {
    Q_OBJECT
public:
    enum : int {
        IDC_NAME = 1238,
        IDC_SPACING_CHECK = 1239,
        IDC_SPACING_SLIDER = 1240,
        IDC_SPACING = 1241,
    };

    explicit CBrushOptionDlg(QWidget* parent = nullptr);
    ~CBrushOptionDlg() override;

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    QString m_strName;
    QString m_strSpacing;
    float m_fSpacing = 0.25f;
    BOOL m_bSpacing = TRUE;

public Q_SLOTS:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnSpacingEdited();

    QLineEdit* m_editName;
    QLineEdit* m_editSpacing;
    QCheckBox* m_checkSpacing;
    QPushButton* m_btnCancel;
    CCustomSlider m_sldSpacing;
    bool m_bInitialised = false;
};
