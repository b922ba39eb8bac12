#pragma once

// The floating bar "Navigator, Info, Options" with the navigator page (tab
// 0, resizable) and the tool options page (tab 1, fixed size); its state
// lives under "ToolBarState\NIOPropertyBar\" with the pages' sizes under
// "NavigatorBar\" and "OptionBar\". Both pages follow the main window.

#include "panels/CPropertyBar.h"

class CMainFrame;
class CNavigatorBarDlg;
class COptionBarDlg;

class CNIOPropertyBar : public CPropertyBar {
public:
    CNIOPropertyBar(const PropertyBarPlace& place, CMainFrame* frame);
    ~CNIOPropertyBar() override;

    CNavigatorBarDlg* NavigatorPage() const { return m_pNavigator; }
    COptionBarDlg* OptionPage() const { return m_pOptions; }
    void ShowToolOptions(int tool) override;
    void OnUpdateCmdUI() override;

protected:
    BOOL CreatePages() override;

private:
    CMainFrame* m_pFrame;
    CNavigatorBarDlg* m_pNavigator = nullptr;
    COptionBarDlg* m_pOptions = nullptr;
};
