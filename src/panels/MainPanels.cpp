#include "panels/MainPanels.h"

#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "panels/CBFPropertyBar.h"
#include "panels/CPropertyBars.h"
#include "panels/PaletteBars.h"

std::unique_ptr<IFramePanels> MakeMainPanels(CMainFrame& frame, ToolColors& colors)
{
    CMerPhotoApp* app = CMerPhotoApp::Instance();
    const QString brushFolder = app ? app->m_strBrushFolder : QString();
    return std::make_unique<CPropertyBars>(&frame, [&frame, &colors, brushFolder](const PropertyBarPlace& place) {
        std::unique_ptr<CPropertyBar> bar = MakePaletteBar(place, &frame, colors);
        if (!bar && place.id == IDB_BRUSH_BAR)
            bar = std::make_unique<CBFPropertyBar>(place, &frame, brushFolder);
        return bar;
    });
}
