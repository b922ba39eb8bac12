/*
 * Runs a dialog to its end and reduces the outcome to one answer code. DoModal picks one of three
 * paths: the innermost hook, an immediate cancel, or a real exec(). The hooks form a stack through
 * g_hook, each one remembering its predecessor.
 */
#include "platform/widgets/ModalDialog.h"


#include <QGuiApplication>

#include <cstdio>

namespace {

// Modal dialogs belong to the user-interface thread, so the hook needs no lock.
ModalDialogHook* g_hook = nullptr;

// Accepted and IDOK are both 1 and pass through, as does a custom code such as 7; only Rejected,
// 0, has to become IDCANCEL, 2.
int ToDialogAnswer(int result)
{
    return result == QDialog::Rejected ? IDCANCEL : result;
}

bool HasNoScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform == u"offscreen" || platform == u"minimal";
}

} // namespace

ModalDialogHook::ModalDialogHook(Responder responder) : m_responder(std::move(responder)), m_previous(g_hook)
{
    g_hook = this;
}

ModalDialogHook::~ModalDialogHook()
{
    // This is right only when hooks end in the reverse order of their construction, as scoped
    // objects do.
    g_hook = m_previous;
}

int ModalDialogHook::Drive(QDialog* dialog)
{
    ++m_count;
    bool finished = false;
    int result = QDialog::Rejected;
    // The signal delivers the code even when the responder ends the dialog itself with done().
    const auto connection = QObject::connect(dialog, &QDialog::finished, [&](int r) {
        finished = true;
        result = r;
    });
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    for (int round = 0; round < kMaxRounds && !finished; ++round) {
        const int answer = m_responder(dialog);
        if (!finished && answer == IDOK)
            dialog->accept();
        else if (!finished && answer == IDCANCEL)
            dialog->reject();
    }
    if (!finished) {
        std::fprintf(stderr, "[modal dialog] %s did not end; cancelled\n", qUtf8Printable(dialog->windowTitle()));
        // The qualified call bypasses an override of reject() that might keep the dialog open.
        dialog->QDialog::reject();
    }
    // The slot refers to locals of this call, and the dialog may live on after it.
    QObject::disconnect(connection);
    return ToDialogAnswer(result);
}

int DoModal(QDialog* dialog)
{
    if (!dialog)
        return IDCANCEL;
    if (g_hook)
        return g_hook->Drive(dialog);
    if (HasNoScreen()) {
        std::fprintf(stderr, "[modal dialog] %s: no screen and no hook; cancelled\n",
                     qUtf8Printable(dialog->windowTitle()));
        return IDCANCEL;
    }
    return ToDialogAnswer(dialog->exec());
}
