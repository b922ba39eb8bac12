/*
 * Checks which pop-up menu the view picks, which of its items are enabled and where it opens. The
 * choice depends on the tool selected in the fake host, that tool's state and the document's
 * selection. Items get their state when a menu emits aboutToShow, so the tests raise that signal
 * themselves and need not show the menu. Commands travel from the menu through a router whose
 * chain holds just the view.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include <map>

#include "model/document/DocumentEdit.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/Commands.h"
#include "platform/ProfileSandbox.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::ViewWindow;

struct MenuCase {
    int tool;
    bool selection;
    bool shapeInProgress;
    bool cropArmed;
    int popup;  // -1: none
};

TEST(ContextMenu, ThePopUpFollowsTheToolAndTheSelection)
{
    ProfileSandbox sandbox;
    ViewWindow w{40, 30, 120, 90};
    w.Init();
    // A selection beats an armed crop (tool 20 gives 1, not 2), and a shape in progress suppresses
    // the menu even with a selection. Tools 22, 9 and 17 show their own pop-up although there is a
    // selection.
    const MenuCase cases[] = {
        {0, false, false, false, 0},  {0, true, false, false, 1}, {10, true, false, false, 1},
        {19, false, true, false, -1}, {0, true, true, false, -1}, {2, false, false, false, 3},
        {22, true, false, false, 3},  {4, false, false, false, 4}, {9, true, false, false, 4},
        {16, false, false, false, 5}, {17, true, false, false, 6}, {20, false, false, false, 0},
        {20, false, false, true, 2},  {20, true, false, true, 1}, {12, true, false, false, -1},
        {1, false, false, false, -1},
    };
    for (const MenuCase& c : cases) {
        w.host.Select(c.tool);
        // Both flags are written for each row, also when false, because the host keeps its tools
        // and 0 and 20 come up several times.
        w.host.Tool(c.tool).shapeInProgress = c.shapeInProgress;
        w.host.Tool(c.tool).cropArmed = c.cropArmed;
        if (c.selection)
            DocumentEdit(w.doc).Region().CreateRect(1, 1, 9, 9, 0, 0);
        else
            DocumentEdit(w.doc).Region().Deselect();
        EXPECT_EQ(w.view->ContextMenuIndex(), c.popup) << "tool " << c.tool << " selection " << c.selection;
    }
    // Tool 2 without a selection gave pop-up 3 above, so the pressed button alone makes the
    // difference.
    w.host.Tool(2).flags.buttonDown = TRUE;
    w.host.Select(2);
    EXPECT_EQ(w.view->ContextMenuIndex(), -1) << "while painting";
}

// Which items of the shown pop-up are enabled, by command id.
std::map<UINT, bool> Shown(QMenu* menu)
{
    QMetaObject::invokeMethod(menu, "aboutToShow");
    std::map<UINT, bool> enabled;
    // Actions without a command id, such as separators, give 0 and are left out.
    for (QAction* action : menu->actions())
        if (UINT id = GetCommandId(action))
            enabled[id] = action->isEnabled();
    // The caller hands over the menu, so its pointer must not be used after this call.
    delete menu;
    return enabled;
}

// A view whose menus route to it alone.
struct ContextMenuWindow : testing::Test {
    ProfileSandbox sandbox;
    ViewWindow w{40, 30, 120, 90};
    CommandRouter router;
    void SetUp() override
    {
        w.Init();
        router.SetChain([this] { return CommandRouter::Chain{w.view}; });
        w.view->SetCommandRouter(&router);
    }
};

TEST_F(ContextMenuWindow, ItsItemsAreGreyedByTheirOwnRulesAndActOnTheView)
{

    std::map<UINT, bool> items = Shown(w.view->BuildContextMenu(0));
    // at() throws for an id that is not there, so this also checks that the item exists.
    EXPECT_TRUE(items.at(32792));
    EXPECT_FALSE(items.at(32802)) << "deleting the only layer";

    DocumentEdit(w.doc).Region().CreateRect(1, 1, 9, 9, 0, 0);
    items = Shown(w.view->BuildContextMenu(1));
    EXPECT_TRUE(items.at(ID_EDIT_COPY));
    EXPECT_TRUE(items.at(32793));
    DocumentEdit(w.doc).SetCropMode(TRUE);
    items = Shown(w.view->BuildContextMenu(1));
    EXPECT_FALSE(items.at(ID_EDIT_COPY)) << "unlike the Edit menu's";
    EXPECT_FALSE(items.at(ID_EDIT_CUT));
    EXPECT_FALSE(items.at(32793));
    DocumentEdit(w.doc).SetCropMode(FALSE);

    // An item runs its command on the view.
    QMenu* menu = w.view->BuildContextMenu(1);
    // A disabled QAction ignores trigger(), so the states have to be brought up to date first.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    for (QAction* action : menu->actions())
        if (GetCommandId(action) == 32793)
            action->trigger();
    delete menu;
    EXPECT_FALSE(w.doc.HasSelection());
}

TEST_F(ContextMenuWindow, FromTheKeyboardItOpensOverTheView)
{
    w.host.Select(17);
    // A keyboard request carries no usable mouse position, here (-1, -1), so the view has to
    // choose a place itself.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
    QApplication::sendEvent(w.view, &event);
    // sendEvent returns with the menu still open, so it can be found as a child of the view.
    QMenu* shown = w.view->findChild<QMenu*>();
    ASSERT_TRUE(shown);
    // The position of a pop-up is in screen coordinates, so the view's rectangle is converted
    // before the two are compared.
    const QRect view(w.view->mapToGlobal(QPoint(0, 0)), w.view->size());
    EXPECT_TRUE(view.contains(shown->pos())) << shown->pos().x() << "," << shown->pos().y();
    shown->close();
}

} // namespace
