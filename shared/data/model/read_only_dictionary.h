#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "base/shared.h"

namespace scorvex {

/// A dictionary that can only be read. It shares the dictionary that it wraps, which nobody changes afterwards, and
/// reads as empty when it wraps none.
template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class ReadOnlyDictionary {
public:
    using Wrapped = Dictionary<K, V, Hash, Equal>;
    using value_type = typename Wrapped::value_type;
    using const_iterator = typename Wrapped::const_iterator;

    /// Wraps nothing, as `Empty` does.
    ReadOnlyDictionary() = default;
    explicit ReadOnlyDictionary(Shared<const Wrapped> dictionary) : dictionary_(std::move(dictionary)) {}

    static const ReadOnlyDictionary& Empty() {
        static const ReadOnlyDictionary empty;
        return empty;
    }
    /// `Empty` for an absent dictionary; a new wrapper otherwise, for an empty one too.
    static ReadOnlyDictionary Create(Shared<const Wrapped> dictionary) {
        return dictionary ? ReadOnlyDictionary(std::move(dictionary)) : Empty();
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(Inner().size()); }
    bool IsReadOnly() const { return true; }
    /// The key equality of what it wraps.
    Equal Comparer() const { return Equal(); }

    /// Throws `KeyNotFoundException` for a key that it lacks.
    template <class Key>
    const V& operator[](const Key& key) const {
        return Inner().At(key);
    }
    template <class Key>
    bool ContainsKey(const Key& key) const {
        return Inner().Find(key) != nullptr;
    }
    bool ContainsValue(const V& value) const {
        return std::any_of(begin(), end(), [&](const value_type& entry) { return entry.second == value; });
    }
    /// False, and `value` the default, for a key that it lacks.
    template <class Key>
    bool TryGetValue(const Key& key, V& value) const {
        const V* found = Inner().Find(key);
        value = found ? *found : V();
        return found != nullptr;
    }
    bool Contains(const value_type& pair) const {
        const V* found = Inner().Find(pair.first);
        return found && *found == pair.second;
    }
    /// Writes the `Count` pairs from `index` on; `array` must have room for them.
    template <class Array>
    void CopyTo(Array& array, std::size_t index) const {
        if (index > std::size(array) || std::size(array) - index < Inner().size()) {
            throw ArgumentException("Destination array is not long enough to copy all the items in the collection.");
        }
        std::copy(begin(), end(), std::begin(array) + static_cast<std::ptrdiff_t>(index));
    }

    std::vector<K> Keys() const { return Inner().Keys(); }
    std::vector<V> Values() const { return Inner().Values(); }
    /// A copy of every pair, which the caller owns.
    Wrapped ToDictionary() const { return Inner(); }

    const_iterator begin() const { return Inner().begin(); }
    const_iterator end() const { return Inner().end(); }

    std::string ToString() const { return std::to_string(Count()); }
    /// The identity of what it wraps, so every wrapper of one dictionary, and every empty one made by `Empty`, agree.
    std::size_t GetHashCode() const { return std::hash<const void*>()(&Inner()); }

    /// The same pairs in the same order: the same entries in another order differ.
    friend bool operator==(const ReadOnlyDictionary& a, const ReadOnlyDictionary& b) {
        return &a == &b || a == b.Inner();
    }
    friend bool operator==(const ReadOnlyDictionary& a, const Wrapped& b) {
        if (&a.Inner() == &b) return true;
        return a.Inner().size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const value_type& x, const value_type& y) {
                   return Equal()(x.first, y.first) && x.second == y.second;
               });
    }

private:
    const Wrapped& Inner() const {
        static const Wrapped emptyDictionary;
        return dictionary_ ? *dictionary_ : emptyDictionary;
    }

    Shared<const Wrapped> dictionary_;
};

}  // namespace scorvex
