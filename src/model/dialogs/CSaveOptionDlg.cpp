/*
 * Runs the common course of an export dialog: SetContents puts the given controls above the
 * buttons, OK reaches the virtual OnOK through accept, and WriteAndEnd calls the writer and closes
 * the dialog with the result.
 */
#include "model/dialogs/CSaveOptionDlg.h"

#include "model/dialogs/DialogItems.h"
#include "platform/MessageBox.h"
#include "platform/widgets/ModalDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CSaveOptionDlg::CSaveOptionDlg(const QString& path, KitBitmapHandle* bitmap, int templateId, const char* caption,
                               QWidget* parent)
    : QDialog(parent), m_strPath(path), m_pBitmap(bitmap), m_writer(KitSaveFile)
{
    setObjectName(QStringLiteral("IDD_%1").arg(templateId));
    setWindowTitle(QString::fromUtf8(caption));
}

int CSaveOptionDlg::DoModal()
{
    return ::DoModal(this);
}

void CSaveOptionDlg::SetContents(QLayout* contents)
{
    // Installs the dialog's layout, so it takes one call per dialog: Qt refuses a second layout on
    // a widget that has one.
    auto* column = new QVBoxLayout(this);
    column->addLayout(contents);
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QString::fromUtf8("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    SetDlgCtrlID(ok, IDOK);
    SetDlgCtrlID(cancel, IDCANCEL);
    // accept is overridden to run OnOK, so OK by itself doesn't close the dialog; the done() in
    // WriteAndEnd does.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSaveOptionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSaveOptionDlg::reject);
    column->addWidget(buttons);
}

void CSaveOptionDlg::WriteAndEnd(int convert, int format, int bits, int quality, const KitSaveOptions* options)
{
    WriteAndEnd(convert, m_pBitmap, format, bits, quality, options);
}

void CSaveOptionDlg::WriteAndEnd(int convert, const KitBitmapHandle* bitmap, int format, int bits, int quality,
                                 const KitSaveOptions* options)
{
    // Only a convert of 1 reaches the writer; a conversion result of -3, say, skips it and becomes
    // the dialog's result.
    const int result = convert == 1 ? m_writer(m_strPath, bitmap, format, bits, quality, options) : convert;
    // done(0) would read as a cancel; every toolkit failure is negative.
    done(result == QDialog::Rejected ? KIT_ERROR_INVALID : result);
}
