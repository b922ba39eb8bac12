#include "panels/MainPanels.h"

#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "panels/CBFPropertyBar.h"
#include "panels/CLMPropertyBar.h"
#include "panels/CPropertyBars.h"
#include "panels/PaletteBars.h"

std::unique_ptr<IFramePanels> MakeMainPanels(CMainFrame& frame, ToolColors& colors, LayerListRelay& layerList)
{
    CMerPhotoApp* app = CMerPhotoApp::Instance();
    const QString brushFolder = app ? app->m_strBrushFolder : QString();
    auto bars = std::make_unique<CPropertyBars>(&frame, [&frame, &colors, brushFolder](const PropertyBarPlace& place) {
        std::unique_ptr<CPropertyBar> bar = MakePaletteBar(place, &frame, colors);
        if (!bar)
            bar = MakeLayersBar(place, &frame);
        if (!bar && place.id == IDB_BRUSH_BAR)
            bar = std::make_unique<CBFPropertyBar>(place, &frame, brushFolder);
        return bar;
    });
    ConnectLayersBars(*bars, layerList);
    return bars;
}
