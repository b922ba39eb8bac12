/*
 * Wires the parts of the program together in two stages. The constructor gives the application its
 * factories and handlers, which run later, when it needs a document, a dialog or panels. Start
 * then runs the application's own start-up and, if that leaves a main frame, installs the tools in
 * it.
 */
#include "program/MerPhotoProgram.h"

#include "app/CMainFrame.h"
#include "app/CNewImageDlg.h"
#include "app/PhotoShellDocument.h"
#include "imageops/ImageCommands.h"
#include "panels/CGradSetupDlg.h"
#include "panels/MainPanels.h"
#include "text/TextTools.h"
#include "text/gl3d/Text3DInstall.h"
#include "tools/CanvasTools.h"
#include "tools/PaintingTools.h"
#include "view/PhotoWindows.h"

MerPhotoProgram::MerPhotoProgram()
{
    // The factories keep this and the addresses of members, which is why the object must not be
    // copied.
    m_app.SetDocumentFactory([this] {
        return std::make_unique<PhotoShellDocument>(DocumentPanels{&m_colors, &m_progress, &m_layerList});
    });
    // The main frame is looked up when the dialog is asked for, since the constructor runs before
    // Start.
    m_app.SetNewImageDialog(
        [this](NewImageSettings& settings) { return CNewImageDlg::Ask(settings, m_app.GetMainFrame()); });
    photowindows::Install(m_app);
    imageops::InstallImageCommands();
    text3d::Install();
    m_app.SetPanelsFactory([this](CMainFrame& frame) { return MakeMainPanels(frame, m_colors, m_layerList); });
}

bool MerPhotoProgram::Start(const QStringList& arguments)
{
    // The tools need the main frame, so they can only follow InitInstance.
    if (!m_app.InitInstance(arguments))
        return false;
    if (CMainFrame* frame = m_app.GetMainFrame())
        InstallTools(*frame);
    return true;
}

void MerPhotoProgram::InstallTools(CMainFrame& frame)
{
    InstallPaintingTools(frame);
    InstallCanvasTools(frame);
    InstallTextTools(frame);
    text3d::InstallTool(frame);
    InstallGradationTool(frame, m_app.m_strGradationFolder, m_colors.GetBackgroundColor(),
                         m_colors.GetForegroundColor());
    CGradSetupDlg::MapCommands(frame);
    // The brush bar chose the stored brush before the tools were there.
    frame.LoadToolSettings();
}
