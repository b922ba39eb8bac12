/*
 * Translates between Win32 message box ids and QMessageBox, with kButtons as the table for both
 * directions. A request from another thread is passed to the application's thread and runs the
 * same function there. The box is then filled from the request, run, and its clicked button looked
 * up in the table. Without an application object no box is shown and the default answer is
 * returned.
 */
#include "platform/widgets/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace {

struct ButtonInfo {
    int answer;
    QMessageBox::StandardButton button;
    const char16_t* text; // as the Japanese system labels it
};

constexpr ButtonInfo kButtons[] = {
    {IDOK, QMessageBox::Ok, u"OK"},
    {IDCANCEL, QMessageBox::Cancel, u"キャンセル"},
    {IDABORT, QMessageBox::Abort, u"中止(&A)"},
    {IDRETRY, QMessageBox::Retry, u"再試行(&R)"},
    {IDIGNORE, QMessageBox::Ignore, u"無視(&I)"},
    {IDYES, QMessageBox::Yes, u"はい(&Y)"},
    {IDNO, QMessageBox::No, u"いいえ(&N)"},
};

// An id that is not in the table yields the OK row, so the reference is always valid.
const ButtonInfo& InfoOf(int answer)
{
    for (const ButtonInfo& info : kButtons) {
        if (info.answer == answer)
            return info;
    }
    return kButtons[0];
}

QMessageBox::Icon IconOf(UINT type)
{
    // The type word also carries button bits, so the icon has to be masked out: MB_YESNO |
    // MB_ICONQUESTION is 0x24, and masked with 0xF0 it leaves 0x20, the question icon.
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

int ShowQtMessageBox(const MessageBoxRequest& request)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return MessageBoxDefaultAnswer(request.type);
    if (QThread::currentThread() != app->thread()) {
        // Widgets live on the user-interface thread: a box asked for by a
        // worker is shown there while the worker waits for the answer.
        int answer = MessageBoxDefaultAnswer(request.type);
        // Capturing locals by reference works because this call blocks until the slot has run. The
        // same connection type used on the application's own thread would deadlock, hence the
        // thread test above.
        QMetaObject::invokeMethod(app, [&] { answer = ShowQtMessageBox(request); }, Qt::BlockingQueuedConnection);
        return answer;
    }
    QMessageBox box(IconOf(request.type), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Otherwise Qt may take text containing tags for rich text and not show it literally.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    for (int answer : MessageBoxButtons(request.type)) {
        const ButtonInfo& info = InfoOf(answer);
        box.addButton(info.button)->setText(QString::fromUtf16(info.text));
    }
    box.setDefaultButton(InfoOf(MessageBoxDefaultAnswer(request.type)).button);
    box.exec();
    // A box closed by other means than a button answers its default button.
    const QAbstractButton* clicked = box.clickedButton();
    for (const ButtonInfo& info : kButtons) {
        // button() gives null for a button the box lacks. Without the test for clicked, a Yes/No
        // box with no clicked button would match the OK row, null against null, and answer IDOK.
        if (clicked && clicked == box.button(info.button))
            return info.answer;
    }
    return MessageBoxDefaultAnswer(request.type);
}

void InstallQtMessageBox()
{
    SetMessageBoxHandler(ShowQtMessageBox);
}
