// The document windows inside a main window that a real window manager
// manages (X11 with openbox, through tests/support/with-openbox.sh); the
// suite is skipped on any other platform.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/PhotoShellDocument.h"
#include "platform/CommandIds.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "view/PhotoWindows.h"
#include "ViewTestSupport.h"

namespace {

// Both saved documents and the fit checks use this size, so they have to change together.
constexpr int kWidth = 750;
constexpr int kHeight = 500;

// Each test starts with two equally sized documents, written to a temporary folder and opened
// through the application's own start-up arguments. Tests then run commands through the router and
// inspect the resulting child frames.
class WindowManager : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp at once and leaves main null, but TearDown still runs; that
        // is why it tests main before ExitInstance.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs X11 with a window manager: run by the window_manager test";
        QStringList arguments{QStringLiteral("--open")};
        for (const char* name : {"first.kpt", "second.kpt"}) {
            CPhotoDoc doc;
            doctest::MakeNewDocument(doc, kWidth, kHeight);
            // Red differs from the margin grey, so image pixels left behind in the margin by an
            // earlier paint show up in the margin check.
            doctest::AddPlainLayer(doc, "red", CRect(0, 0, kWidth, kHeight), RGB(255, 0, 0));
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(doctest::SaveToBytes(doc));
            arguments << file.fileName();
        }
        // The factory and the windows are installed first because InitInstance is already given
        // the files to open.
        app.SetDocumentFactory([] { return std::make_unique<PhotoShellDocument>(); });
        photowindows::Install(app);
        ASSERT_TRUE(app.InitInstance(arguments));
        main = app.GetMainFrame();
        main->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        QTest::qWait(200);
    }
    void TearDown() override
    {
        if (main)
            app.ExitInstance();
    }

    QList<CChildFrame*> Frames() const
    {
        QList<CChildFrame*> frames;
        // A window that is not a CChildFrame would appear as a null entry.
        for (QMdiSubWindow* window : main->GetMDIClient()->subWindowList())
            frames << dynamic_cast<CChildFrame*>(window);
        return frames;
    }
    void Run(UINT id)
    {
        // A refused command is reported but does not stop the test. The wait keeps the event loop
        // running, so that resizes and repaints can happen before the next check.
        EXPECT_TRUE(app.GetRouter().Execute(id)) << id;
        QTest::qWait(100);
    }
    // The whole image with its frame line in the view, no scroll bar.
    static void ExpectWholeImage(CChildFrame* frame, const char* when)
    {
        CPhotoView* view = frame->GetView();
        // The two extra pixels are the frame line on either side: at a scale of one to one the
        // view needs at least 752 x 502.
        CPoint zoomed(kWidth, kHeight);
        view->ScaleToClient(&zoomed);
        EXPECT_GE(view->width(), zoomed.x + 2) << when;
        EXPECT_GE(view->height(), zoomed.y + 2) << when;
        EXPECT_FALSE(frame->GetHorzBar()->isVisible()) << when;
        EXPECT_FALSE(frame->GetVertBar()->isVisible()) << when;
    }

    // Members are destroyed in reverse order, so the sandbox, the message box hook and the folder
    // outlive the application.
    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    QTemporaryDir dir;
    CMerPhotoApp app;
    CMainFrame* main = nullptr;
};

TEST_F(WindowManager, DocumentWindowsOpenCascadeAndFitAroundTheirWholeImage)
{
    const QList<CChildFrame*> frames = Frames();
    // Stops here on a wrong count, because the frames are indexed below.
    ASSERT_EQ(frames.size(), 2);
    for (CChildFrame* frame : frames)
        ExpectWholeImage(frame, "opened");

    // One size serves for both windows, as their documents are equally large.
    const QSize opened = frames[0]->size();
    Run(ID_WINDOW_CASCADE);
    for (CChildFrame* frame : frames) {
        EXPECT_EQ(frame->size(), opened) << "cascade keeps the windows' sizes";
        ExpectWholeImage(frame, "cascaded");
    }
    EXPECT_NE(frames[0]->pos(), frames[1]->pos());

    // Tiled, the windows take the whole area: more margin than before.
    Run(ID_WINDOW_TILE_HORZ);
    CChildFrame* active = dynamic_cast<CChildFrame*>(main->GetActiveDocumentWindow());
    ASSERT_TRUE(active);
    // Shows that tiling really changed the window, so the fit that follows has something to undo.
    EXPECT_NE(active->size(), opened);
    // Updates the view first, since the margin check reads its back buffer directly.
    active->GetView()->UpdateWindow();
    viewtest::ExpectOnlyMarginAround(active->GetView(), CSize(kWidth, kHeight), "tiled");
    Run(ID_VIEW_FIT_WINDOW);
    ExpectWholeImage(active, "fitted after tiling");

    // Maximised and zoomed in, the bars show; fitting hides them again.
    active->showMaximized();
    Run(ID_VIEW_ZOOM_IN);
    EXPECT_TRUE(active->GetVertBar()->isVisible());
    Run(ID_VIEW_FIT_WINDOW);
    // Fitting has to end the maximised state too, as a maximised window cannot shrink around its
    // image.
    EXPECT_FALSE(active->isMaximized());
    ExpectWholeImage(active, "fitted after zooming in");
    active->GetView()->UpdateWindow();
    viewtest::ExpectOnlyMarginAround(active->GetView(), CSize(kWidth, kHeight), "fitted");
}

} // namespace
