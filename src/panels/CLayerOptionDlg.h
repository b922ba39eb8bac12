#pragma once

// "ﾚｲﾔｰ ｵﾌﾟｼｮﾝ": a layer's name in one edit (control 1003). The caller
// sets the name, runs DoModal and reads the name back on IDOK.

#include <QDialog>

class QLineEdit;

class CLayerOptionDlg : public QDialog {
public:
    static constexpr int kNameEditId = 1003;

    explicit CLayerOptionDlg(QWidget* parent = nullptr);

    void SetName(const QString& name);
    QString GetName() const;
    QLineEdit* NameEdit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};
