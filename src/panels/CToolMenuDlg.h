#pragma once

// The panel of a tool group's flyout: one button per tool of the group.
// While the group's button is held it follows the pointer (the group's
// current tool disabled, the one under the pointer highlighted), and the
// release or a click picks the tool under it for the group. Its buttons
// are icon buttons without a flyout of their own.

#include "panels/CPanelWnd.h"

#include <vector>

class CCustomIconButton;
struct ToolGroupInfo;

class CToolMenuDlg : public CPanelWnd {
public:
    CToolMenuDlg(const ToolGroupInfo& group, CMessageTarget* palette, QWidget* parent);

    // The group's current sub-tool comes from the palette.
    void Hover(CPoint screenPoint, int currentSubTool);
    void Release(CPoint screenPoint);
    CCustomIconButton* Button(int index) const { return m_buttons[size_t(index)]; }

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int ButtonAt(CPoint screenPoint) const;
    void Pick(int index);

    const ToolGroupInfo& m_group;
    CMessageTarget* m_pPalette;
    std::vector<CCustomIconButton*> m_buttons;
};
