#pragma once

#include "shared/commands/strategy/rules/items.h"

namespace scorvex {
class Entity;
}

// The steps that the rules of plain stock and those of the richer item types share.
namespace scorvex::strategy::Items::detail {

/// Makes an item entity with the next free id.
Entity& CreateItem(const ItemTemplate& itemTemplate, std::int32_t quantity, ItemFlags flags, ExecutionContext& context);

/// Takes `-quantity` units that are neither busy nor worn, in store order, and leaves minus what it took in `quantity`.
void TakeUnits(const ItemTemplate& itemTemplate, std::int32_t& quantity, ExecutionContext& context, Options options);

/// Notes the held quantity before a change, to report the change afterwards.
class StockChange {
public:
    StockChange(const ItemTemplate& itemTemplate, std::int32_t attempted, ExecutionContext& context);

    /// Raises `ItemsChangedEvent`.
    void Report() const;

    const std::int32_t Before;
    bool IsCapped = false;

private:
    const ItemTemplate& itemTemplate_;
    std::int32_t attempted_;
    ExecutionContext& context_;
};

}  // namespace scorvex::strategy::Items::detail
