/*
 * Checks the list of folders kept for an external viewer and the File menu commands that start
 * that viewer on one of them. Two tests call ViewerFolders directly, the first on profile data
 * held by a ProfileSandbox; the ViewerTest cases send a command through the router of the
 * fixture's application. A shell script written under the viewer's name stands in for the program
 * and leaves its arguments in a file that the test polls. The cases differ in the registry value
 * MerViewer: set beforehand, missing and then written, or missing and left so.
 */
#include "MainFrameFixture.h"

#include "app/CRegistry.h"
#include "app/ViewerFolders.h"
#include "platform/Commands.h"
#include "platform/Profile.h"
#include "platform/widgets/ModalDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

using namespace shelltest;

namespace {

// Belongs to the first place in the menu, not to a fixed folder: it starts the viewer on "/" while
// that is the only entry, and on an added folder once that has moved to the front.
constexpr UINT kFirstFolderItem = 49152;
const QString kViewerKey = QStringLiteral("SOFTWARE\\Quelbrandt\\MEROVEL30\\System");

TEST(ViewerFolders, KeepsTheFiveNewestFirstWithoutRegardToCase)
{
    ProfileSandbox sandbox;
    EXPECT_EQ(ViewerFolders::Load(), QStringList{"/"}) << "an empty list starts with the root";
    // With the root already in the list these make seven folders, so the limit of five drops the
    // two oldest, "/" and "/a/".
    for (const char* folder : {"/a/", "/b/", "/c/", "/d/", "/e/", "/f/"})
        ViewerFolders::Add(QString::fromLatin1(folder));
    EXPECT_EQ(ViewerFolders::Load(), (QStringList{"/f/", "/e/", "/d/", "/c/", "/b/"}));
    // "/D/" equals "/d/" here: the old entry goes, the new spelling takes the front, and "/b/"
    // stays because the count is still five.
    EXPECT_EQ(ViewerFolders::Add(QStringLiteral("/D/")), (QStringList{"/D/", "/f/", "/e/", "/c/", "/b/"}));

    WriteProfileInt(QStringLiteral("Viewer Section"), QStringLiteral("Count"), 9);
    EXPECT_EQ(ViewerFolders::Load().size(), ViewerFolders::kMaxFolders) << "a damaged count is held to five";
}

TEST(ViewerFolders, TheLaunchArgumentLosesTheTrailingSeparatorButARootStays)
{
    EXPECT_EQ(ViewerFolders::LaunchArgument(QStringLiteral("/photos/")), QStringLiteral("/photos"));
    EXPECT_EQ(ViewerFolders::LaunchArgument(QStringLiteral("/")), QStringLiteral("/"));
    // FolderOf keeps the trailing separator, the form the list uses; LaunchArgument is what cuts
    // it off. Cutting the root the same way would leave an empty argument.
    EXPECT_EQ(ViewerFolders::FolderOf(QStringLiteral("/x.png")), QStringLiteral("/"));
    EXPECT_EQ(ViewerFolders::FolderOf(QStringLiteral("/p/x.png")), QStringLiteral("/p/"));
}

class ViewerTest : public MainFrameFixture {
protected:
    // A stand-in viewer that writes how many arguments it got and the first.
    QString WriteViewer(const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // Only %1 is a place marker for arg(), so the %s pair reaches printf untouched. The output
        // path sits in single quotes for the shell.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > '%1'\n").arg(Output()).toUtf8());
        script.close();
        // Without the execute permission the script could not be started as a program.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    QString Output() const { return dir.filePath(QStringLiteral("started.txt")); }
    QStringList WaitForStart()
    {
        // The viewer is a process of its own, so its output is polled for up to ten seconds. The
        // shell creates the file before printf fills it, hence the check of the size as well as of
        // existence.
        QFile out(Output());
        EXPECT_TRUE(QTest::qWaitFor([&out] { return out.exists() && out.size() > 0; }, 10000));
        out.open(QIODevice::ReadOnly);
        return QString::fromUtf8(out.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QMenu* ViewerMenu() const
    {
        // Searches the first menu of the bar only and returns null when no submenu has that text,
        // so a caller has to check before using it.
        for (QAction* action : frame->menuBar()->actions().first()->menu()->actions()) {
            if (action->menu() && action->text() == QStringLiteral("Merovel Viewer"))
                return action->menu();
        }
        return nullptr;
    }

    QTemporaryDir dir;
};

TEST_F(ViewerTest, TheFileMenuListsTheFoldersAndStartsTheViewerOnOne)
{
    QMenu* menu = ViewerMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(GetCommandId(menu->actions()[0]), kFirstFolderItem);
    // Quotes and a space in the name would split or change the argument if the launch went through
    // an unquoted command line.
    const QString folder = dir.filePath(QStringLiteral("with \"quote\" and space")) + u'/';
    frame->AddViewerFolder(folder);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), folder);

    WriteViewer("MeViewer.exe");
    CRegistry().SetString(kViewerKey, QStringLiteral("MerViewer"), dir.path());  // no trailing separator
    ASSERT_TRUE(app.GetRouter().Execute(kFirstFolderItem));
    EXPECT_EQ(WaitForStart(), (QStringList{"1", folder.chopped(1)})) << "one argument, the folder as it is";
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(ViewerTest, AViewerNotFoundIsLookedForAndRemembered)
{
    // The capitals matter: the choice has to be accepted although the message names the file
    // MeViewer.exe.
    const QString viewer = WriteViewer("MEVIEWER.EXE");
    // The answer and the dialog hook are set up before Execute, because the question and the file
    // dialog come up while the command runs.
    boxes.Answer(IDYES);
    ModalDialogHook search([&viewer](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("メロヴェール　ヴューア　探し。"));
        files->selectFile(viewer);
        return int(IDOK);
    });
    ASSERT_TRUE(app.GetRouter().Execute(kFirstFolderItem));
    EXPECT_EQ(boxes.Last().text, QStringLiteral("MeViewer.exeファイルを見つけることができません。手動で見つけますか？"));
    EXPECT_EQ(WaitForStart(), (QStringList{"1", "/"})) << "the root goes as it is";
    CRegistryValue stored;
    QString text;
    ASSERT_TRUE(CRegistry().QueryValue(kViewerKey, QStringLiteral("MerViewer"), stored));
    ASSERT_TRUE(stored.GetString(text));
    // What is remembered is the folder with its separator, not the path of the chosen file.
    EXPECT_EQ(text, dir.path() + u'/');
}

TEST_F(ViewerTest, AnotherProgramIsRefused)
{
    const QString other = WriteViewer("other.exe");
    boxes.Answer(IDYES);
    ModalDialogHook search([&other](QDialog* dialog) {
        qobject_cast<QFileDialog*>(dialog)->selectFile(other);
        return int(IDOK);
    });
    app.GetRouter().Execute(kFirstFolderItem);
    // The last box is the refusal, which has followed the question answered with Yes.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("MeViewer.exeではありません。"));
    CRegistryValue stored;
    EXPECT_FALSE(CRegistry().QueryValue(kViewerKey, QStringLiteral("MerViewer"), stored));
    EXPECT_FALSE(QFile::exists(Output()));
}

} // namespace
