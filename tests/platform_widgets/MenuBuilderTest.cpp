/*
 * Builds menu bars and popups from descriptions, either loaded by number or parsed from JSON text,
 * and checks that their items reach command handlers. A triggered action goes through the router,
 * which asks its chain for targets, and the target counts the calls. Enabled states come from
 * update handlers, which run when a popup is about to show, on an explicit refresh, or when a
 * shortcut is pressed.
 */
#include "platform/widgets/MenuBuilder.h"

#include "platform/Commands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

class ExitTarget : public CCmdTarget {
public:
    ExitTarget()
    {
        MapCommand(ID_APP_EXIT, [this] { ++exits; });
        MapCommand(ID_FILE_SAVE, [this] { ++saves; });
    }
    // Kept apart from the constructor because only some tests need control over whether saving is
    // enabled.
    void MapSave(std::function<void(CCmdUI*)> update) { MapUpdate(ID_FILE_SAVE, std::move(update)); }
    int exits = 0;
    int saves = 0;
};

// A window's menu bar built from description, its commands routed to one
// target that handles exit and save.
struct RoutedMainMenu {
    // Members are destroyed in reverse order, so the window and its actions go first, then the
    // router, then the target it points to.
    ExitTarget app;
    CommandRouter router;
    QMainWindow window;

    explicit RoutedMainMenu(const MenuDescription& description)
    {
        // The chain is a callback and captures this, so the object has to stay at the same address
        // as long as the router is used.
        router.SetChain([this] { return CommandRouter::Chain{&app}; });
        MenuBuilder(router).FillMenuBar(window.menuBar(), description);
    }
};

// Keeps only actions that open a submenu, so separators and plain commands on the bar do not shift
// the indexes.
QList<QMenu*> TopMenus(QMenuBar* bar)
{
    QList<QMenu*> menus;
    for (QAction* action : bar->actions())
        if (action->menu())
            menus.append(action->menu());
    return menus;
}

} // namespace

TEST(MenuBuilder, MainMenuBarHasFileMenuWithRoutedExit)
{
    const auto description = MenuDescription::Load(128);
    ASSERT_TRUE(description);
    RoutedMainMenu main(*description);

    const QList<QMenu*> menus = TopMenus(main.window.menuBar());
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus[0]->title(), QStringLiteral("ﾌｧｲﾙ(&F)"));
    ASSERT_FALSE(menus[0]->actions().isEmpty());
    // Exit is expected to be the last entry of the first menu.
    QAction* exit = menus[0]->actions().last();
    EXPECT_EQ(GetCommandId(exit), ID_APP_EXIT);
    EXPECT_EQ(exit->text(), QStringLiteral("終了(&X)\tAlt+F4"));
    EXPECT_EQ(exit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));

    exit->trigger();
    EXPECT_EQ(main.app.exits, 1);
}

TEST(MenuBuilder, PopupRefreshesItsItemsWhenAboutToShow)
{
    // The resource number in the text matches the second argument of Parse, which selects the menu
    // to read.
    const auto description = MenuDescription::Parse(R"({"menus": [{"resource": 234, "popups": [
        {"text": "Edit", "items": [
            {"text": "Undo", "id": 57643},
            {"separator": true},
            {"text": "More", "items": [{"text": "Exit", "id": 57665}]}
        ]}]}]})",
                                                     234);
    ASSERT_TRUE(description);
    ExitTarget app; // handles exit only: undo has no handler anywhere
    CommandRouter router;
    router.SetChain([&app] { return CommandRouter::Chain{&app}; });
    QWidget owner;
    QMenu* popup = MenuBuilder(router).BuildPopup(description->Popups()[0], &owner);

    const QList<QAction*> items = popup->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[1]->isSeparator());
    ASSERT_NE(items[2]->menu(), nullptr);
    EXPECT_EQ(items[2]->menu()->title(), QStringLiteral("More"));
    QAction* exit = items[2]->menu()->actions().value(0);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(GetCommandId(exit), ID_APP_EXIT);

    // Building leaves the item enabled; only showing the popup decides its real state.
    ASSERT_TRUE(items[0]->isEnabled());
    // Qt emits aboutToShow from inside this call, so the states can be checked straight away
    // without running the event loop.
    popup->popup(QPoint(0, 0));
    EXPECT_FALSE(items[0]->isEnabled()) << "no target handles undo";
    // This item sits in a submenu that was not opened, and it must stay enabled because a target
    // handles exit.
    EXPECT_TRUE(exit->isEnabled());
    popup->hide();
}

TEST(MenuBuilder, ShortcutOfABuiltMenuRunsTheCommand)
{
    const auto description = MenuDescription::Load(128);
    ASSERT_TRUE(description);
    RoutedMainMenu main(*description);
    main.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main.window));

    // The key goes to the window and not to the action, so the exit count proves that the shortcut
    // is active while the menu stays closed.
    QTest::keyClick(&main.window, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(main.app.exits, 1);
}

// The shortcut asks its command's update handler at the moment the key is
// pressed, whatever state the action was last given.
TEST(MenuBuilder, ShortcutActsExactlyWhenItsCommandIsEnabledNow)
{
    const auto description = MenuDescription::Load(128);
    ASSERT_TRUE(description);
    RoutedMainMenu main(*description);
    bool enabled = false;
    // Captures the flag by reference, so later changes to it are seen at the next update without
    // mapping a new handler.
    main.app.MapSave([&](CCmdUI* ui) { ui->Enable(enabled); });
    main.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main.window));
    main.router.UpdateAllActions();

    enabled = true; // no refresh since: the action still shows disabled
    QTest::keyClick(&main.window, Qt::Key_S, Qt::ControlModifier);
    // The save runs although the action was last refreshed as disabled.
    EXPECT_EQ(main.app.saves, 1);

    main.router.UpdateAllActions();
    enabled = false; // the action still shows enabled
    QTest::keyClick(&main.window, Qt::Key_S, Qt::ControlModifier);
    // The count stays at 1: the key press asked the handler again and was refused, despite the
    // enabled look.
    EXPECT_EQ(main.app.saves, 1);
}
