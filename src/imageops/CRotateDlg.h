#pragma once

// The free angle of a canvas or layer turn: whole degrees 0 to 360 and a
// direction. It opens with 90 degrees clockwise every time.

#include <QDialog>

class QButtonGroup;
class QLineEdit;

class CRotateDlg : public QDialog {
public:
    enum : int {
        IDD = 343,
        IDC_ANGLE = 1351,
        IDC_CLOCKWISE = 1352,
        IDC_COUNTER_CLOCKWISE = 1353,
    };
    static constexpr int kMaxAngle = 360;

    explicit CRotateDlg(QWidget* parent = nullptr);

    // The turn in hundredths of a degree, clockwise positive.
    int Hundredths() const { return (m_nDirection == 0 ? 100 : -100) * m_nAngle; }

    int m_nAngle = 90;
    int m_nDirection = 0;  // 0 clockwise, 1 counter-clockwise

protected:
    void accept() override;

private:
    QLineEdit* m_angle;
    QButtonGroup* m_direction;
};
