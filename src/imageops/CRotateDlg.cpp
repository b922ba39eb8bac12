#include "imageops/CRotateDlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/dialogs/DialogItems.h"
#include "platform/MessageBox.h"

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
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CRotateDlg::accept()
{
    bool ok = false;
    const int angle = m_angle->text().trimmed().toInt(&ok);
    if (!ok || angle < 0 || angle > kMaxAngle) {
        AfxMessageBox(QStringLiteral("%1 と %2 の間の値で指定して下さい。").arg(0).arg(kMaxAngle), MB_OK);
        m_angle->setFocus();
        m_angle->selectAll();
        return;
    }
    m_nAngle = angle;
    m_nDirection = m_direction->checkedId() == 1 ? 1 : 0;
    QDialog::accept();
}
