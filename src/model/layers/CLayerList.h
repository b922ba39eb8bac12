#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <list>

class CLayer;

// The document's layers, bottom first. The document owns the layers; a list
// keeps positions stable while layers are inserted or taken out around them.
// A const list hands out const layers: a layer is changed only through the
// mutable list an open document edit gives.
class CLayerList {
    using Items = std::list<CLayer*>;

public:
    using value_type = CLayer*;
    using iterator = Items::iterator;

    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = const CLayer*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = const CLayer*;

        const_iterator() = default;
        const_iterator(Items::const_iterator it) : m_it(it) {}
        const_iterator(iterator it) : m_it(it) {}

        const CLayer* operator*() const { return *m_it; }
        const_iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_it++); }
        const_iterator& operator--()
        {
            --m_it;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(m_it--); }
        friend bool operator==(const_iterator a, const_iterator b) { return a.m_it == b.m_it; }
        Items::const_iterator base() const { return m_it; }

    private:
        Items::const_iterator m_it;
    };
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    CLayerList() = default;
    CLayerList(std::initializer_list<CLayer*> layers) : m_items(layers) {}

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.cbegin(); }
    const_iterator end() const { return m_items.cend(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    const CLayer* front() const { return m_items.front(); }
    CLayer* back() { return m_items.back(); }
    const CLayer* back() const { return m_items.back(); }

    iterator insert(const_iterator pos, CLayer* layer) { return m_items.insert(pos.base(), layer); }
    iterator erase(const_iterator pos) { return m_items.erase(pos.base()); }
    // Puts layer in the place of the one at pos.
    void replace(const_iterator pos, CLayer* layer) { *Mutable(pos) = layer; }
    void push_back(CLayer* layer) { m_items.push_back(layer); }
    void remove(const CLayer* layer)
    {
        m_items.remove_if([layer](const CLayer* item) { return item == layer; });
    }
    // The same place, to change the list there.
    iterator Mutable(const_iterator pos) { return m_items.erase(pos.base(), pos.base()); }
    void clear() { m_items.clear(); }
    // Moves the element at from (of other) before pos.
    void splice(const_iterator pos, CLayerList& other, const_iterator from)
    {
        m_items.splice(pos.base(), other.m_items, from.base());
    }
    void splice(const_iterator pos, CLayerList& other) { m_items.splice(pos.base(), other.m_items); }

private:
    Items m_items;
};
