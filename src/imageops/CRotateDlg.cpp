/*
 * Asks for a whole-degree angle and a direction. The constructor builds the fields from the member
 * defaults, accept writes them back once the angle reads as valid, and the caller then takes the
 * signed turn from Hundredths.
 */
#include "imageops/CRotateDlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "imageops/DialogFields.h"
#include "model/dialogs/DialogItems.h"

CRotateDlg::CRotateDlg(QWidget* parent)
    : QDialog(parent), m_angle(new QLineEdit(QString::number(m_nAngle))), m_direction(new QButtonGroup(this))
{
    setWindowTitle(QString::fromUtf8("回転"));
    SetDlgCtrlID(m_angle, IDC_ANGLE);
    auto* layout = new QVBoxLayout(this);
    auto* angle = new QFormLayout;
    angle->addRow(QString::fromUtf8("角度(&A):"), m_angle);
    layout->addLayout(angle);
    layout->addWidget(CreateRadioGroup(QString::fromUtf8("方向"),
                                       {{IDC_CLOCKWISE, "時計回り(&W)"}, {IDC_COUNTER_CLOCKWISE, "反時計周り(&C)"}},
                                       m_direction));
    m_direction->button(0)->setChecked(true);
    imageops::AddOkCancel(this, layout);
}

void CRotateDlg::accept()
{
    // Without a value the dialog stays open and both members keep what they had.
    const std::optional<int> angle = imageops::ReadRangedInt(m_angle, 0, kMaxAngle, true);
    if (!angle)
        return;
    m_nAngle = *angle;
    // Only id 1 means counter-clockwise, so 90 then yields -9000 hundredths; the -1 of a group
    // with nothing checked falls back to clockwise.
    m_nDirection = m_direction->checkedId() == 1 ? 1 : 0;
    QDialog::accept();
}
