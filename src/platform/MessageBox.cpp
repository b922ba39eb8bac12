/*
 * Routes each message box to one process-wide handler, or answers it without a user when none is
 * installed. The AfxMessageBox forms resolve their strings and end in MessageBoxWithCaption, which
 * copies the handler from the slot and calls it. The slot's mutex guards installing and copying,
 * not the call itself.
 */
#include "platform/MessageBox.h"

#include "platform/ResStrings.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace {

struct HandlerSlot {
    QMutex mutex;
    MessageBoxHandler handler;
};

HandlerSlot& Slot()
{
    // Built on first use, so a handler can be installed even during static initialisation.
    static HandlerSlot slot;
    return slot;
}

int AnswerUnattended(const MessageBoxRequest& request)
{
    const int answer = MessageBoxDefaultAnswer(request.type);
    std::fprintf(stderr, "[message box, answered %d] %s: %s\n", answer, qUtf8Printable(request.caption),
                 qUtf8Printable(request.text));
    return answer;
}

} // namespace

// The order matters: MessageBoxDefaultAnswer picks from this list by position. It is never empty.
std::vector<int> MessageBoxButtons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int MessageBoxDefaultAnswer(UINT type)
{
    const std::vector<int> buttons = MessageBoxButtons(type);
    // MB_YESNO with MB_DEFBUTTON2 gives index 1, IDNO; with MB_DEFBUTTON4 the index is 3, past the
    // end, so IDYES.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    HandlerSlot& slot = Slot();
    QMutexLocker lock(&slot.mutex);
    std::swap(slot.handler, handler);
    return handler;
}

int MessageBoxWithCaption(const QString& text, const QString& caption, UINT type)
{
    MessageBoxHandler handler;
    {
        HandlerSlot& slot = Slot();
        QMutexLocker lock(&slot.mutex);
        // The copy keeps the callable alive if another thread replaces the handler during the
        // call.
        handler = slot.handler;
    }
    // Called outside the lock: a box may run a nested event loop in which
    // another box, or a change of handler, happens.
    const MessageBoxRequest request{text, caption, type};
    return handler ? handler(request) : AnswerUnattended(request);
}

int AfxMessageBox(const QString& text, UINT type, UINT /*helpId: there is no help file to open*/)
{
    return MessageBoxWithCaption(text, LoadResString(IDS_APP_TITLE), type);
}

int AfxMessageBox(UINT stringId, UINT type)
{
    return AfxMessageBox(LoadResString(stringId), type);
}
