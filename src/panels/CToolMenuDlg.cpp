/*
 * Lays out one push-like radio button per sub-tool and turns a held pointer or a click into a
 * choice. Hover and Release find the button through ButtonAt, in screen coordinates; Release and a
 * button click both end in Pick, which reports to the palette by message. m_buttons runs parallel
 * to the group's subTools, so one index serves both.
 */
#include "panels/CToolMenuDlg.h"

#include "panels/CCustomIconButton.h"
#include "panels/ToolGroupTable.h"
#include "platform/UserMessages.h"

namespace {

constexpr int kIconSize = 28;

} // namespace

CToolMenuDlg::CToolMenuDlg(const ToolGroupInfo& group, CMessageTarget* palette, QWidget* parent)
    : CPanelWnd(parent), m_group(group), m_pPalette(palette)
{
    SetDlgCtrlID(group.flyoutDialog);
    for (int i = 0; i < group.count; ++i) {
        const SubToolInfo& sub = group.subTools[size_t(i)];
        auto* button = new CCustomIconButton;
        const CRect place(sub.flyoutX, 0, sub.flyoutX + kIconSize, kIconSize);
        // The control id is the sub-tool's id, which a click brings back in WM_COMMAND. WS_GROUP
        // on the first button alone makes the row one radio group.
        button->Create(QString(), BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_FLAT | (i == 0 ? WS_GROUP : 0), place, this,
                       UINT(sub.id));
        button->SetIcon(sub.icon, 1, kIconSize, kIconSize, FALSE, FALSE);
        m_buttons.push_back(button);
    }
}

int CToolMenuDlg::ButtonAt(CPoint screenPoint) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const QRect frame(m_buttons[i]->mapToGlobal(QPoint(0, 0)), m_buttons[i]->size());
        if (frame.contains(screenPoint.x, screenPoint.y))
            return int(i);
    }
    return -1;
}

void CToolMenuDlg::Hover(CPoint screenPoint, int currentSubTool)
{
    const int under = ButtonAt(screenPoint);
    // Off the buttons, under is -1 and every button is unchecked. A button disabled here stays so
    // until Release enables it.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_group.subTools[i].id == currentSubTool)
            m_buttons[i]->setEnabled(false);
        m_buttons[i]->SetCheck(int(i) == under ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CToolMenuDlg::Release(CPoint screenPoint)
{
    const int under = ButtonAt(screenPoint);
    for (CCustomIconButton* button : m_buttons) {
        button->setEnabled(true);
        button->SetCheck(BST_UNCHECKED);
    }
    if (under >= 0)
        Pick(under);
}

void CToolMenuDlg::Pick(int index)
{
    const SubToolInfo& sub = m_group.subTools[size_t(index)];
    // The low word carries the icon and the high word the id. The choice goes out before the
    // request to hide the flyouts.
    SendUserMessage(m_pPalette, UM_FLYOUT_CHOOSE, WPARAM(m_group.id), LPARAM(MAKELONG(sub.icon, unsigned(sub.id))));
    SendUserMessage(m_pPalette, UM_FLYOUT_HIDE_ALL, 0, 0);
}

LRESULT CToolMenuDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Its own buttons' release reports are not the group button's.
    if (msg == UM_FLYOUT_RELEASE || msg == UM_FLYOUT_HIDE_ALL || msg == UM_FLYOUT_TRACK)
        return 0;
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        for (int i = 0; i < m_group.count; ++i)
            if (m_group.subTools[size_t(i)].id == int(LOWORD(wParam)))
                Pick(i);
        return 0;
    }
    return CPanelWnd::OnUserMessage(msg, wParam, lParam);
}
