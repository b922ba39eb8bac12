/*
 * Runs the tool palette: one button per tool group, flyouts for groups that have them, and the
 * tips and repaints of the colour swatches. A button click comes back as WM_COMMAND to
 * OnUserMessage, and OnGroupCommand asks m_state for the group's tool, hands it to the frame and
 * updates the pressed button. A flyout choice and a tool key end in a click as well, so every
 * switch made here takes that one path. The group id ties this together, being the control id and
 * the key of both maps.
 */
#include "panels/CMainToolDlg.h"

#include "app/CMainFrame.h"
#include "panels/CCustomIconButton.h"
#include "panels/CToolExpandMenu.h"
#include "panels/ToolColors.h"
#include "panels/ToolGroupTable.h"
#include "platform/ResStrings.h"
#include "platform/UserMessages.h"
#include "tools/ToolTable.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

constexpr int kIconSize = 28;
constexpr UINT IDS_SWATCH_TIP = 59439;
// The answer to a press: 0 refuses, 1 clicks only, 2 clicks and tracks.
constexpr LRESULT kPressTracks = 2;
// The answer to a flyout choice for a group without a button.
constexpr LRESULT kNoGroupButton = 28;

CPoint FromParam(LPARAM lParam)
{
    return CPoint(short(LOWORD(lParam)), short(HIWORD(lParam)));
}

} // namespace

CMainToolDlg::CMainToolDlg(CMainFrame* frame, ToolColors& colors, QWidget* parent)
    : CPanelWnd(parent), m_pFrame(frame), m_colors(colors),
      m_nColorListener(colors.AddListener([this](ToolColors::Which) { Invalidate(FALSE); }))
{
    SetDlgCtrlID(IDD);
    SetWindowText(QStringLiteral("Main Tool"));
    setMouseTracking(true);
}

CMainToolDlg::~CMainToolDlg()
{
    // The listener captures this, so it must be gone before the palette is; the colours therefore
    // have to outlive the palette.
    m_colors.RemoveListener(m_nColorListener);
}

void CMainToolDlg::OnInitDialog()
{
    // The order matters: the icons and the closing click need the buttons, and the click must run
    // with the loaded state, not the defaults.
    CreateButtons();
    m_colors.Load(QStringLiteral("ToolBarState\\MainToolBar\\"));
    m_state.Load();
    for (const ToolGroupInfo& group : kToolGroupTable)
        if (const SubToolInfo* sub = group.HasFlyout() ? group.SubTool(m_state.SubToolOf(group.id)) : nullptr)
            SetGroupIcon(group, sub->icon);
    if (CCustomIconButton* button = GroupButton(m_state.LastGroup()))
        button->Click();
}

void CMainToolDlg::CreateButtons()
{
    for (const ToolGroupInfo& group : kToolGroupTable) {
        auto* button = new CCustomIconButton;
        const CRect place(group.place.x, group.place.y, group.place.x + kIconSize, group.place.y + kIconSize);
        button->Create(QString(), BS_PUSHBUTTON, place, this, UINT(group.id));
        m_buttons[group.id] = button;
        SetGroupIcon(group, group.icon);
    }
}

void CMainToolDlg::SetGroupIcon(const ToolGroupInfo& group, UINT icon)
{
    if (CCustomIconButton* button = GroupButton(group.id))
        button->SetIcon(icon, 1, kIconSize, kIconSize, group.HasFlyout(), TRUE);
}

CCustomIconButton* CMainToolDlg::GroupButton(int group) const
{
    const auto found = m_buttons.find(group);
    return found == m_buttons.end() ? nullptr : found->second;
}

CToolExpandMenu* CMainToolDlg::Flyout(int group) const
{
    const auto found = m_flyouts.find(group);
    return found == m_flyouts.end() ? nullptr : found->second.get();
}

void CMainToolDlg::SaveState(const QString& section) const
{
    m_colors.Save(section);
    m_state.Save(section);
}

int CMainToolDlg::GetSelectedToolIndex() const
{
    return m_state.SelectedToolIndex(m_pFrame ? m_pFrame->GetCurrentToolIndex() : TOOL_RGN);
}

void CMainToolDlg::SetColorMode(int mode)
{
    const bool wasGrey = m_nColorMode == 2 || m_nColorMode == 5;
    // Modes 2 and 5 both count as grey: going from 0 to 2 repaints, from 2 to 5 does not.
    const bool grey = mode == 2 || mode == 5;
    m_nColorMode = mode;
    if (wasGrey != grey)
        Invalidate(FALSE);
}

// Called at idle as well as after each group command, so it returns early when nothing changed. It
// follows the frame's tool, which may have been switched elsewhere, or without a frame the group
// run last.
void CMainToolDlg::SyncPressedGroup()
{
    const int pressed = m_pFrame ? m_state.PressedGroup(m_pFrame->GetCurrentToolIndex()) : m_state.LastGroup();
    if (pressed == m_nPressed)
        return;
    m_nPressed = pressed;
    for (const auto& [id, button] : m_buttons)
        button->SetCheck(id == pressed ? BST_CHECKED : BST_UNCHECKED);
}

void CMainToolDlg::OnGroupCommand(int group)
{
    // A negative result means there is no tool to set; the buttons are synchronised even so.
    const int tool = m_state.RunGroup(group);
    if (tool >= 0 && m_pFrame)
        m_pFrame->SetCurrentTool(tool);
    SyncPressedGroup();
}

LRESULT CMainToolDlg::QueryPress(int group) const
{
    if (!m_pFrame)
        return kPressTracks;
    // Another press on the group in use asks nothing, unless a crop waits.
    if (group == m_state.LastGroup() && m_pFrame->GetCurrentToolIndex() != TOOL_CROP)
        return kPressTracks;
    return m_pFrame->ConfirmToolSwitch();
}

void CMainToolDlg::OpenFlyout(int group)
{
    const ToolGroupInfo* info = FindToolGroup(group);
    CCustomIconButton* button = GroupButton(group);
    if (!info || !info->HasFlyout() || !button || !m_pFrame)
        return;
    // Looking up with [] adds an empty entry on first use. If creation fails it must be erased,
    // because HideFlyouts calls through every pointer in the map; the reference is dead after
    // that, hence the return at once.
    std::unique_ptr<CToolExpandMenu>& flyout = m_flyouts[group];
    if (!flyout) {
        flyout = std::make_unique<CToolExpandMenu>(*info, this);
        if (!flyout->CreateFlyout(m_pFrame)) {
            m_flyouts.erase(group);
            return;
        }
    }
    // The flyout opens at the button's top right corner, 2 pixels higher: a 28-pixel button at
    // screen (100, 200) gives (128, 198).
    const QPoint corner = button->mapToGlobal(QPoint(button->width(), 0));
    flyout->FloatAt(m_pFrame, CPoint(corner.x(), corner.y() - 2));
}

void CMainToolDlg::HideFlyouts()
{
    for (const auto& [group, flyout] : m_flyouts)
        flyout->HideFlyout();
}

LRESULT CMainToolDlg::ChooseSubTool(int group, LPARAM lParam)
{
    const ToolGroupInfo* info = FindToolGroup(group);
    CCustomIconButton* button = GroupButton(group);
    if (!info || !button)
        return kNoGroupButton;
    // The low word is the icon, the high word the sub-tool. The choice is stored before the click,
    // since the click runs the group with whatever tool is stored.
    SetGroupIcon(*info, LOWORD(lParam));
    button->Invalidate(TRUE);
    m_state.SetSubTool(group, HIWORD(lParam));
    button->Click();
    return 0;
}

void CMainToolDlg::OnToolKey(UINT virtualKey)
{
    if (const ToolGroupInfo* group = ToolGroupOfKey(virtualKey))
        if (CCustomIconButton* button = GroupButton(group->id))
            button->Click();
}

LRESULT CMainToolDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int group = int(wParam);
    switch (msg) {
    case WM_COMMAND:
        // Here wParam holds the notification code in its high word, so the group is only the low
        // word, not the whole value as in the other messages.
        if (HIWORD(wParam) == BN_CLICKED && FindToolGroup(LOWORD(wParam)))
            OnGroupCommand(LOWORD(wParam));
        return 0;
    case UM_BUTTON_QUERY_PRESS:
        return QueryPress(group);
    case UM_FLYOUT_OPEN:
        OpenFlyout(group);
        return 0;
    case UM_FLYOUT_HIDE_ALL:
        HideFlyouts();
        return 0;
    case UM_FLYOUT_TRACK:
    case UM_FLYOUT_RELEASE:
        // Flyout only looks up and creates nothing, so tracking a group that was never opened has
        // no effect.
        if (CToolExpandMenu* flyout = Flyout(group))
            flyout->Track(FromParam(lParam), msg == UM_FLYOUT_RELEASE);
        return 0;
    case UM_FLYOUT_CHOOSE:
        return ChooseSubTool(group, lParam);
    case UM_TOOL_KEY:
        OnToolKey(UINT(wParam));
        return 0;
    default:
        return CPanelWnd::OnUserMessage(msg, wParam, lParam);
    }
}

QString CMainToolDlg::ToolTipText(int id) const
{
    if (id == IDC_FOREGROUND_TIP || id == IDC_BACKGROUND_TIP) {
        const COLORREF c = id == IDC_FOREGROUND_TIP ? m_colors.GetForegroundColor() : m_colors.GetBackgroundColor();
        // The resource text serves as a printf format, so it may hold no more than three int
        // conversions, filled with red, green and blue.
        return QString::asprintf(LoadResString(IDS_SWATCH_TIP).toUtf8().constData(), int(GetRValue(c)),
                                 int(GetGValue(c)), int(GetBValue(c)));
    }
    const ToolGroupInfo* group = FindToolGroup(id);
    const SubToolInfo* sub = group ? group->SubTool(m_state.SubToolOf(id)) : nullptr;
    return sub ? QString::fromUtf8(sub->tip) : QString();
}

bool CMainToolDlg::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return CPanelWnd::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const CPoint at(help->pos().x(), help->pos().y());
    int id = 0;
    // The swatches are tested by rectangle before any child window, and the foreground wins where
    // the two overlap.
    if (m_swatches.foreground.PtInRect(at))
        id = IDC_FOREGROUND_TIP;
    else if (m_swatches.backgroundSquare.PtInRect(at))
        id = IDC_BACKGROUND_TIP;
    else if (auto* button = dynamic_cast<CPanelWnd*>(childAt(help->pos())))
        id = int(button->GetDlgCtrlID());
    const QString text = ToolTipText(id);
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // The tips are as narrow as a word: every blank breaks the line.
    QToolTip::showText(help->globalPos(), QString(text).replace(u' ', u'\n'), this);
    return true;
}
