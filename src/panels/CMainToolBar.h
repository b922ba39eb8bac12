#pragma once

// The floating bar "Main Tool" that holds the tool palette. Besides its
// place it saves the painting colours, the group run last and each group's
// tool under "ToolBarState\MainToolBar\"; at idle time the palette's
// pressed button and swatches follow the main frame's tool and the active
// document's colour mode.

#include "panels/CPropertyBar.h"

class CMainFrame;
class CMainToolDlg;
class ToolColors;

class CMainToolBar : public CPropertyBar {
public:
    CMainToolBar(const PropertyBarPlace& place, CMainFrame* frame, ToolColors& colors);
    ~CMainToolBar() override;

    CMainToolDlg* GetToolDlg() const { return m_pDlg; }
    void SaveState() override;
    void OnUpdateCmdUI() override;
    // What the main frame asks of the tool palette.
    int CurrentSubToolButton() const override;
    void SendToolKey(WPARAM virtualKey, LPARAM keyData) override;

protected:
    BOOL CreatePages() override;
    void OnClientSize(UINT type, int cx, int cy) override;

private:
    CMainFrame* m_pFrame;
    ToolColors& m_colors;
    static constexpr UINT kHostId = 1204;
    QWidget* m_pHost = nullptr;
    CMainToolDlg* m_pDlg = nullptr;
};
