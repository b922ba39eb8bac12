/*
 * Puts the tool palette and the colours bar among the base class's bars by wrapping the caller's
 * factory, then finds them again by id to answer for the current sub-tool and pass on tool keys.
 */
#include "panels/CToolPalettePanels.h"

#include "app/CMainFrame.h"
#include "panels/CCPBPropertyBar.h"
#include "panels/CMainToolBar.h"
#include "panels/CMainToolDlg.h"
#include "platform/UserMessages.h"

namespace {

CPropertyBars::BarFactory PaletteBars(CMainFrame* frame, ToolColors& colors, const CPropertyBars::BarFactory& others)
{
    // The factory keeps its own copy of others but only a reference to colors, which must
    // therefore outlive it.
    return [frame, &colors, others](const PropertyBarPlace& place) -> std::unique_ptr<CPropertyBar> {
        if (place.id == IDB_MAIN_TOOL_BAR)
            return std::make_unique<CMainToolBar>(place, frame, colors);
        if (place.id == IDB_COLORS_BAR)
            return std::make_unique<CCPBPropertyBar>(place, frame, colors);
        return others ? others(place) : nullptr;
    };
}

} // namespace

CToolPalettePanels::CToolPalettePanels(CMainFrame* frame, ToolColors& colors, const BarFactory& otherBars)
    : CPropertyBars(frame, PaletteBars(frame, colors, otherBars))
{
}

CMainToolBar* CToolPalettePanels::MainToolBar() const
{
    // The cast gives nullptr when the place holds no bar or one of another class.
    return dynamic_cast<CMainToolBar*>(GetBar(IDB_MAIN_TOOL_BAR));
}

CCPBPropertyBar* CToolPalettePanels::ColorsBar() const
{
    return dynamic_cast<CCPBPropertyBar*>(GetBar(IDB_COLORS_BAR));
}

int CToolPalettePanels::CurrentSubToolButton() const
{
    const CMainToolBar* bar = MainToolBar();
    // Without the bar or its palette the answer is 0.
    return bar && bar->GetToolDlg() ? bar->GetToolDlg()->CurrentSubToolButton() : 0;
}

void CToolPalettePanels::SendToolKey(WPARAM virtualKey, LPARAM keyData)
{
    if (const CMainToolBar* bar = MainToolBar())
        SendUserMessage(bar->GetToolDlg(), UM_TOOL_KEY, virtualKey, keyData);
}
