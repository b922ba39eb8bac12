/*
 * Validates typed whole numbers for dialogs and wires their closing buttons to accept and reject.
 */
#include "imageops/DialogFields.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>

#include "platform/MessageBox.h"

namespace imageops {

std::optional<int> ReadRangedInt(QLineEdit* edit, int min, int max, bool complain)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    // Empty or non-numeric text leaves ok false and so takes the same path as a number out of
    // range; min and max themselves are accepted.
    if (ok && value >= min && value <= max)
        return value;
    if (complain) {
        AfxMessageBox(QStringLiteral("%1 と %2 の間の値で指定して下さい。").arg(min).arg(max), MB_OK);
        edit->setFocus();
        edit->selectAll();
    }
    return std::nullopt;
}

void AddOkCancel(QDialog* dialog, QBoxLayout* layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace imageops
