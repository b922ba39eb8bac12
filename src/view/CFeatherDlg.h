#pragma once

// The radius in pixels by which the selection's edge is softened, typed
// (0.2 to 250, fractions allowed) or stepped by whole pixels with the arrows.

#include <QDialog>

class QLineEdit;

class CFeatherDlg : public QDialog {
public:
    enum : int { IDD = 379, IDC_RADIUS = 1451, IDC_SPIN = 1518 };
    static constexpr double kMinRadius = 0.2;
    static constexpr double kMaxRadius = 250.0;

    CFeatherDlg(double radius, QWidget* parent);

    // Read after IDOK.
    double m_dRadius;

protected:
    // Stays open with the range message while the text is outside the range.
    void accept() override;

private:
    void Step(int direction);

    QLineEdit* m_edit;
};
