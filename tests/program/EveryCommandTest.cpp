// Every command of the menus and of the canvas's context menu, in each of a
// few document states, run the way a user runs it (dialogs answered with
// their defaults): nothing crashes, a command shown disabled does nothing
// from its shortcut, and a command that changed the document undoes back
// to it exactly.

#include "ProgramDriver.h"

#include "app/CMDIClientWnd.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/undo/CUndoManager.h"
#include "platform/Commands.h"
#include "tools/ToolTable.h"
#include "view/CPhotoView.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>
#include <memory>
#include <map>
#include <set>

namespace journey {
namespace {

enum State { kNoDocument, kEmptyImage, kLayersAndSelection, kFloating, kIndexed, kCropPending, kStateCount };
const char* const kStateNames[kStateCount] = {"no document",         "an empty RGB image",
                                              "layers and a selection", "a floating selection",
                                              "an indexed image",      "a crop pending"};

// Commands that leave the program or reach outside it (the system's
// scanners, the screen, printers, a browser, other programs): each has its
// own tests with stand-ins.
const std::set<UINT> kOutside = {ID_APP_EXIT, ID_FILE_PRINT, 32886, 32887, 32888, 32889, 32890, 32891, 32892,
                                 32893, 32894, 32955, 49152, 49153, 49154, 49155, 49156};

// Showing the mask page puts a floating selection down into its layer,
// which is no step of its own.
const std::set<UINT> kMergesWithoutStep = {32859, 32860};

// Undo and redo are what the walk uses to go back; they have their own tests.
const std::set<UINT> kHistory = {ID_EDIT_UNDO, ID_EDIT_REDO};

void Collect(QMenu* menu, std::map<UINT, QAction*>* out)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            Collect(action->menu(), out);
        else if (const UINT id = GetCommandId(action))
            out->emplace(id, action);
    }
}

class EveryCommand : public ProgramDriver {
protected:
    void SetUp() override
    {
        // The scanners' library reads its configuration from here: none.
        qputenv("SANE_CONFIG_DIR", dir.path().toLocal8Bit());
        ProgramDriver::SetUp();
    }

    void CloseAll()
    {
        MessageBoxHook discard;
        discard.SetDefaultAnswer(IDNO);
        Frame().GetMDIClient()->closeAllSubWindows();
        QApplication::processEvents();
    }

    void Enter(State state)
    {
        CloseAll();
        if (state == kNoDocument)
            return;
        ASSERT_TRUE(NewImage(64, 48));
        if (state == kIndexed) {
            DocumentEdit(Doc()).SetColorMode(3);
            return;
        }
        if (state == kCropPending) {
            Frame().SetCurrentTool(TOOL_CROP);
            Drag({{8, 8}, {40, 30}});
            ASSERT_TRUE(Doc().IsCropMode());
            return;
        }
        if (state == kEmptyImage)
            return;
        ASSERT_TRUE(Choose(32800));
        ToolKey(Qt::Key_B);
        Drag({{5, 20}, {60, 20}});
        ToolKey(Qt::Key_M);
        Drag({{10, 10}, {40, 30}});
        ASSERT_TRUE(Doc().HasSelection());
        if (state == kFloating) {
            // The move tool lifts the selected pixels.
            ToolKey(Qt::Key_V);
            Drag({{20, 20}, {26, 24}});
            ASSERT_TRUE(Doc().IsFloating());
        }
    }

    // Whether the document is still in the state the walk is in.
    bool Holds(State state) const
    {
        if (state == kNoDocument)
            return !View();
        if (!View() || Doc().GetLayerCount() == 0)
            return false;
        switch (state) {
        case kIndexed:
            return Doc().GetColorMode() == 3;
        case kCropPending:
            return Doc().IsCropMode();
        case kLayersAndSelection:
            return Doc().HasSelection() && !Doc().IsFloating() && Doc().GetLayerCount() == 2;
        case kFloating:
            return Doc().IsFloating();
        default:
            return Doc().GetColorMode() == 0 && !Doc().HasSelection() && Doc().GetLayerCount() == 1;
        }
    }

    std::map<UINT, QAction*> Commands()
    {
        program.App().GetRouter().UpdateAllActions();
        std::map<UINT, QAction*> commands;
        for (QAction* top : Frame().menuBar()->actions())
            if (top->menu())
                Collect(top->menu(), &commands);
        return commands;
    }

    // The canvas's context menu as the user would open it now; the caller
    // deletes it.
    QMenu* ContextMenu()
    {
        CPhotoView* view = View();
        QMenu* menu = view ? view->BuildContextMenu(view->ContextMenuIndex()) : nullptr;
        if (menu)
            Q_EMIT menu->aboutToShow();
        return menu;
    }

    // Runs one command as a user would and checks what it left.
    void Run(State state, UINT id, QAction* action)
    {
        const std::string what = std::to_string(id) + " \"" + action->text().toStdString() + "\" with " +
                                 kStateNames[state];
        CPhotoView* view = View();
        const DocumentState before = view ? StateOf(Doc()) : DocumentState{};
        const int steps = view ? view->GetUndoManager()->GetUndoCount() : 0;
        {
            ModalDialogHook defaults([this](QDialog* dialog) {
                // Saves go to the test's own folder, each under a new name;
                // there is nothing to open (Qt's own dialog would ask
                // about a missing file in a box of its own).
                if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                    if (files->acceptMode() == QFileDialog::AcceptOpen)
                        return int(IDCANCEL);
                    files->selectFile(Path(("walk" + std::to_string(++m_files) + ".kpt").c_str()));
                }
                return int(IDOK);
            });
            action->trigger();
            QApplication::processEvents();
            Settle();
            // A shown-or-hidden switch (a bar, the status bar) is put back,
            // so the walk goes on in the window it started in.
            if (action->isCheckable()) {
                action->trigger();
                Settle();
            }
        }
        if (!view || View() != view)
            return;
        const DocumentState after = StateOf(Doc());
        if (after == before)
            return;
        const int recorded = view->GetUndoManager()->GetUndoCount() - steps;
        if (recorded <= 0 && kMergesWithoutStep.count(id) && before.layers.size() == after.layers.size())
            return;
        EXPECT_GT(recorded, 0) << what << " changed the document and recorded no undo step";
        if (recorded <= 0)
            return;
        for (int i = 0; i < recorded; ++i) {
            ASSERT_TRUE(Choose(ID_EDIT_UNDO)) << what;
        }
        EXPECT_EQ(StateOf(Doc()), before) << "undo after " << what << " (" << recorded << " steps)";
    }

    int m_files = 0;

    // A disabled command's shortcut, pressed on the canvas, changes nothing.
    void PressDisabled(State state, UINT id, QAction* action)
    {
        if (action->shortcuts().isEmpty() || !View())
            return;
        const DocumentState before = StateOf(Doc());
        const QKeyCombination key = action->shortcut()[0];
        ToolKey(key.key(), key.keyboardModifiers());
        Settle();
        EXPECT_EQ(StateOf(Doc()), before) << "the shortcut of disabled " << id << " acted with "
                                          << kStateNames[state];
    }
};

TEST_F(EveryCommand, RunsInEveryStateWithoutHarmAndUndoesWhatItChanged)
{
    for (int s = 0; s < kStateCount; ++s) {
        const State state = State(s);
        SCOPED_TRACE(kStateNames[state]);
        Enter(state);
        std::map<UINT, QAction*> commands = Commands();
        ASSERT_GT(commands.size(), 90u);
        for (const auto& [id, listed] : commands) {
            if (kOutside.count(id) || kHistory.count(id))
                continue;
            // Each command from the state afresh when the last one left it.
            std::map<UINT, QAction*> now = Commands();
            const auto it = now.find(id);
            if (it == now.end())
                continue;
            if (it->second->isEnabled())
                Run(state, id, it->second);
            else
                PressDisabled(state, id, it->second);
            if (HasFatalFailure())
                return;
            if (!Holds(state))
                Enter(state);
        }
        // The context menu's own greying, item by item.
        std::set<UINT> contextIds;
        if (std::unique_ptr<QMenu> menu{ContextMenu()}) {
            std::map<UINT, QAction*> items;
            Collect(menu.get(), &items);
            for (const auto& [id, action] : items)
                contextIds.insert(id);
        }
        for (UINT id : contextIds) {
            if (kOutside.count(id) || kHistory.count(id))
                continue;
            std::unique_ptr<QMenu> menu{ContextMenu()};
            std::map<UINT, QAction*> items;
            if (menu)
                Collect(menu.get(), &items);
            const auto it = items.find(id);
            if (it == items.end() || !it->second->isEnabled())
                continue;
            Run(state, id, it->second);
            if (HasFatalFailure())
                return;
            menu.reset();
            if (!Holds(state))
                Enter(state);
        }
    }
}

} // namespace
} // namespace journey
