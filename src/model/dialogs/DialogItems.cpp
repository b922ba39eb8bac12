/*
 * Creates dialog controls whose ids live in their object names: SetDlgCtrlID stores the string
 * DlgCtrlName builds, such as "IDC_1519", and GetDlgItem searches for the same string.
 */
#include "model/dialogs/DialogItems.h"

#include "platform/MessageBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

void SetDlgCtrlID(QWidget* control, int id)
{
    control->setObjectName(DlgCtrlName(id));
}

QString DlgCtrlName(int id)
{
    return QStringLiteral("IDC_%1").arg(id);
}

QGroupBox* CreateRadioGroup(const QString& title, std::initializer_list<DlgItemText> radios, QButtonGroup* group)
{
    // The box has no parent yet; the layout it is added to takes it over. The radio buttons belong
    // to the box, not to the button group.
    auto* box = new QGroupBox(title);
    auto* column = new QVBoxLayout(box);
    int index = 0;
    for (const DlgItemText& item : radios) {
        auto* radio = new QRadioButton(QString::fromUtf8(item.text));
        SetDlgCtrlID(radio, item.id);
        // The group id is the position, not the control id, so checkedId() gives 0 for the first
        // radio button whatever its item.id.
        group->addButton(radio, index++);
        column->addWidget(radio);
    }
    return box;
}

QComboBox* CreateComboBox(int id, std::initializer_list<const char*> items)
{
    auto* combo = new QComboBox;
    SetDlgCtrlID(combo, id);
    for (const char* item : items)
        combo->addItem(QString::fromUtf8(item));
    return combo;
}

QDialogButtonBox* CreateOkCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    SetDlgCtrlID(ok, IDOK);
    SetDlgCtrlID(cancel, IDCANCEL);
    // A pointer to QDialog::accept still dispatches virtually, so an override such as
    // CLoadSelectionDlg::accept runs.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
