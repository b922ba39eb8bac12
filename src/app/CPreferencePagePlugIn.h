#pragma once

// The preferences' plug-in page: the folder the plug-ins are read from at
// the next start, typed or chosen in the folder picker.

#include <QWidget>

class QLineEdit;

class CPreferencePagePlugIn : public QWidget {
public:
    enum : int { IDD = 365, IDC_FOLDER = 1389, IDC_CHOOSE = 1436 };

    explicit CPreferencePagePlugIn(QWidget* parent = nullptr);

    void OnInitDialog();
    void OnOK();
    void OnChooseFolder();

    // Set by the command: the folder at the sheet's start, and the answer.
    QString m_strStartFolder;
    QString m_strFolder;

private:
    QLineEdit* m_folder;
};
