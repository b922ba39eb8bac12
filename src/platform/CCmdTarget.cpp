/*
 * Routes command ids to handlers kept in two lists, one for commands and one for update requests.
 * Single ids are stored as ranges of one, so a lookup is one linear search in which earlier
 * entries hide later ones.
 */
#include "platform/CCmdTarget.h"

#include <algorithm>

template <class Handler>
const Handler* CCmdTarget::Find(const std::vector<Entry<Handler>>& map, UINT id)
{
    auto it = std::find_if(map.begin(), map.end(), [id](const auto& e) { return e.Matches(id); });
    // The pointer leads into the vector and becomes invalid as soon as an entry is added.
    return it == map.end() ? nullptr : &it->handler;
}

bool CCmdTarget::OnCommand(UINT id)
{
    const auto* found = Find(m_commands, id);
    if (!found)
        return false;
    // A copy, so a handler may add entries to the map it was found in.
    auto handler = *found;
    handler(id);
    return true;
}

bool CCmdTarget::OnUpdateCommand(CCmdUI* ui)
{
    const auto* found = Find(m_updates, ui->m_nID);
    if (!found)
        return false;
    // Copied for the same reason as in OnCommand.
    auto handler = *found;
    handler(ui);
    return true;
}

bool CCmdTarget::HasCommandHandler(UINT id) const
{
    return Find(m_commands, id) != nullptr;
}

void CCmdTarget::MapCommand(UINT id, std::function<void()> handler)
{
    MapCommandRange(id, id, [handler = std::move(handler)](UINT) { handler(); });
}

void CCmdTarget::MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    // The ends may come in either order; Matches needs first to be the smaller.
    m_commands.push_back({std::min(first, last), std::max(first, last), std::move(handler)});
}

void CCmdTarget::MapUpdateRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler)
{
    m_updates.push_back({std::min(first, last), std::max(first, last), std::move(handler)});
}
