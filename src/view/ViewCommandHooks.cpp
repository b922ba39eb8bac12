/*
 * Stores the command handlers, the delete worker and the message handlers in function-local
 * statics, each created on first use. Setting replaces what was stored before, for messages per
 * number.
 */
#include "view/ViewCommandHooks.h"

namespace {

std::vector<ViewCommandHook>& Hooks()
{
    static std::vector<ViewCommandHook> hooks;
    return hooks;
}

ViewDeleteWorker& DeleteWorker()
{
    static ViewDeleteWorker worker;
    return worker;
}

std::map<UINT, ViewMessageHandler>& MessageHooks()
{
    static std::map<UINT, ViewMessageHandler> hooks;
    return hooks;
}

} // namespace

void SetViewCommandHooks(std::vector<ViewCommandHook> hooks)
{
    Hooks() = std::move(hooks);
}

const std::vector<ViewCommandHook>& GetViewCommandHooks()
{
    return Hooks();
}

void SetViewDeleteWorker(ViewDeleteWorker worker)
{
    DeleteWorker() = std::move(worker);
}

const ViewDeleteWorker& GetViewDeleteWorker()
{
    return DeleteWorker();
}

void SetViewMessageHook(UINT msg, ViewMessageHandler handler)
{
    MessageHooks()[msg] = std::move(handler);
}

LRESULT SendViewMessageHook(CPhotoView& view, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto it = MessageHooks().find(msg);
    // Searching with find adds no entry for an unknown message; an empty handler answers 0 as
    // well.
    return it == MessageHooks().end() || !it->second ? 0 : it->second(view, wParam, lParam);
}
