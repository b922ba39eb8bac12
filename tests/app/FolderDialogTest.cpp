/*
 * Runs the folder dialog without a user: a ModalDialogHook takes the place of the modal loop,
 * works on the QFileDialog and supplies the code DoModal returns. The caller's QString goes in by
 * pointer, so it carries the start folder in and the chosen one out, and is checked after the run.
 */
#include "app/CFolderDialog.h"

#include "platform/WinTypes.h"
#include "platform/widgets/ModalDialog.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FolderDialog, ReturnsTheChosenFolderWithoutATrailingSeparator)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Plugins")));
    const QString plugins = QDir(root.path()).absoluteFilePath(QStringLiteral("Plugins"));
    QString folder = root.path();
    QString title;
    QString okText;
    ModalDialogHook user([&](QDialog* dialog) {
        auto* files = static_cast<QFileDialog*>(dialog);
        title = files->windowTitle();
        okText = files->labelText(QFileDialog::Accept);
        // The slash goes in here and must be gone from folder at the end.
        files->setDirectory(plugins + QStringLiteral("/"));
        return int(IDOK);
    });
    CFolderDialog dialog(&folder);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(title, QStringLiteral("ﾌﾟﾗｸﾞｲﾝの場所"));
    EXPECT_EQ(okText, QStringLiteral("選択"));
    EXPECT_EQ(folder, plugins);
}

TEST(FolderDialog, CancelKeepsTheCallersFolder)
{
    QString folder = QStringLiteral("/kept");
    ModalDialogHook user([](QDialog*) { return int(IDCANCEL); });
    CFolderDialog dialog(&folder);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(folder, QStringLiteral("/kept"));
}

TEST(FolderDialog, TheRootKeepsItsSeparator)
{
    QString folder;
    ModalDialogHook user([](QDialog* dialog) {
        // Stripping the slash here would leave an empty string, which no longer names the root.
        static_cast<QFileDialog*>(dialog)->setDirectory(QStringLiteral("/"));
        return int(IDOK);
    });
    CFolderDialog dialog(&folder);
    dialog.DoModal();
    EXPECT_EQ(folder, QStringLiteral("/"));
}

} // namespace
