#pragma once

// The floating flyout bar of a tool group, without caption and of a fixed
// size, holding the group's CToolMenuDlg. The tool palette floats it beside
// the group's button and hides it again.

#include "panels/CExpandMenu.h"

class CMainToolDlg;
class CToolMenuDlg;
struct ToolGroupInfo;

class CToolExpandMenu : public CExpandMenu {
public:
    CToolExpandMenu(const ToolGroupInfo& group, CMainToolDlg* palette);
    ~CToolExpandMenu() override;

    BOOL CreateFlyout(QWidget* mainWindow);
    void FloatAt(QWidget* mainWindow, CPoint screenTopLeft);
    void HideFlyout();
    // The held group button's pointer, forwarded by the palette.
    void Track(CPoint screenPoint, bool released);
    CToolMenuDlg* Panel() const { return m_pPanel; }

protected:
    BOOL OnCreatePanel() override;
    void OnPanelSize(int cx, int cy) override;

private:
    const ToolGroupInfo& m_group;
    CMainToolDlg* m_pPalette;
    CToolMenuDlg* m_pPanel = nullptr;
};
