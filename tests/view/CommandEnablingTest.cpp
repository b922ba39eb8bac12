/*
 * Brings the application's main window into five states in turn, from no document to crop mode,
 * and checks the commands found in its menu bar against a table of what each state allows. Each
 * command is tested by the enabled state its menu entry shows and, if it has a shortcut, by a real
 * key press. A spy at the front of the routing chain swallows the commands, so the window stays in
 * its state while the keys are tried. The states build on one document that stays open, so they
 * must be entered in the order of the enum.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <vector>

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMerPhotoApp.h"
#include "app/PhotoShellDocument.h"
#include "imageops/ImageCommands.h"
#include "platform/CommandIds.h"
#include "platform/Commands.h"
#include "platform/MessageBoxHook.h"
#include "model/document/DocumentEdit.h"
#include "platform/ProfileSandbox.h"
#include "platform/widgets/ModalDialog.h"
#include "view/PhotoWindows.h"
#include "ViewTestSupport.h"

namespace {

// First in the routing chain: takes every command that its update request
// lets run, so the table sees which would act without running any of them.
class CommandSpy : public CCmdTarget {
public:
    // Returning true ends the routing here, so the real target behind the spy does not run.
    // Whether a command is enabled is still answered by those targets, as the spy overrides
    // nothing else.
    bool OnCommand(UINT id) override
    {
        ran.push_back(id);
        return true;
    }
    std::vector<UINT> ran;
};

// The order matters three times: it indexes kStateNames and the columns of a Row, and it is the
// order in which the test enters the states. Each state after kPlain keeps what the earlier ones
// did, so kBusy is also modified and at 16x.
enum State { kNone, kPlain, kModified, kTopZoom, kBusy, kStateCount };
const char* const kStateNames[kStateCount] = {"no document", "unchanged", "modified", "modified at 16x",
                                              "modified in crop mode at 16x"};

struct Row {
    UINT id;
    // One column for each State. Save, for example, is off without a document and on an unchanged
    // one, on from kModified, and off again in kBusy.
    bool enabled[kStateCount];
};

// Every menu command that some target carries out today, by state; every
// other command of the menus is disabled in all of them.
const Row kTable[] = {
    //                              none   plain  mod.   16x    busy
    {ID_FILE_NEW,                  {true,  true,  true,  true,  false}},
    {ID_FILE_OPEN,                 {true,  true,  true,  true,  false}},
    {ID_FILE_CLOSE,                {false, true,  true,  true,  true}},
    {ID_FILE_SAVE,                 {false, false, true,  true,  false}},
    {ID_FILE_SAVE_AS,              {false, true,  true,  true,  false}},
    {32772 /* save a copy */,      {false, true,  true,  true,  false}},
    {ID_FILE_PRINT,                {false, true,  true,  true,  false}},
    {ID_FILE_PRINT_SETUP,          {true,  true,  true,  true,  true}},
    {ID_FILE_MRU_FILE1,            {false, true,  true,  true,  true}},
    {ID_APP_EXIT,                  {true,  true,  true,  true,  false}},
    {32955 /* help */,             {true,  true,  true,  true,  true}},
    {ID_APP_ABOUT,                 {true,  true,  true,  true,  false}},
    {ID_VIEW_STATUS_BAR,           {true,  true,  true,  true,  false}},
    {ID_WINDOW_CASCADE,            {false, true,  true,  true,  false}},
    {ID_WINDOW_TILE_HORZ,          {false, true,  true,  true,  false}},
    {32778 /* preferences */,      {false, true,  true,  true,  false}},
    {32935 /* print options */,    {false, true,  true,  true,  false}},
    {32936 /* fill */,             {false, true,  true,  true,  false}},
    {32886 /* scanner choice */,   {true,  true,  true,  true,  false}},
    {32887 /* scan */,             {true,  true,  true,  true,  false}},
    // Screen capture: the five kinds and the options.
    {32888,                        {true,  true,  true,  true,  false}},
    {32889,                        {true,  true,  true,  true,  false}},
    {32890,                        {true,  true,  true,  true,  false}},
    {32891,                        {true,  true,  true,  true,  false}},
    {32892,                        {true,  true,  true,  true,  false}},
    {32893,                        {true,  true,  true,  true,  false}},
    {32894,                        {true,  true,  true,  true,  false}},
    // The viewer's folder list: an item acts whenever it is listed.
    {49152,                        {true,  true,  true,  true,  true}},
    {49153,                        {true,  true,  true,  true,  true}},
    {49154,                        {true,  true,  true,  true,  true}},
    {49155,                        {true,  true,  true,  true,  true}},
    {49156,                        {true,  true,  true,  true,  true}},
    {32792 /* select all */,       {false, true,  true,  true,  false}},
    {32970 /* load selection */,   {false, true,  true,  true,  false}},
    {32800 /* new layer */,        {false, true,  true,  true,  false}},
    {32801 /* duplicate layer */,  {false, true,  true,  true,  false}},
    {ID_VIEW_ZOOM_IN,              {false, true,  true,  false, false}},
    {ID_VIEW_ZOOM_OUT,             {false, true,  true,  true,  true}},
    {ID_VIEW_ACTUAL_PIXELS,        {false, true,  true,  true,  true}},
    {ID_VIEW_FIT_WINDOW,           {false, true,  true,  true,  true}},
    // The image operations; the layer turns need a layer that nothing fills around.
    {32817 /* hue/saturation */,   {false, true,  true,  true,  false}},
    {32818 /* contrast */,         {false, true,  true,  true,  false}},
    {32819 /* tones */,            {false, true,  true,  true,  false}},
    {32820 /* invert */,           {false, true,  true,  true,  false}},
    {32821 /* greyscale */,        {false, true,  true,  true,  false}},
    {32980 /* levels */,           {false, true,  true,  true,  false}},
    {32981 /* colour balance */,   {false, true,  true,  true,  false}},
    {32929 /* canvas flips */,     {false, true,  true,  true,  false}},
    {32933,                        {false, true,  true,  true,  false}},
    {32943 /* canvas turns */,     {false, true,  true,  true,  false}},
    {32944,                        {false, true,  true,  true,  false}},
    {32945,                        {false, true,  true,  true,  false}},
    {32946,                        {false, true,  true,  true,  false}},
    {32814 /* canvas size */,      {false, true,  true,  true,  false}},
    {32950 /* image size */,       {false, true,  true,  true,  false}},
    // The colour modes; the palette edit is for an indexed document only.
    {32956,                        {false, true,  true,  true,  false}},
    {32957,                        {false, true,  true,  true,  false}},
    {32958,                        {false, true,  true,  true,  false}},
    {32959,                        {false, true,  true,  true,  false}},
    {32960,                        {false, true,  true,  true,  false}},
    {32961,                        {false, true,  true,  true,  false}},
};

// Walks submenus depth first. An entry that opens a submenu is not collected itself, and entries
// with command id 0 are left out, as they have no command to look up.
void CollectCommands(QMenu* menu, std::vector<QAction*>* out)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            CollectCommands(action->menu(), out);
        else if (GetCommandId(action) != 0)
            out->push_back(action);
    }
}

class CommandEnabling : public testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath("picture.kpt");
        {
            // The inner block ends the document and closes the file, so its bytes are written out
            // before the application opens the path.
            CPhotoDoc doc;
            doctest::MakeNewDocument(doc, 120, 80);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(doctest::SaveToBytes(doc));
        }
        m_path = path;
        app.SetDocumentFactory([] { return std::make_unique<PhotoShellDocument>(); });
        app.SetNewImageDialog([](NewImageSettings&) { return false; });
        photowindows::Install(app);
        imageops::InstallImageCommands();
        ASSERT_TRUE(app.InitInstance());
        main = app.GetMainFrame();
        // The former chain is taken before SetChain, so the new function does not call itself. It
        // is asked again on each use rather than stored as a list, so the targets follow the
        // window that is active at the time, with the spy put in front.
        const auto chain = app.GetRouter().GetChain();
        app.GetRouter().SetChain([this, chain] {
            CommandRouter::Chain spied = chain();
            spied.insert(spied.begin(), &spy);
            return spied;
        });
        main->show();
        // Shortcuts need an active window, so the key presses would prove nothing before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }

    // Afresh in every state: opening a file rebuilds the menus' lists.
    std::vector<QAction*> Commands() const
    {
        std::vector<QAction*> commands;
        for (QAction* top : main->menuBar()->actions())
            if (top->menu())
                CollectCommands(top->menu(), &commands);
        return commands;
    }
    // Runs while the members still exist, so the spy and the temporary folder outlast the
    // application's shutdown.
    void TearDown() override { app.ExitInstance(); }

    // Adds one step to the state before it and undoes nothing. Only kPlain opens the file; the
    // later states work on that same document and fail at the frame check if it was not opened.
    void Enter(State state)
    {
        if (state == kPlain) {
            ASSERT_TRUE(app.OpenDocumentFile(m_path));
        }
        // Without a document there may be no frame, so the result is checked only after the early
        // return.
        CChildFrame* frame = dynamic_cast<CChildFrame*>(main->GetActiveDocumentWindow());
        if (state == kNone || state == kPlain)
            return;
        ASSERT_TRUE(frame);
        CPhotoView* view = frame->GetView();
        if (state == kModified)
            view->GetDocument()->SetModifiedFlag(TRUE);
        if (state == kTopZoom)
            view->SetZoomAt(16.0, 0, 0);
        if (state == kBusy)
            DocumentEdit(*view->GetDocument()).SetCropMode(TRUE);
        // The test sends its keys to the focus widget, so the view gets the focus as it would have
        // in use.
        view->SetFocus();
    }

    // Members are built in this order and destroyed in reverse, so the sandbox and both hooks are
    // in place before the application is constructed and outlast it.
    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    ModalDialogHook dialogs{[](QDialog*) { return IDCANCEL; }};
    QTemporaryDir dir;
    CMerPhotoApp app;
    CommandSpy spy;
    CMainFrame* main = nullptr;
    QString m_path;
};

TEST_F(CommandEnabling, EveryMenuCommandIsEnabledAndItsShortcutActsExactlyWhenItsRuleAllows)
{
    std::map<UINT, const Row*> rows;
    for (const Row& row : kTable)
        rows[row.id] = &row;
    // Guards against a menu walk that finds little or nothing, which would let the loops below
    // pass without checking anything.
    ASSERT_GT(Commands().size(), 90u);
    for (int state = 0; state < kStateCount; ++state) {
        Enter(State(state));
        // The loop reads the state shown by the entries, so they are refreshed after the state has
        // changed.
        app.GetRouter().UpdateAllActions();
        for (QAction* action : Commands()) {
            const UINT id = GetCommandId(action);
            const auto row = rows.find(id);
            // A command without a row is expected to be disabled in every state, so a newly
            // working menu command needs a row in kTable.
            const bool expected = row != rows.end() && row->second->enabled[state];
            EXPECT_EQ(action->isEnabled(), expected) << id << " " << qPrintable(action->text()) << ", "
                                                     << kStateNames[state];
            if (action->shortcuts().isEmpty())
                continue;
            // The opposite state first, as a stale menu might show it.
            action->setEnabled(!expected);
            // With the shown state reversed, the right result can only come from asking the rule
            // again when the key arrives. For Save on an unchanged document the entry now looks
            // enabled, yet its key must not reach the spy.
            spy.ran.clear();
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main;
            // Only the first key combination of the entry's primary shortcut is pressed.
            const QKeyCombination key = action->shortcut()[0];
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
            // Exactly one arrival counts as acting, so a key delivered twice fails where the
            // command is allowed. Other ids in the record are ignored.
            const bool acted = std::count(spy.ran.begin(), spy.ran.end(), id) == 1;
            EXPECT_EQ(acted, expected) << qPrintable(action->shortcut().toString()) << " for " << id << ", "
                                       << kStateNames[state];
        }
    }
}

} // namespace
