/*
 * Turns mouse presses, releases and double clicks into Click, which updates a radio group, gives
 * the focus back and then notifies the parent. Check and focus live as bits in m_state, and
 * painting hands DrawButton a snapshot of them with the enabled state and the text. SetCheck only
 * changes the bits and repaints; it notifies nobody.
 */
#include "panels/CCustomButton.h"

#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

#include <QEvent>

BOOL CCustomButton::Create(const QString& text, DWORD style, const RECT& rc, QWidget* parent, UINT id)
{
    CreateChild(parent, id, rc);
    // Removing every bit first makes style the button's whole style.
    ModifyStyle(~DWORD(0), style);
    SetWindowText(text);
    show();
    return TRUE;
}

bool CCustomButton::IsRadio() const
{
    const DWORD kind = GetStyle() & BS_TYPEMASK;
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

void CCustomButton::SetCheck(int check)
{
    if (check == int(BST_INDETERMINATE))
        m_state |= BST_INDETERMINATE;
    else if (check)
        m_state |= BST_CHECKED;
    else
        m_state &= ~BST_CHECKED;
    Invalidate(FALSE);
}

void CCustomButton::DrawButton(CDC*, CRect, const State&) {}

void CCustomButton::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_MENU));
    const State state{BOOL((m_state & BST_CHECKED) != 0), BOOL((m_state & BST_FOCUS) != 0), BOOL(isEnabled()),
                      GetWindowText()};
    DrawButton(&dc, rc, state);
}

void CCustomButton::Click()
{
    // Of the automatic kinds only the radio button checks itself.
    if ((GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON && !(m_state & BST_CHECKED)) {
        // Checked before the notification goes out, so the parent reads the new state; an already
        // checked radio button leaves its group alone but still notifies.
        SetCheck(1);
        CheckInGroup();
    }
    if (!(m_state & BST_FOCUS))
        TakeFocus();
    SendToParent(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), AsParam());
}

// The button shows the focus for a moment and hands it to the main window.
void CCustomButton::TakeFocus()
{
    m_state |= BST_FOCUS;
    Invalidate(FALSE);
    FocusMainWindow();
    m_state &= ~BST_FOCUS;
    Invalidate(FALSE);
}

// The radio buttons next to this one, up to the next WS_GROUP, are its group.
void CCustomButton::CheckInGroup()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    std::vector<CCustomButton*> siblings;
    for (QObject* child : parent->children())
        if (auto* button = dynamic_cast<CCustomButton*>(child))
            siblings.push_back(button);
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end())
        return;
    auto first = self;
    // Walks back to the group's start: a WS_GROUP button, the first button, or the one after a
    // non-radio. With radios A (WS_GROUP), B, C and D (WS_GROUP), a click on C goes back to A, and
    // the loop below checks C, clears A and B and stops at D.
    while (!((*first)->GetStyle() & WS_GROUP) && first != siblings.begin() && (*(first - 1))->IsRadio())
        --first;
    for (auto it = first; it != siblings.end() && (*it)->IsRadio(); ++it) {
        if (it != first && ((*it)->GetStyle() & WS_GROUP))
            break;
        (*it)->SetCheck(*it == this && ((GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON) ? 1 : 0);
    }
}

void CCustomButton::ClickAt(CPoint point)
{
    // A release outside the button does not count as a click.
    if (rect().contains(point.x, point.y))
        Click();
}

void CCustomButton::OnLButtonDown(UINT, CPoint point) { ClickAt(point); }
void CCustomButton::OnLButtonUp(UINT, CPoint point) { ClickAt(point); }
void CCustomButton::OnLButtonDblClk(UINT, CPoint point) { ClickAt(point); }

void CCustomButton::changeEvent(QEvent* event)
{
    CPanelWnd::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        Invalidate(FALSE);
}
