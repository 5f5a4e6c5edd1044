#pragma once

#include <initializer_list>

#include "base/failures.h"
#include "base/slot_table.h"

namespace scorvex {

/// A hash map that is walked in slot order: insertion order until something is removed, after which a new key takes
/// the most recently freed slot. A copy keeps the order and has no free slots.
/// Adding may move the entries, so pointers into the map do not survive it; a walk survives any change.
template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class Dictionary {
    using Table = detail::SlotTable<K, std::pair<K, V>, detail::KeyLookup<K, Hash, Equal>>;
    using KeyArgument = typename Table::KeyArgument;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;  // a walk must leave the key alone
    using iterator = typename Table::MutableIterator;
    using const_iterator = typename Table::ConstIterator;

    Dictionary() = default;
    Dictionary(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) {
            Add(key, value);
        }
    }

    std::size_t size() const { return table_.size(); }
    bool empty() const { return size() == 0; }
    void clear() { table_.Clear(); }
    void reserve(std::size_t count) { table_.Reserve(count); }
    iterator begin() { return table_.begin(); }
    iterator end() { return table_.end(); }
    const_iterator begin() const { return table_.begin(); }
    const_iterator end() const { return table_.end(); }

    bool Contains(KeyArgument key) const { return Find(key) != nullptr; }

    /// The value, or null.
    const V* Find(KeyArgument key) const {
        const auto* entry = table_.Find(key, Table::HashOf(key));
        return entry ? &entry->second : nullptr;
    }
    V* Find(KeyArgument key) { return const_cast<V*>(std::as_const(*this).Find(key)); }

    /// The value; throws `KeyNotFoundException`.
    const V& At(KeyArgument key) const {
        if (const auto* value = Find(key)) {
            return *value;
        }
        throw KeyNotFoundException();
    }
    V& At(KeyArgument key) { return const_cast<V&>(std::as_const(*this).At(key)); }

    V GetValueOrDefault(KeyArgument key, V fallback = V()) const {
        const auto* value = Find(key);
        return value ? *value : fallback;
    }

    /// The value, added as `V()` when the key is new.
    V& operator[](KeyArgument key) {
        const auto hash = Table::HashOf(key);
        auto* entry = table_.Find(key, hash);
        return entry ? entry->second : table_.Insert(hash, value_type(K(key), V())).second;
    }

    /// Adds or overwrites. An overwritten entry keeps its place.
    V& Set(K key, V value) {
        const auto hash = Table::HashOf(key);
        if (auto* entry = table_.Find(key, hash)) {
            return entry->second = std::move(value);
        }
        return table_.Insert(hash, value_type(std::move(key), std::move(value))).second;
    }

    /// Throws `ArgumentException` when the key is present.
    V& Add(K key, V value) {
        const auto hash = Table::HashOf(key);
        if (table_.Find(key, hash)) {
            throw ArgumentException("An item with the same key has already been added.");
        }
        return table_.Insert(hash, value_type(std::move(key), std::move(value))).second;
    }

    /// False, and no change, when the key is present.
    bool TryAdd(K key, V value) {
        const auto hash = Table::HashOf(key);
        if (table_.Find(key, hash)) {
            return false;
        }
        table_.Insert(hash, value_type(std::move(key), std::move(value)));
        return true;
    }

    bool Remove(KeyArgument key) { return table_.Extract(key).has_value(); }

    /// Removes the entry and returns its value.
    std::optional<V> Take(KeyArgument key) {
        auto entry = table_.Extract(key);
        return entry ? std::optional<V>(std::move(entry->second)) : std::nullopt;
    }

    /// Removes, in slot order, the entries that `matches(entry)` accepts, and returns how many.
    template <class Predicate>
    std::size_t RemoveWhere(Predicate matches) {
        const auto before = size();
        for (const auto& entry : table_) {
            if (matches(entry)) {
                Remove(entry.first);
            }
        }
        return before - size();
    }

    /// A copy of the keys, in slot order.
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(size());
        for (const auto& entry : table_) {
            keys.push_back(entry.first);
        }
        return keys;
    }

    /// A copy of the values, in slot order.
    std::vector<V> Values() const {
        std::vector<V> values;
        values.reserve(size());
        for (const auto& entry : table_) {
            values.push_back(entry.second);
        }
        return values;
    }

    /// The same entries, in any order.
    bool operator==(const Dictionary& other) const {
        return size() == other.size() && std::all_of(begin(), end(), [&](const value_type& entry) {
                   const auto* value = other.Find(entry.first);
                   return value && *value == entry.second;
               });
    }

private:
    Table table_;
};

}  // namespace scorvex
