#pragma once

// The whole program driven as its users drive it: the main window with its
// real menus, bars and tools, dialogs answered through their hooks, mouse
// and keys sent to the canvas. Each journey step says what it did, so a
// failure names the step.

#include "app/CMainFrame.h"
#include "platform/CommandIds.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "platform/widgets/ModalDialog.h"
#include "program/MerPhotoProgram.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

class CPhotoDoc;
class CPhotoView;
class QAction;
class QDialog;

namespace journey {

// What a user can see of a document: its size, mode, layers with their
// pixels and properties, the selection's and the mask channel's coverage.
struct DocumentState {
    int width = 0, height = 0, mode = 0;
    struct Layer {
        std::string name;
        int x = 0, y = 0, blend = 0, opacity = 0;
        bool visible = false;
        std::vector<unsigned char> image, mask;
        bool operator==(const Layer&) const = default;
    };
    std::vector<Layer> layers;
    std::vector<unsigned char> selection, channel;
    bool operator==(const DocumentState&) const = default;
};
DocumentState StateOf(const CPhotoDoc& doc);
// Answers a file dialog with path and every other dialog with its defaults.
ModalDialogHook::Responder ChooseFile(const QString& path);
// The whole text at once into a dialog's edit, as a paste gives it, and
// the focus on to the next field.
void TypeInto(QDialog* dialog, int id, const char* text);
std::ostream& operator<<(std::ostream& out, const DocumentState& state);

class ProgramDriver : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CMainFrame& Frame() { return *program.Frame(); }
    CPhotoView* View() const;
    CPhotoDoc& Doc() const;

    // The menu bar's item for the command, after the idle update a user
    // would see; the test fails when there is none.
    QAction* MenuItem(UINT id);
    // Chooses the command from the menu bar; false (and a failure) when it
    // is shown disabled.
    bool Choose(UINT id);
    // As Choose, with the next modal dialog answered by respond.
    bool Choose(UINT id, ModalDialogHook::Responder respond);

    // File > New through its dialog.
    bool NewImage(int width, int height);
    // A tool by its key on the canvas, as the tool palette takes it.
    void ToolKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A left-button drag through image points of the active view.
    void Drag(std::vector<POINT> points, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Click(POINT point, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Until the undo worker and the render are done with the last step.
    void Settle();

    // Undo and redo from the Edit menu until nothing is left; the count.
    int UndoAll() { return RepeatWhileEnabled(ID_EDIT_UNDO); }
    int RedoAll() { return RepeatWhileEnabled(ID_EDIT_REDO); }
    int RepeatWhileEnabled(UINT id);

    QString Path(const char* name) const;

    // The one widget of a kind anywhere in the program (the bars are windows
    // of their own, and not every page is known to Qt's meta-objects).
    template <class T>
    T* Find() const
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* found = dynamic_cast<T*>(widget))
                return found;
        return nullptr;
    }

    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    QTemporaryDir dir;
    MerPhotoProgram program;
};

} // namespace journey
