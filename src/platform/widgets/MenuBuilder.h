#pragma once

// Builds menu bars and popup menus from a menu description. Every command
// item becomes a QAction routed through the router, and a popup refreshes its
// items' enabling, checks and texts just before it shows.

#include "platform/MenuDescription.h"

class CommandRouter;
class QMenu;
class QMenuBar;
class QWidget;

class MenuBuilder {
public:
    explicit MenuBuilder(CommandRouter& router) : m_router(router) {}

    void FillMenuBar(QMenuBar* bar, const MenuDescription& menu);
    QMenu* BuildPopup(const MenuEntry& popup, QWidget* parent);

private:
    CommandRouter& m_router;
};
