#pragma once

#include <initializer_list>

#include "base/slot_table.h"

namespace scorvex {

/// A hash set that is walked in slot order: insertion order until something is removed, after which a new element
/// takes the most recently freed slot. A copy keeps the order and has no free slots. A walk survives any change.
template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class HashSet {
    using Table = detail::SlotTable<T, T, detail::KeyLookup<T, Hash, Equal>>;
    using KeyArgument = typename Table::KeyArgument;

public:
    using key_type = T;
    using value_type = T;
    using iterator = typename Table::ConstIterator;
    using const_iterator = iterator;

    HashSet() = default;
    HashSet(std::initializer_list<T> elements) { UnionWith(elements); }
    template <std::input_iterator Iterator>
    HashSet(Iterator first, Iterator last) {
        for (; first != last; ++first) {
            Add(*first);
        }
    }

    std::size_t size() const { return table_.size(); }
    bool empty() const { return size() == 0; }
    void clear() { table_.Clear(); }
    void reserve(std::size_t count) { table_.Reserve(count); }
    iterator begin() const { return table_.begin(); }
    iterator end() const { return table_.end(); }

    /// The stored element that equals `element`, or null.
    const T* Find(KeyArgument element) const { return table_.Find(element, Table::HashOf(element)); }
    bool Contains(KeyArgument element) const { return Find(element) != nullptr; }

    /// False, and no change, when the element is present.
    bool Add(T element) {
        const auto hash = Table::HashOf(element);
        if (table_.Find(element, hash)) {
            return false;
        }
        table_.Insert(hash, std::move(element));
        return true;
    }

    bool Remove(KeyArgument element) { return table_.Extract(element).has_value(); }

    /// Removes, in slot order, the elements that `matches` accepts, and returns how many.
    template <class Predicate>
    std::size_t RemoveWhere(Predicate matches) {
        const auto before = size();
        for (const auto& element : *this) {
            if (matches(element)) {
                Remove(element);
            }
        }
        return before - size();
    }

    template <class Range>
    void UnionWith(const Range& elements) {
        for (const auto& element : elements) {
            Add(element);
        }
    }

    template <class Range>
    void ExceptWith(const Range& elements) {
        for (const auto& element : elements) {
            Remove(element);
        }
    }

    template <class Range>
    void IntersectWith(const Range& elements) {
        const HashSet kept(std::begin(elements), std::end(elements));
        RemoveWhere([&](const T& element) { return !kept.Contains(element); });
    }

    template <class Range>
    bool Overlaps(const Range& elements) const {
        return std::any_of(std::begin(elements), std::end(elements), [&](const auto& one) { return Contains(one); });
    }

    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    /// The same elements, in any order.
    bool operator==(const HashSet& other) const {
        return size() == other.size() && std::all_of(begin(), end(), [&](const T& one) { return other.Contains(one); });
    }

private:
    Table table_;
};

}  // namespace scorvex
