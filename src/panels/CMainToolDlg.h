#pragma once

// The tool palette: fourteen tool-group buttons in two columns and the
// foreground and background swatches with their reset and swap marks. A
// group button runs its group's current tool at once; held for 300 ms it
// opens the group's flyout, where releasing over a tool makes that the
// group's tool and runs it. Letter keys run their group. All of it is one
// synchronous chain down to the main frame's SetCurrentTool, and at idle
// time the pressed button follows the frame's current tool, temporary tools
// and refused switches included.

#include "panels/CPanelWnd.h"
#include "panels/ToolPaletteState.h"
#include "panels/ToolSwatches.h"

#include <map>
#include <memory>

class CCustomIconButton;
class CMainFrame;
class CToolExpandMenu;
class ToolColors;
struct ToolGroupInfo;

class CMainToolDlg : public CPanelWnd {
public:
    static constexpr UINT IDD = 103;
    static constexpr CPoint kSwatchAnchor{10, 277};
    static constexpr int IDC_FOREGROUND_TIP = 1356;
    static constexpr int IDC_BACKGROUND_TIP = 1357;

    CMainToolDlg(CMainFrame* frame, ToolColors& colors, QWidget* parent = nullptr);
    ~CMainToolDlg() override;

    // Builds the buttons, reads "ToolBarState\MainToolBar\" and runs the
    // group run last, so the stored tool is current from the start.
    void OnInitDialog();
    void SaveState(const QString& section) const;

    // The active document's colour mode (0 without one); the swatches show
    // grey in greyscale and two-colour modes.
    void SetColorMode(int mode);
    int GetSelectedToolIndex() const;
    int CurrentSubToolButton() const { return m_state.FrameSubTool(); }
    const ToolPaletteState& State() const { return m_state; }
    const ToolSwatches& Swatches() const { return m_swatches; }
    // The pressed look follows the main frame's current tool.
    void SyncPressedGroup();
    int PressedGroup() const { return m_nPressed; }
    CCustomIconButton* GroupButton(int group) const;
    CToolExpandMenu* Flyout(int group) const;
    // The tooltip of a group button or swatch control id, empty for none.
    QString ToolTipText(int id) const;

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDraw(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    bool event(QEvent* event) override;

private:
    void CreateButtons();
    void SetGroupIcon(const ToolGroupInfo& group, UINT icon);
    void OnGroupCommand(int group);
    LRESULT QueryPress(int group) const;
    void OpenFlyout(int group);
    void HideFlyouts();
    LRESULT ChooseSubTool(int group, LPARAM lParam);
    void OnToolKey(UINT virtualKey);
    void OnSwatchClick(CPoint point);
    void DrawFrames(CDC* dc, const CRect& client) const;
    void DrawSwatches(CDC* dc) const;
    COLORREF Shown(COLORREF colour) const;

    CMainFrame* m_pFrame;
    ToolColors& m_colors;
    ToolPaletteState m_state;
    ToolSwatches m_swatches{kSwatchAnchor};
    std::map<int, CCustomIconButton*> m_buttons;
    std::map<int, std::unique_ptr<CToolExpandMenu>> m_flyouts;
    int m_nColorListener;
    int m_nColorMode = 0;
    int m_nPressed = 0;
};
