#pragma once

// Picks a folder (the plug-in folder in the preferences): titled
// "ﾌﾟﾗｸﾞｲﾝの場所", its OK button reads "選択". On OK the caller's string
// receives the folder, without a trailing separator except for the root.

#include <QFileDialog>

class CFolderDialog : public QFileDialog {
public:
    explicit CFolderDialog(QString* folder, QWidget* parent = nullptr);

    // IDOK or IDCANCEL, through the platform's modal runner.
    int DoModal();

protected:
    void accept() override;

private:
    QString* m_folder;
};
