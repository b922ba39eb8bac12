#pragma once

// Lookup tables that cost more to build than one tile's compositing:
// built once, kept for the process and shared by every thread, so that the
// tiles of a render and the renders after it find them ready. At most
// `capacity` are kept, the one used longest ago going first; a table in use
// stays alive until its last user lets it go. A lookup holds the lock only
// to find or place the entry; the table is built outside it, once, and a
// thread asking for it meanwhile waits for that build.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace compositor {

template <class Key, class Table>
class TableCache {
public:
    explicit TableCache(std::size_t capacity) : m_capacity(std::max<std::size_t>(capacity, 1)) {}

    // build(Table&) fills a new table for key.
    template <class Build>
    std::shared_ptr<const Table> Get(const Key& key, Build&& build)
    {
        const std::shared_ptr<Entry> entry = Find(key);
        std::call_once(entry->built, [&] { build(entry->table); });
        return std::shared_ptr<const Table>(entry, &entry->table);
    }

private:
    struct Entry {
        Key key;
        std::uint64_t lastUse = 0;
        std::once_flag built;
        Table table;
    };

    std::shared_ptr<Entry> Find(const Key& key)
    {
        const std::lock_guard lock(m_lock);
        ++m_clock;
        for (const std::shared_ptr<Entry>& entry : m_entries)
            if (entry->key == key) {
                entry->lastUse = m_clock;
                return entry;
            }
        if (m_entries.size() >= m_capacity)
            m_entries.erase(std::min_element(m_entries.begin(), m_entries.end(),
                                             [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; }));
        auto entry = std::make_shared<Entry>();
        entry->key = key;
        entry->lastUse = m_clock;
        m_entries.push_back(entry);
        return entry;
    }

    const std::size_t m_capacity;
    std::mutex m_lock;
    std::uint64_t m_clock = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

} // namespace compositor
