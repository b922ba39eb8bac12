#pragma once

// The capture options' hot key: Ctrl, Shift and Alt with one of 0-9, A-Z or
// F1-F12; the cancel key is shown, not chosen.

#include <QWidget>

class QCheckBox;
class QComboBox;

class CScreenCaptureOptionGeneralPage : public QWidget {
public:
    enum : int { IDD = 274, IDC_KEY = 1021, IDC_CANCEL_KEY = 1046, IDC_CTRL = 1219, IDC_SHIFT = 1221, IDC_ALT = 1223 };
    enum : int { MOD_ALT = 1, MOD_CTRL = 2, MOD_SHIFT = 4 };

    explicit CScreenCaptureOptionGeneralPage(QWidget* parent = nullptr);

    // Virtual-key codes and the key list's 48 items; another code is item 0.
    static int KeyToComboIndex(int key);
    static int ComboIndexToKey(int index);

    void OnInitDialog();
    void OnOK();

    int m_nModifiers = MOD_ALT;
    int m_nHotKey = 121;

private:
    QComboBox* m_key;
    QCheckBox* m_ctrl;
    QCheckBox* m_shift;
    QCheckBox* m_alt;
};
