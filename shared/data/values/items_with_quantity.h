#pragma once

#include <cstdint>
#include <string>

#include "base/dictionary.h"

namespace scorvex {

/// Amounts by item-template id: a cost, a reward, a drop. Currencies are ordinary items, and a count may be zero or
/// negative. See "dictionary_extensions.h" for `Increment`, `AddAbs` and `ScaleValue`.
class ItemsWithQuantity : public Dictionary<std::string, std::int32_t> {
public:
    using Dictionary::Dictionary;
    ItemsWithQuantity(Dictionary items) : Dictionary(std::move(items)) {}

    /// Such as "( Money: 70, Experience: 5 )"; empty when there are no entries.
    std::string ToString() const;
};

/// The sums per key: the keys of `items1`, then those that only `items2` has.
ItemsWithQuantity operator+(const ItemsWithQuantity& items1, const ItemsWithQuantity& items2);

/// The differences for the keys of `items1` alone.
ItemsWithQuantity operator-(const ItemsWithQuantity& items1, const ItemsWithQuantity& items2);

}  // namespace scorvex
