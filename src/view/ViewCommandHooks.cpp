#include "view/ViewCommandHooks.h"

namespace {

std::vector<ViewCommandHook>& Hooks()
{
    static std::vector<ViewCommandHook> hooks;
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
