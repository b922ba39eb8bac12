/*
 * Matches a place's id to one of two bar classes; the nullptr for other ids lets MakeMainPanels go
 * on to its next maker.
 */
#include "panels/PaletteBars.h"

#include "app/CMainFrame.h"
#include "panels/CCPBPropertyBar.h"
#include "panels/CMainToolBar.h"

std::unique_ptr<CPropertyBar> MakePaletteBar(const PropertyBarPlace& place, CMainFrame* frame, ToolColors& colors)
{
    if (place.id == IDB_MAIN_TOOL_BAR)
        return std::make_unique<CMainToolBar>(place, frame, colors);
    if (place.id == IDB_COLORS_BAR)
        return std::make_unique<CCPBPropertyBar>(place, frame, colors);
    return nullptr;
}
