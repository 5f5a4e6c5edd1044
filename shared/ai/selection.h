#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <type_traits>
#include <vector>

// Picking and ordering candidates. Among equals the earlier always wins, and each key is worked out once.
namespace scorvex::ai {

/// The natural order, with not-a-number below every number.
template <class Key>
bool IsLess(const Key& a, const Key& b) {
    if constexpr (std::is_floating_point_v<Key>) {
        if (std::isnan(a)) return !std::isnan(b);
    }
    return a < b;
}

namespace detail {

template <class Range, class KeyOf, class IsBetter>
auto Best(Range& candidates, KeyOf keyOf, IsBetter isBetter) -> decltype(&*std::begin(candidates)) {
    auto next = std::begin(candidates);
    if (next == std::end(candidates)) return nullptr;
    auto* best = &*next;
    auto bestKey = std::invoke(keyOf, *best);
    while (++next != std::end(candidates)) {
        if (auto key = std::invoke(keyOf, *next); isBetter(key, bestKey)) {
            best = &*next;
            bestKey = key;
        }
    }
    return best;
}

}  // namespace detail

/// The element with the smallest key, or null when there is none.
template <class Range, class KeyOf>
auto* FastMin(Range& candidates, KeyOf keyOf) {
    return detail::Best(candidates, keyOf, [](const auto& a, const auto& b) { return IsLess(a, b); });
}

template <class Range, class KeyOf>
auto* FastMax(Range& candidates, KeyOf keyOf) {
    return detail::Best(candidates, keyOf, [](const auto& a, const auto& b) { return IsLess(b, a); });
}

/// A copy in ascending order of the keys. Negate a key for the other way, and use a pair to break ties.
template <class Range, class KeyOf>
auto OrderBy(const Range& candidates, KeyOf keyOf) {
    using T = std::remove_cvref_t<decltype(*std::begin(candidates))>;
    std::vector<std::pair<std::remove_cvref_t<std::invoke_result_t<KeyOf, const T&>>, const T*>> keyed;
    for (const T& candidate : candidates) keyed.emplace_back(std::invoke(keyOf, candidate), &candidate);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return IsLess(a.first, b.first); });

    std::vector<T> ordered;
    ordered.reserve(keyed.size());
    for (const auto& entry : keyed) ordered.push_back(*entry.second);
    return ordered;
}

/// A copy of the elements that pass.
template <class Range, class Test>
auto Where(const Range& candidates, Test passes) {
    std::vector<std::remove_cvref_t<decltype(*std::begin(candidates))>> passed;
    for (const auto& candidate : candidates) {
        if (std::invoke(passes, candidate)) passed.push_back(candidate);
    }
    return passed;
}

/// At most the first `count`.
template <class T>
std::vector<T> Take(std::vector<T> candidates, std::size_t count) {
    if (candidates.size() > count) candidates.erase(candidates.begin() + count, candidates.end());
    return candidates;
}

}  // namespace scorvex::ai
