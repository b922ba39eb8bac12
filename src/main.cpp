#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/CNewImageDlg.h"
#include "app/PhotoShellDocument.h"
#include "panels/CProgressBar.h"
#include "platform/widgets/QtMessageBox.h"
#include "tools/CanvasTools.h"
#include "tools/PaintingTools.h"
#include "view/PhotoWindows.h"

#include <QApplication>

// The framework's main function: the application object's start-up, the
// message loop, and its exit processing.
int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    InstallQtMessageBox();
    // Outlives the application object, which destroys the documents.
    CProgressBar progress;
    CMerPhotoApp app;
    app.SetDocumentFactory(
        [&progress] { return std::make_unique<PhotoShellDocument>(DocumentPanels{nullptr, &progress, nullptr}); });
    app.SetNewImageDialog([&app](NewImageSettings& settings) { return CNewImageDlg::Ask(settings, app.GetMainFrame()); });
    photowindows::Install(app);
    if (!app.InitInstance(QCoreApplication::arguments().mid(1)))
        return app.ExitInstance();
    if (CMainFrame* frame = app.GetMainFrame()) {
        InstallPaintingTools(*frame);
        InstallCanvasTools(*frame);
    }
    const int result = qtApp.exec();
    const int exitResult = app.ExitInstance();
    return result != 0 ? result : exitResult;
}
