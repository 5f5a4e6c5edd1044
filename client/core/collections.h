#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/numerics.h"
#include "engine/core/random.h"

namespace scorvex {

/// Adds to the count under `key`, which starts at 0, and gives the new count.
template <class Map, class Key>
std::int32_t AddOrIncrement(Map& map, const Key& key, std::int32_t value) {
    auto& count = map[key];
    return count = WrappingAdd(count, value);
}

/// The same, but the count ends no lower than `minValue`.
template <class Map, class Key>
std::int32_t AddOrIncrement(Map& map, const Key& key, std::int32_t value, std::int32_t minValue) {
    auto& count = map[key];
    return count = std::max(WrappingAdd(count, value), minValue);
}

/// For looks only: the order differs from run to run.
template <class T>
void Shuffle(std::vector<T>& list) {
    const auto count = static_cast<std::int32_t>(list.size());
    for (std::int32_t i = 0; i + 1 < count; ++i) std::swap(list[i], list[engine::RandomInt(i, count)]);
}

}  // namespace scorvex
