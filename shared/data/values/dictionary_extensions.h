#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <type_traits>

#include "base/dictionary.h"
#include "base/hash_set.h"
#include "base/numerics.h"
#include "base/ordered_set.h"
#include "base/value.h"

// The small map operations of the rules. Integer arithmetic wraps around.
namespace scorvex {

/// The value under `key` converted to `V`, or `defaultValue` when there is none. An impossible conversion fails.
template <class V>
V GetAndCastValueOrDefault(const ValueMap& dict, std::string_view key, V defaultValue = V()) {
    const auto* value = dict.Find(key);
    return value ? value->To<V>() : defaultValue;
}

/// Adds `count` to the value under `key`, which starts at 0, and answers the sum.
template <class K, std::integral V>
V Increment(Dictionary<K, V>& dictionary, const std::type_identity_t<K>& key, std::type_identity_t<V> count = 1) {
    auto& value = dictionary[key];
    return value = WrappingAdd(value, count);
}

template <class K, std::integral V>
V Decrement(Dictionary<K, V>& dictionary, const std::type_identity_t<K>& key, std::type_identity_t<V> count = 1) {
    return Increment(dictionary, key, WrappingNegate(count));
}

/// Grows the magnitude of a stored amount and keeps its sign, so a stored 0 stays 0. A new key takes `count` as it is.
template <class K>
std::int32_t AddAbs(Dictionary<K, std::int32_t>& dictionary, const std::type_identity_t<K>& key, std::int32_t count) {
    auto* value = dictionary.Find(key);
    if (!value) return dictionary.Add(key, count);
    return *value = WrappingMultiply(Sign(*value), WrappingAdd(WrappingAbs(count), WrappingAbs(*value)));
}

template <class K>
void ScaleValue(Dictionary<K, std::int32_t>& dict, std::same_as<std::int32_t> auto scale) {
    for (auto& entry : dict) entry.second = WrappingMultiply(entry.second, scale);
}

/// Multiplies in single precision. A `rounding` below 0 truncates, one above 0 rounds down, and 0 rounds half to even.
template <class K>
void ScaleValue(Dictionary<K, std::int32_t>& dict, float scale, std::int32_t rounding) {
    for (auto& entry : dict) {
        const float product = static_cast<float>(entry.second) * scale;
        entry.second = rounding < 0 ? TruncateToInt(product) : rounding > 0 ? FloorToInt(product) : RoundToInt(product);
    }
}

template <class Range>
auto ToHashSet(Range&& sequence) {
    HashSet<std::remove_cvref_t<decltype(*std::begin(sequence))>> set;
    for (const auto& element : sequence) set.Add(element);
    return set;
}

/// The selected values sorted by the selected keys; a duplicate key fails.
template <class Range, class KeySelector, class ValueSelector = std::identity>
auto ToSortedDictionary(const Range& sequence, KeySelector keySelector, ValueSelector valueSelector = {}) {
    using Element = decltype(*std::begin(sequence));
    using Key = std::remove_cvref_t<std::invoke_result_t<KeySelector, Element>>;
    std::map<Key, std::remove_cvref_t<std::invoke_result_t<ValueSelector, Element>>, DefaultOrder<Key>> sorted;
    for (const auto& element : sequence) {
        if (!sorted.emplace(std::invoke(keySelector, element), std::invoke(valueSelector, element)).second) {
            throw ArgumentException("An item with the same key has already been added.");
        }
    }
    return sorted;
}

}  // namespace scorvex
