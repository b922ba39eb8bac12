#pragma once

// The main window's bars with the tool palette and the colours and palettes
// bar in their places (other bars from the factory given, if any): the tool
// shortcuts and the sub-tool the main frame asks about go to the palette.

#include "panels/CPropertyBars.h"

class CMainFrame;
class CMainToolBar;
class CCPBPropertyBar;
class ToolColors;

class CToolPalettePanels : public CPropertyBars {
public:
    CToolPalettePanels(CMainFrame* frame, ToolColors& colors, const BarFactory& otherBars = {});

    CMainToolBar* MainToolBar() const;
    CCPBPropertyBar* ColorsBar() const;

    int CurrentSubToolButton() const override;
    void SendToolKey(WPARAM virtualKey, LPARAM keyData) override;
};
