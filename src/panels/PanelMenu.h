#pragma once

// The pages' popup menus (the layers page's menu and blend-mode menu): a
// popup of the menu description with each command item enabled and ticked
// as the page says, tracked at a screen point. The answer is the chosen
// command id, 0 when the menu was dismissed.

#include "platform/WinTypes.h"

#include <QString>

#include <functional>
#include <map>

class QWidget;

struct PanelMenuItemState {
    bool enabled = true;
    bool checked = false;
};
using PanelMenuStates = std::function<PanelMenuItemState(UINT id)>;

// Where a mode button's menu opens: at the button's left edge, below it, or
// from its top edge when its bottom lies below the screen height less 348.
CPoint PanelMenuPointBelow(const QWidget& button);

// popup names the menu resource's popup ("LayerMenu", "ChannelMenu").
UINT TrackPanelMenu(UINT resource, const QString& popup, CPoint screenPoint, const PanelMenuStates& states,
                    QWidget* owner);

// Test stand-in for the user: while it lives no menu is shown; the chooser
// sees every command item's state and answers the command chosen.
class PanelMenuHook {
public:
    using Items = std::map<UINT, PanelMenuItemState>;
    using Chooser = std::function<UINT(const Items& items, CPoint screenPoint)>;

    explicit PanelMenuHook(Chooser chooser);
    ~PanelMenuHook();
    PanelMenuHook(const PanelMenuHook&) = delete;
    PanelMenuHook& operator=(const PanelMenuHook&) = delete;

    // The states of the last menu tracked.
    const Items& LastItems() const { return m_last; }
    int Count() const { return m_count; }

private:
    friend UINT TrackPanelMenu(UINT, const QString&, CPoint, const PanelMenuStates&, QWidget*);
    Chooser m_chooser;
    PanelMenuHook* m_previous;
    Items m_last;
    int m_count = 0;
};
