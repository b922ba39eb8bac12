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
