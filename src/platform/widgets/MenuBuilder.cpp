/*
 * Turns a nested menu description into Qt menus by recursion. FillMenuBar hands each top-level
 * entry to BuildPopup, which calls itself for nested popups with the menu under construction as
 * parent. Ownership follows that parent chain from the bar down.
 */
#include "platform/widgets/MenuBuilder.h"

#include "platform/CommandRouter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void MenuBuilder::FillMenuBar(QMenuBar* bar, const MenuDescription& menu)
{
    for (const MenuEntry& popup : menu.Popups())
        bar->addMenu(BuildPopup(popup, bar));
}

QMenu* MenuBuilder::BuildPopup(const MenuEntry& popup, QWidget* parent)
{
    auto* menu = new QMenu(popup.text, parent);
    for (const MenuEntry& item : popup.items) {
        switch (item.kind) {
        case MenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::Popup:
            menu->addMenu(BuildPopup(item, menu));
            break;
        case MenuEntry::Kind::Command: {
            QAction* action = MenuDescription::CreateAction(item, menu);
            menu->addAction(action);
            m_router.AddAction(action);
            break;
        }
        }
    }
    CommandRouter* router = &m_router;
    // The lambda captures the router and not this, so the builder may be gone by the time the menu
    // shows.
    QObject::connect(menu, &QMenu::aboutToShow, router, [router, menu] { router->UpdateActions(menu->actions()); });
    return menu;
}
