/*
 * Assembles the main window's bars: a factory lambda tries the palette bars, then the layers bars,
 * then the brush bar, and the finished set is linked to the layer relay, the tool option commands
 * and, when the application object exists, a command tool bar.
 */
#include "panels/MainPanels.h"

#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "panels/CBFPropertyBar.h"
#include "panels/CColorToolBar.h"
#include "panels/CLMPropertyBar.h"
#include "panels/CPropertyBars.h"
#include "panels/PaletteBars.h"
#include "panels/ToolBarResource.h"
#include "panels/ToolOptionCommands.h"
#include "platform/CommandIds.h"

#include <QMenuBar>

namespace {

QToolBar* MakeCommandToolBar(CMainFrame& frame, CommandRouter& router)
{
    auto* toolBar = new CColorToolBar(&frame);
    // The tool bar joins the frame's top area only when both its buttons and its images load;
    // otherwise it is deleted and the caller gets nullptr.
    if (!toolBar->LoadToolBar(IDR_COMMAND_TOOLBAR, router, frame.menuBar()->actions())
        || !toolBar->LoadImages(toolBar->GetButtonCount(), 32, 32, IDB_COMMAND_TOOLBAR, IDB_COMMAND_TOOLBAR_DISABLED)) {
        delete toolBar;
        return nullptr;
    }
    frame.addToolBar(Qt::TopToolBarArea, toolBar);
    return toolBar;
}

} // namespace

std::unique_ptr<IFramePanels> MakeMainPanels(CMainFrame& frame, ToolColors& colors, LayerListRelay& layerList)
{
    CMerPhotoApp* app = CMerPhotoApp::Instance();
    const QString brushFolder = app ? app->m_strBrushFolder : QString();
    // colors is captured by reference and must outlive the factory; the brush folder is copied.
    auto bars = std::make_unique<CPropertyBars>(&frame, [&frame, &colors, brushFolder](const PropertyBarPlace& place) {
        std::unique_ptr<CPropertyBar> bar = MakePaletteBar(place, &frame, colors);
        if (!bar)
            bar = MakeLayersBar(place, &frame);
        if (!bar && place.id == IDB_BRUSH_BAR)
            bar = std::make_unique<CBFPropertyBar>(place, &frame, brushFolder);
        return bar;
    });
    ConnectLayersBars(*bars, layerList);
    MapToolOptionCommands(frame, *bars);
    if (app)
        bars->SetCommandToolBar(MakeCommandToolBar(frame, app->GetRouter()));
    return bars;
}
