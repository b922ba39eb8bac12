/*
 * Each test runs the whole program in-process: it hands the application a document factory,
 * installs the photo windows, calls InitInstance, and then acts through real events, commands or
 * the file given with --open. Results are read back from the document template's count, the list
 * of child windows, the view's back buffer and the status bar. The factory and the window
 * installation have to come before InitInstance, because a file named on its arguments is opened
 * during that call. The profile sandbox and the message-box hook are declared ahead of the
 * application, so they are destroyed after it. Each test closes its windows before ExitInstance.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QDragEnterEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "app/CCustomStatusBar.h"
#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CNewImageDlg.h"
#include "app/CPrintOptionDlg.h"
#include "app/CMerPhotoApp.h"
#include "app/PhotoShellDocument.h"
#include "kit/KitBitmapOps.h"
#include "model/undo/CUndoManager.h"
#include "platform/CommandIds.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "platform/widgets/ModalDialog.h"
#include "view/PhotoWindows.h"
#include "ViewTestSupport.h"

namespace {

TEST(PhotoWindows, AFileDroppedOnACanvasOpensInAWindowOfItsOwn)
{
    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    QTemporaryDir dir;
    QStringList paths;
    for (const char* name : {"first.kpt", "second.kpt"}) {
        CPhotoDoc doc;
        doctest::MakeNewDocument(doc, 30, 20);
        // The file object ends with each pass of the loop, which flushes and closes it, so both
        // files are complete on disk before the program starts.
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(doctest::SaveToBytes(doc));
        paths.append(file.fileName());
    }
    CMerPhotoApp app;
    app.SetDocumentFactory([] { return std::make_unique<PhotoShellDocument>(); });
    photowindows::Install(app);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("--open"), paths[0]}));
    // On an empty list value(0) gives nullptr, and the cast passes that on, so a window that
    // failed to open ends at the assertion below instead of in a crash.
    auto* frame = dynamic_cast<CChildFrame*>(app.GetMainFrame()->GetMDIClient()->subWindowList().value(0));
    ASSERT_TRUE(frame && frame->GetView());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(paths[1])});
    // The enter event comes before the drop, as in a real drag. Both events hold a plain pointer
    // to the mime data, which therefore has to outlive them.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame->GetView(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame->GetView(), &drop);
    // Lets anything the drop has queued run before the counts are taken.
    QApplication::processEvents();
    // One document came from the command line and one from the drop, so a drop that replaced the
    // first document would leave 1 here.
    EXPECT_EQ(app.GetDocTemplate()->GetDocumentCount(), 2);
    EXPECT_EQ(app.GetMainFrame()->GetMDIClient()->subWindowList().size(), 2);
    app.GetMainFrame()->GetMDIClient()->closeAllSubWindows();
    app.ExitInstance();
}

TEST(PhotoWindows, OpeningAFileShowsItInAChildWindowAndClosingForgetsIt)
{
    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.kpt");
    {
        // The inner block closes the file and drops this document before the program opens the
        // path.
        CPhotoDoc doc;
        doctest::MakeNewDocument(doc, 320, 200);
        doctest::AddPlainLayer(doc, "red", CRect(0, 0, 100, 100), RGB(255, 0, 0));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(doctest::SaveToBytes(doc));
    }
    CMerPhotoApp app;
    app.SetDocumentFactory([] { return std::make_unique<PhotoShellDocument>(); });
    photowindows::Install(app);
    ASSERT_TRUE(app.InitInstance({QStringLiteral("--open"), path}));
    ASSERT_EQ(app.GetDocTemplate()->GetDocumentCount(), 1);
    const QList<QMdiSubWindow*> windows = app.GetMainFrame()->GetMDIClient()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    auto* frame = dynamic_cast<CChildFrame*>(windows[0]);
    ASSERT_TRUE(frame && frame->GetView());
    CPhotoView* view = frame->GetView();
    EXPECT_EQ(view->GetDocument()->GetWidth(), 320);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("picture.kpt"));
    EXPECT_EQ(app.GetMainFrame()->GetActiveDocumentWindow(), frame);

    // The pointer over the red corner reaches the main window's status bar.
    view->UpdateWindow();
    // Image pixel (10, 10) lies inside the red square, which covers 0 to 99 both ways. The two
    // calls below turn it into a position in the window, with the scroll offset taken off last.
    CPoint p(10, 10);
    view->ImageToClient(&p);
    view->SubtractScrollOffset(&p);
    // The mask drops the alpha byte. QImage keeps red in the high colour byte, so red is 0xFF0000
    // here, whereas the RGB macro that made the layer puts red in the low byte.
    EXPECT_EQ(view->BackBuffer().pixel(p.x, p.y) & 0xFFFFFF, 0xFF0000u);
    // The zoom tool reads out whatever the current layer is.
    app.GetMainFrame()->SetCurrentTool(VIEW_TOOL_ZOOM);
    // The handler is called directly with no button or key flags, and p is already in the window's
    // coordinates.
    view->OnMouseMove(0, p);
    CCustomStatusBar* status = app.GetMainFrame()->GetStatusBar();
    // Each number is padded to three characters, so the spaces are part of the expected text.
    EXPECT_EQ(status->GetPaneText(4), QStringLiteral("255,   0,   0"));

    // The direct print goes to the application's printer with the main
    // window's settings, reached through the window's command targets.
    auto printer = std::make_unique<QPrinter>();
    // Writing to a PDF file lets the test print without a printer device. The format and file name
    // must be set before the move below, which leaves this pointer empty.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(dir.filePath("print.pdf"));
    app.SelectPrinter(std::move(printer));
    const CommandRouter::Chain targets = frame->CommandTargets();
    ASSERT_FALSE(targets.empty());
    EXPECT_TRUE(targets[0]->OnCommand(ID_FILE_PRINT_DIRECT));
    // A file that does not exist has size 0, so this check also fails when nothing was printed.
    EXPECT_GT(QFileInfo(dir.filePath("print.pdf")).size(), 500);
    EXPECT_TRUE(targets[0]->OnCommand(ID_VIEW_ZOOM_IN));
    EXPECT_EQ(view->GetZoom(), 2.0);

    // Nothing below uses the frame or the view again. The status bar belongs to the main window
    // and can still be read.
    frame->close();
    QApplication::processEvents();
    EXPECT_EQ(app.GetDocTemplate()->GetDocumentCount(), 0);
    // With the window gone, the pane must not keep the last colour it showed.
    EXPECT_EQ(status->GetPaneText(4), QStringLiteral("---, ---,  ---"));
    app.ExitInstance();
}

TEST(PhotoWindows, FileNewOpensABlankImageInItsOwnWindow)
{
    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    CMerPhotoApp app;
    app.SetDocumentFactory([] { return std::make_unique<PhotoShellDocument>(); });
    // The main frame is looked up when the dialog is asked for, not at this point, which is still
    // ahead of InitInstance.
    app.SetNewImageDialog([&app](NewImageSettings& s) { return CNewImageDlg::Ask(s, app.GetMainFrame()); });
    photowindows::Install(app);
    ASSERT_TRUE(app.InitInstance());
    // No document is open yet, and the command still has to be available.
    CCmdUI update(ID_FILE_NEW);
    app.GetRouter().Update(&update);
    EXPECT_TRUE(update.IsEnabled());

    // Only the new-image dialog is accepted. Another dialog would be cancelled and would also
    // raise the count checked below.
    ModalDialogHook user([](QDialog* shown) { return dynamic_cast<CNewImageDlg*>(shown) ? IDOK : IDCANCEL; });
    EXPECT_TRUE(app.GetRouter().Execute(ID_FILE_NEW));
    EXPECT_EQ(user.Count(), 1);
    const QList<QMdiSubWindow*> windows = app.GetMainFrame()->GetMDIClient()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    auto* frame = dynamic_cast<CChildFrame*>(windows[0]);
    ASSERT_TRUE(frame && frame->GetView());
    CPhotoView* view = frame->GetView();
    // The dialog was accepted without touching its fields, so 500 is the width it offers under the
    // sandboxed profile.
    EXPECT_EQ(view->GetDocument()->GetWidth(), 500);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Photo1"));
    view->UpdateWindow();
    CPoint p(250, 250);
    view->ImageToClient(&p);
    view->SubtractScrollOffset(&p);
    EXPECT_EQ(view->BackBuffer().pixel(p.x, p.y) & 0xFFFFFF, 0xFFFFFFu) << "a white background layer";

    // Edit > Undo and Redo step the window's history once it has a step.
    CCmdUI undo(ID_EDIT_UNDO);
    app.GetRouter().Update(&undo);
    EXPECT_FALSE(undo.IsEnabled());
    CPhotoDoc* doc = view->GetDocument();
    CLayer* layer = DocumentEdit(*doc).Layer(doc->GetUserLayerAt(0));
    // Filling the bitmap changes pixels but adds no history. The step comes from the RecordAction
    // call that follows.
    KitFillBitmap(layer->Image(), RGB(255, 0, 0));
    ASSERT_TRUE(view->GetUndoManager()->RecordAction(85));
    // The step's saving has to finish before the undo state is asked for.
    view->GetUndoManager()->WaitForSave();
    app.GetRouter().Update(&undo);
    EXPECT_TRUE(undo.IsEnabled());
    EXPECT_TRUE(app.GetRouter().Execute(ID_EDIT_UNDO));
    // Blue is the byte that tells the two states apart: white is 255 in all three channels, while
    // red has 255 in red and 0 in blue.
    EXPECT_EQ(layer->GetImage()->Row(10)[0], 255) << "white again (blue byte)";
    CCmdUI redo(ID_EDIT_REDO);
    app.GetRouter().Update(&redo);
    EXPECT_TRUE(redo.IsEnabled());
    EXPECT_TRUE(app.GetRouter().Execute(ID_EDIT_REDO));
    EXPECT_EQ(doc->GetUserLayerAt(0)->GetImage()->Row(10)[0], 0) << "red again";

    // File > 印刷設定 opens the print options on the document's image.
    int printOptions = 0;
    // This hook is installed while the earlier one is still alive, and it is the one that must
    // receive the dialog. The comparison adds 1 for a print options dialog and 0 for another kind.
    ModalDialogHook options([&printOptions](QDialog* shown) {
        printOptions += dynamic_cast<CPrintOptionDlg*>(shown) != nullptr;
        return IDCANCEL;
    });
    EXPECT_TRUE(app.GetRouter().Execute(ID_FILE_PRINT_OPTIONS));
    EXPECT_EQ(printOptions, 1);
    frame->close();
    QApplication::processEvents();
    app.ExitInstance();
}

} // namespace
