/*
 * Builds a popup menu from a menu description, asks the page for each command's state and returns
 * the id chosen. TrackPanelMenu does the whole round: load, find the popup by its text, fill,
 * show. While a PanelMenuHook lives, the newest one, held in g_hook, chooses instead and nothing
 * is shown.
 */
#include "panels/PanelMenu.h"

#include "platform/MenuDescription.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

PanelMenuHook* g_hook = nullptr;

// Recurses into submenus. seen is keyed by id, so the commands of all depths land in one map and a
// repeated id keeps its last state.
void FillMenu(QMenu* menu, const std::vector<MenuEntry>& items, const PanelMenuStates& states,
              PanelMenuHook::Items* seen)
{
    for (const MenuEntry& item : items) {
        switch (item.kind) {
        case MenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::Popup:
            FillMenu(menu->addMenu(item.text), item.items, states, seen);
            break;
        case MenuEntry::Kind::Command: {
            const PanelMenuItemState state = states ? states(item.id) : PanelMenuItemState{};
            (*seen)[item.id] = state;
            QAction* action = menu->addAction(item.text);
            action->setData(item.id);
            action->setEnabled(state.enabled);
            // Must precede setChecked, which has no effect on an action that is not checkable.
            action->setCheckable(state.checked);
            action->setChecked(state.checked);
            break;
        }
        }
    }
}

} // namespace

// Hooks nest: each keeps the one before it and puts it back when destroyed, so they must go in
// reverse order of creation.
PanelMenuHook::PanelMenuHook(Chooser chooser) : m_chooser(std::move(chooser)), m_previous(g_hook)
{
    g_hook = this;
}

PanelMenuHook::~PanelMenuHook()
{
    g_hook = m_previous;
}

UINT TrackPanelMenu(UINT resource, const QString& popup, CPoint screenPoint, const PanelMenuStates& states,
                    QWidget* owner)
{
    const std::optional<MenuDescription> description = MenuDescription::Load(resource);
    if (!description)
        return 0;
    const auto& popups = description->Popups();
    const auto found = std::find_if(popups.begin(), popups.end(), [&](const MenuEntry& e) { return e.text == popup; });
    if (found == popups.end())
        return 0;
    QMenu menu(owner);
    PanelMenuHook::Items items;
    FillMenu(&menu, found->items, states, &items);
    if (g_hook) {
        ++g_hook->m_count;
        g_hook->m_last = items;
        const UINT chosen = g_hook->m_chooser(items, screenPoint);
        // A greyed item cannot be chosen.
        const auto it = items.find(chosen);
        return it != items.end() && it->second.enabled ? chosen : 0;
    }
    // Blocks until the menu closes; an action picked in a submenu is returned too, null when
    // dismissed.
    const QAction* chosen = menu.exec(QPoint(screenPoint.x, screenPoint.y));
    return chosen ? chosen->data().toUInt() : 0;
}

// With a screen height of 1080 the limit is 732: a button bottom at 732 opens the menu there, one
// at 733 opens it from the button's top.
CPoint PanelMenuPointBelow(const QWidget& button)
{
    const QPoint corner = button.mapToGlobal(QPoint(0, 0));
    const int bottom = corner.y() + button.height();
    const int screenHeight = button.screen() ? button.screen()->geometry().height() : 0;
    return CPoint(corner.x(), bottom <= screenHeight - 348 ? bottom : corner.y());
}
