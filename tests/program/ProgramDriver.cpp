/*
 * Turns user actions into menu triggers, dialog replies and mouse or key events on the live
 * program, and turns a document into a value that can be compared. Menu commands go through
 * MenuItem, which refreshes the actions before looking one up, so the enabled state a step sees is
 * the current one. Choose, Drag and Key finish in Settle, so a StateOf taken afterwards does not
 * race with the undo save or the render. View is looked up afresh for each step, since commands
 * may close or switch the active document. SetUp must have started the program before the other
 * steps can run.
 */
#include "ProgramDriver.h"

#include "app/CMDIClientWnd.h"
#include "app/CNewImageDlg.h"
#include "model/display/CDisplayCache.h"
#include "model/document/CPhotoDoc.h"
#include "model/layers/CLayer.h"
#include "model/layers/CMaskLayer.h"
#include "model/undo/CUndoManager.h"
#include "platform/CommandIds.h"
#include "platform/Commands.h"
#include "platform/Profile.h"
#include "model/dialogs/DialogItems.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <ostream>

namespace journey {
namespace {

void AppendRows(std::vector<unsigned char>* out, const KitBitmapHandle* bitmap)
{
    // A missing bitmap adds nothing, so a layer without a mask keeps an empty vector and differs
    // from one whose mask is all zero.
    if (!bitmap || !bitmap->Bits())
        return;
    // Rounds up to whole bytes and leaves out any row padding, whose content says nothing about
    // the picture: 10 pixels at 1 bit give (10 + 7) / 8 = 2 bytes, 3 pixels at 24 bits give 9.
    const int rowBytes = (bitmap->Width * bitmap->BitsPerPixel + 7) / 8;
    for (int y = 0; y < bitmap->Height; ++y)
        out->insert(out->end(), bitmap->Row(y), bitmap->Row(y) + rowBytes);
}

// Searches depth first and returns the first match. An action that opens a submenu is descended
// into, and its own id is not compared.
QAction* FindCommand(QMenu* menu, UINT id)
{
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            if (QAction* found = FindCommand(action->menu(), id))
                return found;
        } else if (GetCommandId(action) == id) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

ModalDialogHook::Responder ChooseFile(const QString& path)
{
    // The path is captured by value, because the responder runs later, when the caller's string
    // may be gone.
    return [path](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            files->selectFile(path);
        return int(IDOK);
    };
}

void TypeInto(QDialog* dialog, int id, const char* text)
{
    QLineEdit* edit = GetDlgItem<QLineEdit>(dialog, id);
    edit->setText(QString::fromUtf8(text));
    // QLineEdit::setText emits textChanged but not textEdited, so a dialog listening for typing
    // would miss the new value without this.
    Q_EMIT edit->textEdited(edit->text());
    // And on to the next field, where dialogs check what was typed.
    Q_EMIT edit->editingFinished();
}

DocumentState StateOf(const CPhotoDoc& doc)
{
    DocumentState state;
    state.width = doc.GetWidth();
    state.height = doc.GetHeight();
    state.mode = doc.GetColorMode();
    for (int i = 0; i < doc.GetLayerCount(); ++i) {
        const CLayer* layer = doc.GetUserLayerAt(i);
        DocumentState::Layer shown{layer->GetName().toStdString(), layer->GetX(), layer->GetY(),
                                   layer->GetBlendMode(), layer->GetOpacity(), layer->IsVisible(), {}, {}};
        AppendRows(&shown.image, layer->GetImage());
        AppendRows(&shown.mask, layer->GetMask());
        state.layers.push_back(std::move(shown));
    }
    // Without a selection the vector stays empty, which tells "nothing selected" apart from a
    // selection mask of zeros.
    if (doc.HasSelection())
        AppendRows(&state.selection, doc.GetRegion().GetMask());
    AppendRows(&state.channel, doc.GetMaskChannel().GetMask());
    return state;
}

namespace {

// A short fingerprint, so two states that differ show where.
unsigned Hash(const std::vector<unsigned char>& bytes)
{
    // Each byte is mixed in before the multiplication, so order counts, and unsigned overflow
    // simply wraps. The remainder keeps at most five digits, so different data can share a
    // fingerprint; it serves messages, while operator== decides equality. An empty buffer prints
    // as 36261.
    unsigned h = 2166136261u;
    for (unsigned char b : bytes)
        h = (h ^ b) * 16777619u;
    return h % 100000;
}

} // namespace

// GoogleTest finds this operator through the namespace and uses it to print both sides of a failed
// EXPECT_EQ on two states.
std::ostream& operator<<(std::ostream& out, const DocumentState& state)
{
    out << state.width << " x " << state.height << " mode " << state.mode << ", layers:";
    for (const DocumentState::Layer& layer : state.layers)
        out << " [" << layer.name << " at " << layer.x << "," << layer.y << " mode " << layer.blend << " "
            << layer.opacity << "% " << (layer.visible ? "shown" : "hidden") << ", " << layer.image.size()
            << " bytes #" << Hash(layer.image) << "/" << Hash(layer.mask) << "]";
    return out << ", selection " << state.selection.size() << " bytes #" << Hash(state.selection) << ", channel "
               << state.channel.size() << " bytes #" << Hash(state.channel);
}

void ProgramDriver::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // Journeys undo all the way back: more steps than the default ten.
    WriteProfileInt(QStringLiteral("Undo Section"), QStringLiteral("UndoLimit"), 100);
    // The undo limit is stored before this call so that it is already in place when the program
    // starts. A failed ASSERT here skips the test body, but TearDown still runs.
    ASSERT_TRUE(program.Start({}));
    Frame().show();
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    QApplication::processEvents();
}

void ProgramDriver::TearDown()
{
    // Documents left modified may ask about saving while they close; answering No lets teardown go
    // on without writing files.
    boxes.SetDefaultAnswer(IDNO);
    // The frame can be missing when SetUp failed early, so it is checked before it is used.
    if (program.Frame()) {
        Frame().GetMDIClient()->closeAllSubWindows();
        QApplication::processEvents();
    }
    program.Exit();
}

// Null when there is no main window or no active document window, as after the last picture is
// closed.
CPhotoView* ProgramDriver::View() const
{
    auto* child = dynamic_cast<CChildFrame*>(program.Frame() ? program.Frame()->GetActiveDocumentWindow() : nullptr);
    return child ? child->GetView() : nullptr;
}

// Needs an open document, because the view is dereferenced directly. Steps that may have closed it
// test View() first.
CPhotoDoc& ProgramDriver::Doc() const
{
    return *View()->GetDocument();
}

QAction* ProgramDriver::MenuItem(UINT id)
{
    program.App().GetRouter().UpdateAllActions();
    for (QAction* top : Frame().menuBar()->actions())
        if (top->menu())
            if (QAction* found = FindCommand(top->menu(), id))
                return found;
    // ADD_FAILURE does not leave the function, so callers still have to handle the null returned
    // below.
    ADD_FAILURE() << "no menu item for command " << id;
    return nullptr;
}

bool ProgramDriver::Choose(UINT id)
{
    QAction* item = MenuItem(id);
    if (!item)
        return false;
    if (!item->isEnabled()) {
        ADD_FAILURE() << "menu item " << id << " \"" << qPrintable(item->text()) << "\" is disabled";
        return false;
    }
    item->trigger();
    QApplication::processEvents();
    Settle();
    return true;
}

bool ProgramDriver::Choose(UINT id, ModalDialogHook::Responder respond)
{
    // The hook has to be in place before the command is triggered, since a modal dialog runs, and
    // must be answered, inside that call.
    ModalDialogHook hook(std::move(respond));
    const bool chosen = Choose(id);
    // More than one dialog is accepted. A missing dialog fails the test here but does not change
    // the returned value.
    EXPECT_GE(hook.Count(), 1) << "command " << id << " showed no dialog";
    return chosen;
}

bool ProgramDriver::NewImage(int width, int height)
{
    const bool chosen = Choose(ID_FILE_NEW, [width, height](QDialog* dialog) {
        TypeInto(dialog, CNewImageDlg::IDC_WIDTH, std::to_string(width).c_str());
        TypeInto(dialog, CNewImageDlg::IDC_HEIGHT, std::to_string(height).c_str());
        return int(IDOK);
    });
    // View() is tested before Doc() because Doc() dereferences it. The size check also catches a
    // dialog that ignored the typed numbers.
    return chosen && View() && Doc().GetWidth() == width && Doc().GetHeight() == height;
}

void ProgramDriver::ToolKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Qt gives keyboard focus only within the active window, and an earlier dialog or bar may have
    // taken activation.
    if (QApplication::activeWindow() != &Frame()) {
        Frame().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }
    View()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), View()) << "the canvas does not have the keyboard";
    QTest::keyClick(View(), key, modifiers);
    QApplication::processEvents();
}

void ProgramDriver::Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    ToolKey(key, modifiers);
    Settle();
}

// Needs at least one point, as the press uses the first and the release the last. Points are in
// image coordinates and are turned into client positions before any event is sent, so scrolling
// during the drag does not shift them.
void ProgramDriver::Drag(std::vector<POINT> points, Qt::KeyboardModifiers modifiers)
{
    CPhotoView* view = View();
    std::vector<QPoint> client;
    for (POINT p : points) {
        view->ImageToClient(&p);
        view->SubtractScrollOffset(&p);
        client.emplace_back(p.x, p.y);
    }
    QTest::mousePress(view, Qt::LeftButton, modifiers, client.front());
    for (size_t i = 1; i < client.size(); ++i) {
        // Intermediate moves, as a hand gives them.
        const QPoint from = client[i - 1], to = client[i];
        // Going from x = 10 to 190 gives moves at 55, 100, 145 and 190. Multiplying before
        // dividing makes the fourth move land exactly on the target.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(view, from + (to - from) * step / 4);
    }
    QTest::mouseRelease(view, Qt::LeftButton, modifiers, client.back());
    QApplication::processEvents();
    Settle();
}

void ProgramDriver::Click(POINT point, Qt::KeyboardModifiers modifiers)
{
    Drag({point, point}, modifiers);
}

void ProgramDriver::Settle()
{
    // After a close there may be no view left, and then only the pause below applies.
    if (CPhotoView* view = View()) {
        view->GetUndoManager()->WaitForSave();
        view->GetDocument()->GetDisplayCache().WaitForRender();
    }
    // A short wait lets the event loop block once, which runs the idle
    // updates (bars following the window, menu enabling) as a user's pause does.
    QEventLoop pause;
    QTimer::singleShot(5, &pause, &QEventLoop::quit);
    pause.exec();
}

int ProgramDriver::RepeatWhileEnabled(UINT id)
{
    int steps = 0;
    // The item is looked up again after each step because MenuItem refreshes the enabled state
    // that ends the loop. The cap of 1000 stops a command that never becomes disabled.
    for (QAction* item = MenuItem(id); item && item->isEnabled() && steps < 1000; item = MenuItem(id)) {
        item->trigger();
        Settle();
        ++steps;
    }
    return steps;
}

QString ProgramDriver::Path(const char* name) const
{
    return dir.filePath(QString::fromUtf8(name));
}

} // namespace journey
