/*
 * Tests how a command id travels along a chain of targets, and how the same chain decides the
 * state of the actions bound to that id. Targets write each call to a shared log, so most tests
 * compare the log with the exact expected sequence. Running a command first asks the update
 * handlers and then looks for a command handler, and the two may sit in different targets. Later
 * tests cover id ranges, null targets, action state, idle refresh and failed allocation.
 */
#include "platform/Commands.h"
#include "platform/MessageBoxHook.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

// Both ends belong to the range; the range test also probes the ids just outside them.
constexpr UINT kPluginFirst = 0xD000;
constexpr UINT kPluginLast = 0xD7FF;

// A target that handles the commands it is given and logs who ran what.
class Target : public CCmdTarget {
public:
    Target(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void Handle(UINT id)
    {
        // The entry is the name and the decimal id, such as "view:57634". The lambda keeps this,
        // so a target must stay at its address while its handlers can run.
        MapCommand(id, [this, id] { m_log.push_back(m_name + ":" + std::to_string(id)); });
    }
    void HandleUpdate(UINT id, std::function<void(CCmdUI*)> update)
    {
        MapUpdate(id, [this, update](CCmdUI* ui) {
            // Logged before the handler runs, so a target that passes the request on still shows
            // up as asked.
            m_log.push_back(m_name + ":update");
            update(ui);
        });
    }
    using CCmdTarget::MapCommandRange;
    using CCmdTarget::MapCommand;

private:
    std::string m_name;
    // Held by reference, so the log must outlive the target; every target in a test writes to the
    // same one, which preserves the order across targets.
    std::vector<std::string>& m_log;
};

// Member order matters here: the log is constructed before the targets that refer to it, and the
// router is destroyed before the targets its chain points to.
class RouterTest : public testing::Test {
protected:
    RouterTest()
    {
        router.SetChain([this] { return CommandRouter::Chain{&view, &doc, &child, &main, &app}; });
    }
    std::vector<std::string> log;
    Target view{"view", log}, doc{"doc", log}, child{"child", log}, main{"main", log}, app{"app", log};
    CommandRouter router;
};

// One row of the routing table: the targets that get a handler for the same id, and the one
// expected to run it.
struct RoutingCase {
    const char* name;
    std::set<std::string> handlers;
    const char* taker; // nullptr: nobody runs it
};

class RoutingOrder : public RouterTest, public testing::WithParamInterface<RoutingCase> {};

TEST_P(RoutingOrder, FirstTakerInChainOrderWins)
{
    std::map<std::string, Target*> byName{{"view", &view}, {"doc", &doc}, {"child", &child}, {"main", &main}, {"app", &app}};
    // The set is sorted by name, so handlers are not registered in chain order; the winner must
    // come from the chain, not from registration.
    for (const std::string& name : GetParam().handlers)
        byName[name]->Handle(ID_EDIT_COPY);

    const bool taken = router.Execute(ID_EDIT_COPY);
    if (!GetParam().taker) {
        EXPECT_FALSE(taken);
        EXPECT_TRUE(log.empty());
        return;
    }
    EXPECT_TRUE(taken);
    // Comparing the whole log also proves that no later target ran; 57634 is ID_EDIT_COPY in
    // decimal.
    EXPECT_EQ(log, std::vector<std::string>{std::string(GetParam().taker) + ":57634"});
}

// Each row from the first to AppLast removes the targets ahead of the next expected taker, so
// together they pin down the full order. The row name becomes part of the test name and must
// therefore be unique.
INSTANTIATE_TEST_SUITE_P(Chain, RoutingOrder,
                         testing::Values(RoutingCase{"AllHandle", {"view", "doc", "child", "main", "app"}, "view"},
                                         RoutingCase{"DocumentBeforeFrames", {"doc", "child", "main", "app"}, "doc"},
                                         RoutingCase{"ChildFrameBeforeMainFrame", {"child", "main"}, "child"},
                                         RoutingCase{"MainFrameBeforeApp", {"main", "app"}, "main"},
                                         RoutingCase{"AppLast", {"app"}, "app"},
                                         RoutingCase{"Nobody", {}, nullptr}),
                         [](const testing::TestParamInfo<RoutingCase>& info) { return std::string(info.param.name); });

TEST_F(RouterTest, UnhandledCommandIsDisabledAndHandledOneEnabled)
{
    main.Handle(ID_EDIT_UNDO);
    QAction handled, unhandled;
    SetCommandId(&handled, ID_EDIT_UNDO);
    SetCommandId(&unhandled, ID_EDIT_REDO);
    // Starts opposite to the expected result, so the refresh has to enable it actively.
    handled.setEnabled(false);
    router.UpdateActions({&handled, &unhandled});
    EXPECT_TRUE(handled.isEnabled());
    EXPECT_FALSE(unhandled.isEnabled());
}

// The undo pattern: the view decides the enabling, the main frame acts.
TEST_F(RouterTest, UpdateAndCommandAreRoutedSeparately)
{
    bool undoable = true;
    view.HandleUpdate(ID_EDIT_UNDO, [&](CCmdUI* ui) { ui->Enable(undoable); });
    main.Handle(ID_EDIT_UNDO);

    // The view has only an update handler and the main frame only a command handler, so the log
    // shows the enabling check first and the command second.
    EXPECT_TRUE(router.Execute(ID_EDIT_UNDO));
    EXPECT_EQ(log, (std::vector<std::string>{"view:update", "main:57643"}));

    // A stale menu or shortcut state must not run a command that is now disabled.
    log.clear();
    undoable = false;
    EXPECT_FALSE(router.Execute(ID_EDIT_UNDO));
    EXPECT_EQ(log, std::vector<std::string>{"view:update"});
}

TEST_F(RouterTest, UpdateHandlerThatLeavesEnablingAloneKeepsTheState)
{
    // The document has no command handler for this id. The action stays enabled only because an
    // update handler answered, even though it never called Enable.
    doc.HandleUpdate(ID_FILE_SAVE, [](CCmdUI* ui) { ui->SetText(QStringLiteral("保存(&S)\tCtrl+S")); });
    QAction action;
    SetCommandId(&action, ID_FILE_SAVE);
    router.UpdateActions({&action});
    EXPECT_TRUE(action.isEnabled()) << "answered by the document, so no automatic disabling";
    EXPECT_EQ(action.text(), QStringLiteral("保存(&S)\tCtrl+S"));
}

// A view's rule that has no objection lets the targets after it decide;
// one that objects ends the request there.
TEST_F(RouterTest, UpdateHandlerThatContinuesRoutingLeavesTheDecisionToLaterTargets)
{
    bool busy = false;
    bool appAllows = true;
    view.HandleUpdate(ID_FILE_NEW, [&](CCmdUI* ui) {
        if (busy)
            ui->Enable(FALSE);
        else
            ui->ContinueRouting();
    });
    app.HandleUpdate(ID_FILE_NEW, [&](CCmdUI* ui) { ui->Enable(appAllows); });
    app.Handle(ID_FILE_NEW);
    QAction action;
    SetCommandId(&action, ID_FILE_NEW);

    struct Case {
        bool busy, appAllows, enabled;
        std::vector<std::string> asked;
    };
    // In the first two rows the view passes the request on and the application's answer counts. In
    // the third the view disables the action, so the application is not asked although it would
    // allow it.
    const Case cases[] = {
        {false, true, true, {"view:update", "app:update"}},
        {false, false, false, {"view:update", "app:update"}},
        {true, true, false, {"view:update"}},
    };
    for (const Case& c : cases) {
        busy = c.busy;
        appAllows = c.appAllows;
        log.clear();
        router.UpdateActions({&action});
        EXPECT_EQ(action.isEnabled(), c.enabled) << c.busy << c.appAllows;
        EXPECT_EQ(log, c.asked) << c.busy << c.appAllows;
    }

    // Continuing past every target ends in the default: enabled only when handled.
    view.HandleUpdate(ID_EDIT_PASTE, [](CCmdUI* ui) { ui->ContinueRouting(); });
    // No target handles paste as a command, so the default disables it.
    QAction paste;
    SetCommandId(&paste, ID_EDIT_PASTE);
    router.UpdateActions({&paste});
    EXPECT_FALSE(paste.isEnabled());
}

TEST_F(RouterTest, RangesReachTheirHandlerWithTheIdAndFirstEntryWins)
{
    std::vector<UINT> ranged;
    app.MapCommandRange(kPluginFirst, kPluginLast, [&](UINT id) { ranged.push_back(id); });
    // This id already lies inside the range mapped above. Were this entry to win, a 0 would appear
    // in the list instead of kPluginFirst + 5.
    app.MapCommand(kPluginFirst + 5, [&] { ranged.push_back(0); });

    for (UINT id : {kPluginFirst, kPluginFirst + 5, kPluginLast}) {
        EXPECT_TRUE(router.Execute(id)) << id;
    }
    EXPECT_FALSE(router.Execute(kPluginLast + 1));
    EXPECT_FALSE(router.Execute(kPluginFirst - 1));
    EXPECT_EQ(ranged, (std::vector<UINT>{kPluginFirst, kPluginFirst + 5, kPluginLast}));
}

TEST(Router, NullTargetsAndNoChainAreSkipped)
{
    std::vector<std::string> log;
    Target app("app", log);
    app.Handle(ID_APP_EXIT);
    CommandRouter router;
    EXPECT_FALSE(router.Execute(ID_APP_EXIT)) << "no chain set";
    router.SetChain([&app] { return CommandRouter::Chain{nullptr, nullptr, &app}; });
    EXPECT_TRUE(router.Execute(ID_APP_EXIT));
    EXPECT_EQ(log, std::vector<std::string>{"app:57665"});
}

TEST_F(RouterTest, CmdUIStateReachesTheAction)
{
    // Captured by reference, so changing these values later alters what the handlers report on the
    // next refresh.
    int check = 1;
    bool radio = true;
    view.HandleUpdate(ID_VIEW_TOOLBAR, [&](CCmdUI* ui) {
        EXPECT_EQ(ui->m_nID, ID_VIEW_TOOLBAR);
        ui->Enable(FALSE);
        ui->SetCheck(check);
        ui->SetText(QStringLiteral("ﾂｰﾙﾊﾞｰ(&T)"));
    });
    view.HandleUpdate(ID_VIEW_STATUS_BAR, [&](CCmdUI* ui) { ui->SetRadio(radio); });
    QAction toolbar, statusbar;
    SetCommandId(&toolbar, ID_VIEW_TOOLBAR);
    SetCommandId(&statusbar, ID_VIEW_STATUS_BAR);

    router.UpdateActions({&toolbar, &statusbar});
    EXPECT_FALSE(toolbar.isEnabled());
    // The action was never made checkable here; SetCheck has to do that before a check mark can
    // show.
    EXPECT_TRUE(toolbar.isCheckable());
    EXPECT_TRUE(toolbar.isChecked());
    EXPECT_EQ(toolbar.text(), QStringLiteral("ﾂｰﾙﾊﾞｰ(&T)"));
    EXPECT_TRUE(statusbar.isChecked());
    // SetRadio places the action in an exclusive group, which is what sets it apart from a plain
    // check mark.
    ASSERT_NE(statusbar.actionGroup(), nullptr);
    EXPECT_TRUE(statusbar.actionGroup()->isExclusive());

    check = 0;
    radio = false;
    router.UpdateActions({&toolbar, &statusbar});
    EXPECT_FALSE(toolbar.isChecked());
    EXPECT_FALSE(statusbar.isChecked()) << "a radio mark must be removable again";
}

TEST_F(RouterTest, TriggeredActionRunsItsCommandAndIdleUpdateRefreshesAll)
{
    bool enabled = false;
    app.Handle(ID_FILE_NEW);
    view.HandleUpdate(ID_FILE_NEW, [&](CCmdUI* ui) { ui->Enable(enabled); });
    // The router is the parent, so the action is still freed if an assertion ends the test early.
    // Deleting it by hand below also removes it from the router's children.
    auto* action = new QAction(&router);
    SetCommandId(action, ID_FILE_NEW);
    router.AddAction(action);
    router.AddAction(action); // once is enough: a second add must not run it twice
    QCoreApplication::processEvents();
    EXPECT_FALSE(action->isEnabled()) << "an added action is refreshed at idle";

    enabled = true;
    router.RequestIdleUpdate();
    EXPECT_FALSE(action->isEnabled()) << "the refresh waits for the event loop";
    QCoreApplication::processEvents();
    ASSERT_TRUE(action->isEnabled());

    // The refreshes above have already logged view:update, so clear them to see only what the
    // trigger causes.
    log.clear();
    action->trigger();
    // Triggering goes through the same enabling check as Execute. One pair of entries shows that
    // adding the action twice did not connect it twice.
    EXPECT_EQ(log, (std::vector<std::string>{"view:update", "app:57600"}));

    delete action;
    router.UpdateAllActions(); // a deleted action is forgotten, not touched
}

// An allocation that fails in a command ends it with the message; nothing reaches the event loop.
TEST_F(RouterTest, OutOfMemoryInACommandShowsTheMessage)
{
    doc.MapCommand(ID_EDIT_COPY, [] { throw std::bad_alloc(); });
    // Must exist before the command runs, so that it records the message box.
    MessageBoxHook boxes;
    bool taken = false;
    EXPECT_NO_THROW(taken = router.Execute(ID_EDIT_COPY));
    // A handler that throws still counts as having taken the command; the flag started as false,
    // so true can only come from Execute.
    EXPECT_TRUE(taken);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾒﾓﾘが不足しています。"));
}

TEST(Commands, ActionWithoutIdHasCommandZero)
{
    QAction action;
    // Zero means that no command is bound, and a null action gives the same answer, so callers
    // need no separate null check.
    EXPECT_EQ(GetCommandId(&action), 0u);
    EXPECT_EQ(GetCommandId(nullptr), 0u);
    SetCommandId(&action, 0xDFFF);
    EXPECT_EQ(GetCommandId(&action), 0xDFFFu);
}

} // namespace
