#pragma once

// The floating bar "Colors, Palettes, Brushes" with the colour page (tab 0)
// and the palette page (tab 1); its state lives under
// "ToolBarState\CPBPropertyBar\" with a subsection per page.

#include "panels/CPropertyBar.h"

class CColorBarDlg;
class CMainFrame;
class CPaletteBarDlg;
class ToolColors;

class CCPBPropertyBar : public CPropertyBar {
public:
    CCPBPropertyBar(const PropertyBarPlace& place, CMainFrame* frame, ToolColors& colors);
    ~CCPBPropertyBar() override;

    CColorBarDlg* ColorPage() const { return m_pColorPage; }
    CPaletteBarDlg* PalettePage() const { return m_pPalettePage; }
    // Hover of the boxes, and the colour page follows the active document.
    void OnUpdateCmdUI() override;

protected:
    BOOL CreatePages() override;

private:
    CMainFrame* m_pFrame;
    ToolColors& m_colors;
    CColorBarDlg* m_pColorPage = nullptr;
    CPaletteBarDlg* m_pPalettePage = nullptr;
};
