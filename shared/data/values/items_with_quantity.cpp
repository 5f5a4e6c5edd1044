/*
 * Prints item amounts and adds or subtracts them key by key, working on a copy so that both
 * operands stay unchanged.
 */
#include "shared/data/values/items_with_quantity.h"

#include <fmt/format.h>

#include "base/text.h"
#include "shared/data/values/dictionary_extensions.h"

namespace scorvex {

std::string ItemsWithQuantity::ToString() const {
    if (empty()) return {};
    const auto entryText = [](const value_type& entry) { return fmt::format("{}: {}", entry.first, entry.second); };
    return fmt::format("( {} )", Join(", ", *this, entryText));
}

ItemsWithQuantity operator+(const ItemsWithQuantity& items1, const ItemsWithQuantity& items2) {
    auto sum = items1;
    for (const auto& [itemId, count] : items2) Increment(sum, itemId, count);
    return sum;
}

ItemsWithQuantity operator-(const ItemsWithQuantity& items1, const ItemsWithQuantity& items2) {
    auto difference = items1;
    // Nothing is clamped or dropped: {a: 5, b: 2} minus {a: 7, c: 1} is {a: -2, b: 2}, and a
    // difference of zero keeps its entry.
    for (auto& [itemId, count] : difference) count = WrappingSubtract(count, items2.GetValueOrDefault(itemId));
    return difference;
}

}  // namespace scorvex
