/*
 * Drives a whole CMerPhotoApp through its calls and its command router, then checks what it leaves
 * behind: windows, documents built, profile entries, recent files and message boxes. The fixtures
 * give the application a factory for fake documents, and FakeDocument::built records what was
 * asked for. A test prepares the profile and the dialog answers, calls InitInstance, executes a
 * command and compares. The hooks that answer dialogs must exist before the command runs, because
 * a modal dialog is over by the time the command returns.
 */
#include "UrlCatcher.h"
#include "ShellFakes.h"

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/InputTiming.h"
#include "platform/CommandIds.h"
#include "platform/MessageBoxHook.h"
#include "platform/Profile.h"
#include "platform/ProfileSandbox.h"
#include "platform/widgets/ModalDialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimerEvent>
#include <QUrl>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

const QString kPlacementSection = QStringLiteral("Settings");
// The entry holds state,top,left,bottom,right, with the edges counted from the corner of the work
// area. "1,40,30,440,930" is a normal window 30 across and 40 down, 900 wide (930 - 30) and 400
// high (440 - 40). With state 3 the window is maximised and the edges are those of its normal
// rectangle.
const QString kPlacementEntry = QStringLiteral("WindowPlacement");

class MerPhotoAppTest : public testing::Test {
protected:
    // The factory goes in ahead of InitInstance. An application with neither a factory nor a
    // new-image dialog keeps its file commands disabled, as CommandsWithoutTheirPartsStayDisabled
    // shows.
    void SetUp() override { app.SetDocumentFactory(FakeDocuments()); }

    // Members are built in this order and destroyed in reverse, so the profile sandbox and the
    // message box hook are in place before the application is constructed and outlast it.
    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    CMerPhotoApp app;
};

QRect WorkAreaRect(int left, int top, int width, int height)
{
    // Placements are relative to the work area, so its origin is added here. Without it the
    // expected rectangles would be wrong on a desktop whose panel moves that corner away from 0,0.
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    return QRect(workArea.left() + left, workArea.top() + top, width, height);
}

TEST_F(MerPhotoAppTest, StartsWithNoDocumentAndSavesThePlacementOnClose)
{
    // Must be written before InitInstance, which loads the recent files. The entry also shows that
    // the path given on the command line does not join the list.
    WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"), QStringLiteral("/photos/last.kpt"));
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/photos/given.kpt")}));
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("MerPhoto"));
    EXPECT_TRUE(FakeDocument::built.empty()) << "a path on the command line opens nothing";
    EXPECT_EQ(app.GetDocTemplate()->GetDocumentCount(), 0);
    EXPECT_EQ(app.GetRecentFileList().Entries(), QStringList{"/photos/last.kpt"});
    EXPECT_EQ(app.GetDocTemplate()->GetDocString(CDocTemplate::filterExt), QStringLiteral(".kpt"));
    EXPECT_EQ(app.GetDocTemplate()->GetDocString(CDocTemplate::regFileTypeId), QStringLiteral("MerovelPhoto.Document"));

    // No saved placement: maximised over a normal rectangle of 960 x 692.
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->normalGeometry(), WorkAreaRect(220, 220, 960, 692));

    // Closing the frame writes the placement; the entry is already there before ExitInstance runs.
    // Bottom is 220 + 692 = 912 and right is 220 + 960 = 1180.
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(GetProfileString(kPlacementSection, kPlacementEntry), QStringLiteral("3,220,220,912,1180"));
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MerPhotoAppTest, QtsOwnDialogsSpeakJapaneseFromStartUp)
{
    const QString english = QStringLiteral("&Yes");
    // translate() hands back the source text while no translator knows it. This check makes the
    // later differences meaningful: they can only come from InitInstance.
    ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), english);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), english);
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    app.ExitInstance();
}

TEST_F(MerPhotoAppTest, RestoresASavedNormalPlacement)
{
    WriteProfileString(kPlacementSection, kPlacementEntry, QStringLiteral("1,40,30,440,930"));
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), WorkAreaRect(30, 40, 900, 400));
    // Ten to the right and five down shift both edges of each pair: left 30 to 40 and right 930 to
    // 940, top 40 to 45 and bottom 440 to 445.
    frame->move(frame->pos() + QPoint(10, 5));
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(GetProfileString(kPlacementSection, kPlacementEntry), QStringLiteral("1,45,40,445,940"));
}

TEST_F(MerPhotoAppTest, TheDesktopsOpenRequestOpensItsFiles)
{
    // A bare path opens nothing, as the first test shows; it is "--open" in front of it that makes
    // the path a request.
    ASSERT_TRUE(app.InitInstance({QStringLiteral("--open"), QStringLiteral("/photos/a.kpt")}));
    ASSERT_EQ(FakeDocument::built.size(), 1u);
    EXPECT_EQ(FakeDocument::built[0]->path, QStringLiteral("/photos/a.kpt"));
    EXPECT_EQ(app.GetRecentFileList().Entries(), QStringList{"/photos/a.kpt"});
}

TEST_F(MerPhotoAppTest, ADroppedFileOpensADocument)
{
    ASSERT_TRUE(app.InitInstance());
    // One local and one remote URL in a single drop: only the local one becomes a document, and
    // the other is passed over without stopping the drop.
    app.GetMainFrame()->OnDropFiles({QUrl::fromLocalFile(QStringLiteral("/photos/dropped.png")),
                                     QUrl(QStringLiteral("https://example.com/remote.png"))});
    ASSERT_EQ(FakeDocument::built.size(), 1u);
    EXPECT_EQ(FakeDocument::built[0]->path, QStringLiteral("/photos/dropped.png"));
    EXPECT_EQ(app.GetDocTemplate()->GetDocumentCount(), 1);
}

TEST_F(MerPhotoAppTest, IdleWorkStartsAfterTheDelayAndStopsAtTheNextInput)
{
    ASSERT_TRUE(app.InitInstance());
    auto* window = new FakeDocumentWindow;
    app.GetMainFrame()->GetMDIClient()->addSubWindow(window);
    window->show();
    QCoreApplication::processEvents();
    // Showing the window may already have logged calls, so the log is emptied to let the counts
    // below start at zero.
    window->calls.clear();

    // Moving the last input tick into the past replaces real waiting. After 1000 ms nothing
    // happens and after 2600 ms idle work runs, so the delay lies between the two.
    app.m_dwLastInputTick = GetTickCount() - 1000;
    app.OnIdle(0);
    EXPECT_EQ(window->Count("Idle"), 0);
    app.m_dwLastInputTick = GetTickCount() - 2600;
    app.OnIdle(0);
    EXPECT_EQ(window->Count("Idle"), 1);
    // The idle call itself moved the tick forward, so the next idle work has to wait for the whole
    // delay again. The DWORD cast keeps the difference right when the tick counter wraps.
    EXPECT_LT(DWORD(GetTickCount() - app.m_dwLastInputTick), 1000u) << "the quiet time counts again";

    // Zero serves as a marker: it stays if the event is not counted as input and is overwritten if
    // it is.
    app.m_dwLastInputTick = 0;
    QTimerEvent timer(12345);
    QCoreApplication::sendEvent(window, &timer);
    EXPECT_EQ(window->Count("Busy"), 0) << "a timer is no input";
    EXPECT_EQ(app.m_dwLastInputTick, 0u);
    QTest::mouseMove(window, QPoint(5, 5));
    // At least one, not exactly one, because a simulated mouse move may reach the window as more
    // than one event.
    EXPECT_GE(window->Count("Busy"), 1);
    EXPECT_NE(app.m_dwLastInputTick, 0u);
}

TEST_F(MerPhotoAppTest, FileNewBuildsTheAnsweredImageAndRemembersIt)
{
    NewImageSettings proposed;
    app.SetNewImageDialog([&proposed](NewImageSettings& s) {
        // Copied before the answers are filled in, so proposed holds what the application
        // suggested and not what the user chose.
        proposed = s;
        s.width = 300;
        s.height = 200;
        s.resolution = 150;
        s.title = QStringLiteral("Answer");
        return true;
    });
    ASSERT_TRUE(app.InitInstance());
    app.GetRouter().Execute(ID_FILE_NEW);
    EXPECT_EQ(proposed.title, QStringLiteral("Photo1"));
    EXPECT_EQ(proposed.width, 500);
    ASSERT_EQ(FakeDocument::built.size(), 1u);
    const FakeDocument* document = FakeDocument::built[0];
    EXPECT_TRUE(document->fromValues);
    EXPECT_EQ(document->width, 300);
    EXPECT_EQ(document->height, 200);
    EXPECT_EQ(document->resolution, 150);
    EXPECT_EQ(document->title, QStringLiteral("Answer"));
    EXPECT_EQ(GetProfileString(QStringLiteral("New File"), QStringLiteral("LastImageWidth")), QStringLiteral("300"));

    // The answered width of 300 comes back as the next proposal. The title does not: the number
    // goes on to Photo2 although the first image was named "Answer".
    app.GetRouter().Execute(ID_FILE_NEW);
    EXPECT_EQ(proposed.title, QStringLiteral("Photo2"));
    EXPECT_EQ(proposed.width, 300);
}

TEST_F(MerPhotoAppTest, CommandsWithoutTheirPartsStayDisabled)
{
    CMerPhotoApp bare;  // no document class, no new-image dialog
    ASSERT_TRUE(bare.InitInstance());
    for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_MRU_FILE1}) {
        CCmdUI ui(id);
        bare.GetRouter().Update(&ui);
        EXPECT_FALSE(ui.IsEnabled()) << id;
    }
    // The About command needs neither part. It shows that the router does enable commands here and
    // that the three above are disabled for their own reason.
    CCmdUI about(ID_APP_ABOUT);
    bare.GetRouter().Update(&about);
    EXPECT_TRUE(about.IsEnabled());
}

TEST_F(MerPhotoAppTest, DocumentFromABitmapSeesTheRequestAndItIsRestored)
{
    ASSERT_TRUE(app.InitInstance());
    KitBitmapHandle capture;
    ASSERT_EQ(KitAllocateBitmap(&capture, 40, 30, 24), 1);
    EXPECT_TRUE(app.OpenDocumentFromBitmap(QStringLiteral("ﾏｳｽｶｰｿﾙ"), &capture));
    ASSERT_EQ(FakeDocument::built.size(), 1u);
    const FakeDocument* document = FakeDocument::built[0];
    EXPECT_FALSE(document->fromValues);
    // The document gets the caller's own handle by address. The request is visible in the
    // application's members only while the document is being built; afterwards the source is
    // values again, the bitmap pointer is null and the title is empty.
    EXPECT_EQ(document->bitmap, &capture);
    EXPECT_EQ(document->width, 40);
    EXPECT_EQ(document->height, 30);
    EXPECT_EQ(document->resolution, 72);
    EXPECT_EQ(document->title, QStringLiteral("ﾏｳｽｶｰｿﾙ"));
    EXPECT_TRUE(app.m_bNewFromValues);
    EXPECT_EQ(app.m_pNewBitmap, nullptr);
    EXPECT_TRUE(app.m_strNewTitle.isEmpty());
    // The handle still belongs to the test after the call, so it is freed here.
    KitFreeBitmap(&capture);
}

class FileOpenTest : public MerPhotoAppTest {
protected:
    void SetUp() override
    {
        // The base class sets the document factory, so it runs before InitInstance. A failed
        // ASSERT in SetUp keeps the test body from running.
        MerPhotoAppTest::SetUp();
        ASSERT_TRUE(app.InitInstance());
    }

    QString MakeFile(const char* name)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns one. The file stays empty and is closed by the destructor.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    // Picks the file in the open dialog.
    int Open(const QString& path)
    {
        ModalDialogHook pick([&path](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            // Some other dialog is cancelled, so an unexpected one cannot leave the test waiting.
            if (!files)
                return int(IDCANCEL);
            files->selectFile(path);
            return int(IDOK);
        });
        app.GetRouter().Execute(ID_FILE_OPEN);
        return pick.Count();
    }

    QTemporaryDir folder;
    const QString kFilePath = QStringLiteral("File Path");
};

TEST_F(FileOpenTest, AnUnsupportedFileIsRefused)
{
    ASSERT_EQ(Open(MakeFile("notes.xyz")), 1);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("MeroVelがｻﾎﾟｰﾄしないﾌｧｲﾙ形式です。"));
    EXPECT_TRUE(FakeDocument::built.empty());
    // The default of -1 coming back means the entry was never written, which a stored 0 could not
    // be mistaken for.
    EXPECT_EQ(GetProfileInt(kFilePath, QStringLiteral("OpenFileFilter"), -1), -1);
}

TEST_F(FileOpenTest, ANativeFileOpensAndItsFolderIsRemembered)
{
    const QString path = MakeFile("picture.kpt");
    Open(path);
    ASSERT_EQ(FakeDocument::built.size(), 1u);
    EXPECT_EQ(FakeDocument::built[0]->path, path);
    EXPECT_EQ(GetProfileString(kFilePath, QStringLiteral("Open")), QDir(folder.path()).absolutePath());
    EXPECT_EQ(GetProfileInt(kFilePath, QStringLiteral("OpenFileFilter"), -1), 1);
    EXPECT_EQ(GetProfileInt(kFilePath, QStringLiteral("OpenPreview"), -1), 0);
    EXPECT_TRUE(app.m_bNewFromValues) << "a later new document must not look for a bitmap";
    EXPECT_EQ(app.GetRecentFileList().Entries().value(0), path);
}

TEST_F(FileOpenTest, ANativeFileThatFailsWritesNoFolder)
{
    Open(MakeFile("broken.kpt"));
    EXPECT_EQ(FakeDocument::built.size(), 1u);
    // The document was built once but the template does not keep it. The folder and the recent
    // file are recorded only for a file that did open. This file is as empty as picture.kpt, so
    // only its name sets it apart.
    EXPECT_EQ(app.GetDocTemplate()->GetDocumentCount(), 0);
    EXPECT_TRUE(GetProfileString(kFilePath, QStringLiteral("Open")).isEmpty());
    EXPECT_TRUE(app.GetRecentFileList().Entries().isEmpty());
}


TEST_F(MerPhotoAppTest, HelpOpensTheManualBesideTheProgram)
{
    ASSERT_TRUE(app.InitInstance());
    // A folder of its own stands in for the program's, so tests running at once never share the file.
    QTemporaryDir programFolder;
    app.m_strProgramFolder = programFolder.path() + QLatin1Char('/');
    const QString manual = app.m_strProgramFolder + QStringLiteral("MerPhoto.pdf");
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
    app.GetRouter().Execute(ID_HELP_CONTENTS);
    // The handler is set for the whole process and points to the local catcher, so it has to go
    // before desktop is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QFile::remove(manual);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(manual)});
}

TEST_F(MerPhotoAppTest, HelpWithoutItsFileSaysSo)
{
    ASSERT_TRUE(app.InitInstance());
    QTemporaryDir programFolder;
    // The folder exists but is empty, so the missing manual is the only thing that differs from
    // the test above.
    app.m_strProgramFolder = programFolder.path() + QLatin1Char('/');
    app.GetRouter().Execute(ID_HELP_CONTENTS);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Photoﾍﾙﾌﾟﾌｧｲﾙを読み込むことができません。"));
    EXPECT_EQ(boxes.Last().caption, QStringLiteral("Photo"));
    // The type also carries the button bits; the mask leaves just the icon to compare.
    EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONSTOP);
}

} // namespace
