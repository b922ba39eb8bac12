#pragma once

// Every modal dialog runs through DoModal, so tests can drive any dialog
// without a nested event loop that nobody would end.

#include "platform/MessageBox.h" // IDOK, IDCANCEL

#include <QDialog>

#include <functional>

// Runs the dialog modally; IDOK when it was accepted, IDCANCEL when it was
// rejected, otherwise the code it ended with. With a ModalDialogHook
// installed, the hook drives the dialog instead. Without a hook on a
// platform that has no screen ("offscreen", "minimal") there is nobody to
// answer: the dialog is cancelled at once and a note goes to stderr.
int DoModal(QDialog* dialog);

// Test stand-in for the user: while it lives, DoModal shows the dialog
// (without exec) and calls the responder, which may set the controls and
// then answers IDOK (DoModal calls accept()), IDCANCEL (reject()), or 0 when
// it ended the dialog itself. A dialog that refuses to end (accept() that
// keeps it open, as a failed range check does) gets the responder again, up
// to kMaxRounds times, and is then rejected. Hooks nest; the innermost one
// answers.
class ModalDialogHook {
public:
    using Responder = std::function<int(QDialog* dialog)>;
    static constexpr int kMaxRounds = 8;

    explicit ModalDialogHook(Responder responder);
    ~ModalDialogHook();
    ModalDialogHook(const ModalDialogHook&) = delete;
    ModalDialogHook& operator=(const ModalDialogHook&) = delete;

    // The number of dialogs this hook has driven.
    int Count() const { return m_count; }

private:
    friend int DoModal(QDialog* dialog);
    int Drive(QDialog* dialog);

    Responder m_responder;
    ModalDialogHook* m_previous;
    int m_count = 0;
};
