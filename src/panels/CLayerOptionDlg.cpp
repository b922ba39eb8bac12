/*
 * Builds a small form around one line edit; its buttons only end the dialog, so a typed name takes
 * effect only when the caller reads it back after acceptance.
 */
#include "panels/CLayerOptionDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CLayerOptionDlg::CLayerOptionDlg(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("ﾚｲﾔｰ ｵﾌﾟｼｮﾝ"));
    m_edit->setObjectName(QString::number(kNameEditId));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("名前"), this));
    row->addWidget(m_edit, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

void CLayerOptionDlg::SetName(const QString& name)
{
    m_edit->setText(name);
    // Selected whole, so that typing replaces the old name.
    m_edit->selectAll();
}

// Returns the text as typed, blanks included; an empty name is left to the caller.
QString CLayerOptionDlg::GetName() const
{
    return m_edit->text();
}
