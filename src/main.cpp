#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/CNewImageDlg.h"
#include "app/PhotoShellDocument.h"
#include "imageops/ImageCommands.h"
#include "panels/CProgressBar.h"
#include "panels/LayerListRelay.h"
#include "panels/MainPanels.h"
#include "panels/ToolColors.h"
#include "platform/widgets/QtMessageBox.h"
#include "tools/CanvasTools.h"
#include "tools/PaintingTools.h"
#include "view/PhotoWindows.h"

#include <QApplication>

// The framework's main function: the application object's start-up, the
// message loop, and its exit processing.
int main(int argc, char** argv)
{
    // The floating bars place themselves; a Wayland session does not let a
    // program place its windows, so the program runs through its X server.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication qtApp(argc, argv);
    InstallQtMessageBox();
    // Outlives the application object, which destroys the documents.
    CProgressBar progress;
    // The painting colours, kept by the tool palette, read by the documents.
    ToolColors colors;
    // The documents tell the layers page of their layer changes through it.
    LayerListRelay layerList;
    CMerPhotoApp app;
    app.SetDocumentFactory([&progress, &colors, &layerList] {
        return std::make_unique<PhotoShellDocument>(DocumentPanels{&colors, &progress, &layerList});
    });
    app.SetNewImageDialog([&app](NewImageSettings& settings) { return CNewImageDlg::Ask(settings, app.GetMainFrame()); });
    photowindows::Install(app);
    imageops::InstallImageCommands();
    app.SetPanelsFactory([&colors, &layerList](CMainFrame& frame) { return MakeMainPanels(frame, colors, layerList); });
    if (!app.InitInstance(QCoreApplication::arguments().mid(1)))
        return app.ExitInstance();
    if (CMainFrame* frame = app.GetMainFrame()) {
        InstallPaintingTools(*frame);
        InstallCanvasTools(*frame);
        InstallGradationTool(*frame, app.m_strGradationFolder, colors.GetBackgroundColor(),
                             colors.GetForegroundColor());
        // The brush bar chose the stored brush before the tools were there.
        frame->LoadToolSettings();
    }
    const int result = qtApp.exec();
    const int exitResult = app.ExitInstance();
    return result != 0 ? result : exitResult;
}
