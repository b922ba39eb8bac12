/*
 * Lets the user pick a folder in Qt's own file dialog and writes the result through the pointer
 * given at construction. That string must outlive the dialog; a null pointer just drops the
 * result.
 */
#include "app/CFolderDialog.h"

#include "platform/widgets/ModalDialog.h"

#include <QDir>

CFolderDialog::CFolderDialog(QString* folder, QWidget* parent) : QFileDialog(parent), m_folder(folder)
{
    setWindowTitle(QStringLiteral("ﾌﾟﾗｸﾞｲﾝの場所"));
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, true);
    // The labels can only be set on Qt's own dialog.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setLabelText(QFileDialog::Accept, QStringLiteral("選択"));
    if (folder && !folder->isEmpty())
        setDirectory(*folder);
}

int CFolderDialog::DoModal()
{
    return ::DoModal(this);
}

void CFolderDialog::accept()
{
    const QStringList chosen = selectedFiles();
    // With nothing selected, the folder being shown counts as the choice.
    const QString folder = chosen.isEmpty() ? directory().absolutePath() : chosen.first();
    if (m_folder)
        *m_folder = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    QFileDialog::accept();
}
