#pragma once

// The preferences' undo page: how many steps the undo history keeps, 0 to
// 1000 (0 switches it off). A count outside that range is refused with a
// notice as it is typed, and the last accepted count comes back.

#include <QWidget>

class QLineEdit;

class CPreferencePageUndo : public QWidget {
public:
    enum : int { IDD = 364, IDC_COUNT = 1385, IDC_SPIN = 1391 };
    static constexpr int kMaxCount = 1000;

    explicit CPreferencePageUndo(QWidget* parent = nullptr);

    // The command sets m_nValue, then this.
    void SetInitialValue();
    void OnInitDialog();
    void OnChangeCount();
    // The spin's arrows: one step up or down inside the range.
    void OnSpin(int step);

    int m_nValue = 0;

private:
    int m_nLastAccepted = 0;
    QLineEdit* m_count;
};
