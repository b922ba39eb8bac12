#pragma once

// A receiver of menu commands and their update requests. A target lists its
// handlers like a message map, by id or by id range; the first entry that
// matches an id wins. Derived classes may also override the lookup.

#include "platform/CCmdUI.h"
#include "platform/WinTypes.h"

#include <functional>
#include <vector>

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // True when this target handled the command.
    virtual bool OnCommand(UINT id);
    // True when this target answered the update request.
    virtual bool OnUpdateCommand(CCmdUI* ui);
    virtual bool HasCommandHandler(UINT id) const;

protected:
    void MapCommand(UINT id, std::function<void()> handler);
    void MapCommandRange(UINT first, UINT last, std::function<void(UINT id)> handler);
    void MapUpdate(UINT id, std::function<void(CCmdUI*)> handler) { MapUpdateRange(id, id, std::move(handler)); }
    void MapUpdateRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler);

    template <class T>
    void MapCommand(UINT id, void (T::*handler)())
    {
        MapCommand(id, [this, handler] { (static_cast<T*>(this)->*handler)(); });
    }
    template <class T>
    void MapCommandRange(UINT first, UINT last, void (T::*handler)(UINT))
    {
        MapCommandRange(first, last, [this, handler](UINT id) { (static_cast<T*>(this)->*handler)(id); });
    }
    template <class T>
    void MapUpdate(UINT id, void (T::*handler)(CCmdUI*))
    {
        MapUpdate(id, [this, handler](CCmdUI* ui) { (static_cast<T*>(this)->*handler)(ui); });
    }
    template <class T>
    void MapUpdateRange(UINT first, UINT last, void (T::*handler)(CCmdUI*))
    {
        MapUpdateRange(first, last, [this, handler](CCmdUI* ui) { (static_cast<T*>(this)->*handler)(ui); });
    }

private:
    template <class Handler>
    struct Entry {
        UINT first;
        UINT last;
        Handler handler;
        bool Matches(UINT id) const { return id >= first && id <= last; }
    };
    template <class Handler>
    static const Handler* Find(const std::vector<Entry<Handler>>& map, UINT id);

    std::vector<Entry<std::function<void(UINT)>>> m_commands;
    std::vector<Entry<std::function<void(CCmdUI*)>>> m_updates;
};
