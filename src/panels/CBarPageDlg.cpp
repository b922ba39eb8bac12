/*
 * Moves size limits, flags and frame size between a page and the bar that owns it. Create only
 * stores them; a later page message, routed by OnUserMessage, loads them into the bar or saves the
 * frame's size back. Steps that touch the frame look it up through GetBarFrame each time, so they
 * drop out while the bar is not in a floating frame. OnIdleUpdate separately lets the page's
 * update handlers set the state of its child controls.
 */
#include "panels/CBarPageDlg.h"

#include "panels/CCustomButton.h"
#include "panels/CCustomGripperControlBar.h"
#include "panels/CCustomMiniDockFrameWnd.h"
#include "platform/CCmdUI.h"
#include "platform/SysColors.h"

namespace {

// Applies an update handler's answer to the control of its id.
class CPageControlUI : public CCmdUI {
public:
    explicit CPageControlUI(CPanelWnd* control) : CCmdUI(control->GetDlgCtrlID()), m_control(control) {}
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_control->setEnabled(on);
    }
    void SetCheck(int check) override
    {
        // A control of another class ignores the check state.
        if (auto* button = dynamic_cast<CCustomButton*>(m_control))
            button->SetCheck(check);
    }
    void SetText(const QString& text) override { m_control->SetWindowText(text); }

private:
    CPanelWnd* m_control;
};

} // namespace

CBarPageDlg::CBarPageDlg(UINT templateId, QWidget* parent) : CPanelWnd(parent), m_nTemplateId(templateId)
{
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    setFocusPolicy(Qt::NoFocus);
}

// The size fields are stored even when a null parent makes the call fail. The owning bar is the
// parent's own parent, as pages sit in the bar's client window, and it stays null if that widget
// is of another class. The unnamed BOOL is ignored here.
BOOL CBarPageDlg::Create(const QString& title, QWidget* parent, int maxWidth, int maxHeight, int minWidth,
                         int minHeight, int width, int height, BOOL, BOOL resizable, BOOL expanded,
                         BOOL optionButton, int tabIndex, UINT iconId)
{
    m_sizeMax = CSize(maxWidth, maxHeight);
    m_sizeMin = CSize(minWidth, minHeight);
    m_sizeRemembered = CSize(width, height);
    m_pBar = parent ? dynamic_cast<CCustomGripperControlBar*>(parent->parentWidget()) : nullptr;
    if (!parent)
        return FALSE;
    setParent(parent);
    hide();
    SetWindowText(title);
    m_bResizable = resizable;
    m_bExpanded = expanded;
    m_bOptionButton = optionButton;
    m_nTabIndex = tabIndex;
    m_nIconId = iconId;
    return TRUE;
}

CCustomMiniDockFrameWnd* CBarPageDlg::GetBarFrame() const
{
    QWidget* level = parentWidget();
    // The walk starts at the first parent, so three more steps reach the fourth. If the widget
    // there is no mini frame, the cast gives nullptr.
    for (int i = 0; i < 3 && level; ++i)
        level = level->parentWidget();
    return dynamic_cast<CCustomMiniDockFrameWnd*>(level);
}

LRESULT CBarPageDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case UM_PAGE_ACTIVATE: return ApplyBarSize(wParam, lParam);
    case UM_PAGE_DEACTIVATE: return SaveBarSize(wParam, lParam);
    case UM_PAGE_RESTORE_COLLAPSED: return RestoreLimits();
    default: return 0;
    }
}

void CBarPageDlg::LoadLimitsInto(CCustomGripperControlBar* bar) const
{
    bar->SetFocusedTab(m_nTabIndex);
    bar->SetMaximumSize(m_sizeMax);
    bar->SetExpandedMinimumSize(m_sizeMin);
    bar->SetMinimumSize(m_sizeMin);
}

LRESULT CBarPageDlg::ApplyBarSize(WPARAM, LPARAM)
{
    if (m_pBar) {
        LoadLimitsInto(m_pBar);
        m_pBar->SetExpanded(m_bExpanded);
        m_pBar->SetResizable(m_bResizable);
        m_pBar->GetSheet().ShowOptionButton(m_bOptionButton);
        if (CCustomMiniDockFrameWnd* frame = GetBarFrame()) {
            // One non-zero side is enough to count as remembered; only 0 x 0 falls back to the
            // minimum size.
            const CSize size = m_sizeRemembered.cx || m_sizeRemembered.cy ? m_sizeRemembered : m_sizeMin;
            frame->SetWindowPos(0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        }
    }
    FocusMainWindow();
    return 0;
}

LRESULT CBarPageDlg::SaveBarSize(WPARAM, LPARAM)
{
    if (CCustomMiniDockFrameWnd* frame = GetBarFrame())
        m_sizeRemembered = frame->GetWindowRect().Size();
    return 0;
}

// The page is selected while its bar comes back collapsed: the limits
// without the frame's size, which Collapse sets next.
LRESULT CBarPageDlg::RestoreLimits()
{
    if (!m_pBar)
        return 0;
    LoadLimitsInto(m_pBar);
    // Expanded and not resizable are forced here whatever the page's own flags say; ApplyBarSize
    // sets the page's flags at its next activation.
    m_pBar->SetExpanded(true);
    m_pBar->SetResizable(false);
    CCustomMiniDockFrameWnd* frame = GetBarFrame();
    // Only a page with no remembered size gets the 200 x 50 frame; otherwise the frame is left
    // alone.
    if (frame && !m_sizeRemembered.cx && !m_sizeRemembered.cy)
        frame->SetWindowPos(0, 0, 200, 50, SWP_NOMOVE | SWP_NOZORDER);
    return 0;
}

void CBarPageDlg::OnSize(UINT, int, int)
{
    CCustomMiniDockFrameWnd* frame = GetBarFrame();
    // A hidden page may be resized too, while another page is shown; without this test it would
    // take over that page's frame size.
    if (!isHidden() && frame)
        m_sizeRemembered = frame->GetWindowRect().Size();
}

void CBarPageDlg::OnIdleUpdate()
{
    // Only direct children are visited, so the inner windows of a composite control are not
    // updated. Id 0 marks a child without a command.
    for (CPanelWnd* control : findChildren<CPanelWnd*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control->GetDlgCtrlID() == 0)
            continue;
        CPageControlUI ui(control);
        OnUpdateCommand(&ui);
    }
}

void CBarPageDlg::DrawSunkenFrame(CDC* dc, int l, int t, int r, int b)
{
    // The fifth point closes the outline. For 0, 0, 100, 50 it runs through (0, -1), (99, -1),
    // (99, 48) and (0, 48), so the top line lies one pixel above the given rectangle.
    const POINT outline[] = {{l, t - 1}, {r - 1, t - 1}, {r - 1, b - 2}, {l, b - 2}, {l, t - 1}};
    dc->Polyline(outline, 5);
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen* old = dc->SelectObject(&light);
    dc->MoveTo(l + 1, t - 1);
    dc->LineTo(l + 1, b - 2);
    dc->SelectObject(&shadow);
    dc->MoveTo(l + 2, b - 3);
    dc->LineTo(r - 2, b - 3);
    dc->LineTo(r - 2, t - 1);
    // The old pen must go back before the two local pens are destroyed.
    dc->SelectObject(old);
}
