#pragma once

// How many pixels the selection grows, shrinks or becomes a border of: an
// edit and a slider kept in step over 0..100, the title by the command.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QSlider;

class CSelectModifyDlg : public QDialog {
public:
    enum : int { IDD = 296, IDC_LABEL = 1227, IDC_VALUE = 1040, IDC_SLIDER = 1229 };
    enum Kind : int { KIND_EXPAND = 0, KIND_CONTRACT = 1, KIND_BORDER = 2 };
    static constexpr int kMaxValue = 100;

    CSelectModifyDlg(int kind, QWidget* parent);

    // Set before DoModal, read after IDOK.
    int m_nValue = 0;

    int DoModal();

private:
    void OnSliderMoved(int position);
    void OnTextChanged(const QString& text);
    void ShowValue(int value);

    int m_nKind;
    QLineEdit* m_edit;
    QSlider* m_slider;
    QLabel* m_label;
    // The text as it stood before the last change, put back over one that is no number.
    QString m_strText;
};
