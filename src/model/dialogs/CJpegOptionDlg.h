#pragma once

// JPEG export options: the toolkit's quality factor ("rate", 2 best quality
// to 255 strongest compression) as an edit and a slider, and progressive
// writing with 3 to 8 passes.

#include "model/dialogs/CSaveOptionDlg.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

class CJpegOptionDlg : public CSaveOptionDlg {
public:
    enum : int {
        IDD = 367,
        IDC_RATE = 1452,
        IDC_RATE_SLIDER = 1449,
        IDC_PROGRESSIVE = 1471,
        IDC_LEVEL_LABEL = 1473,
        IDC_LEVEL = 1472,
    };
    static constexpr int kMinRate = 2;
    static constexpr int kMaxRate = 255;

    CJpegOptionDlg(const QString& path, KitBitmapHandle* bitmap, QWidget* parent = nullptr);

    int GetRate() const { return m_nRate; }

protected:
    void OnInitDialog();
    void OnRateSlider(int position);
    void OnRateEdit(const QString& text);
    // Brings a typed rate into range once the user leaves the edit (or
    // presses OK); clamping on every keystroke would turn the "1" of "15"
    // into "2" before the "5" arrives.
    void OnRateEditDone();
    void OnProgressive(bool checked);
    void OnOK() override;

private:
    void ShowRate();

    int m_nRate = kMinRate;
    QString m_strRate;
    BOOL m_bProgressive = TRUE;

    QLineEdit* m_rate;
    QSlider* m_slider;
    QCheckBox* m_progressive;
    QLabel* m_levelLabel;
    QComboBox* m_level;
};
