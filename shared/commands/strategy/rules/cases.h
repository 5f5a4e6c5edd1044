#pragma once

#include <cstdint>
#include <optional>

#include "shared/data/strategy/cases.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

class ExecutionContext;
class GameRandom;

// Turns drop tables into items. The server replays every draw, so their number and order must never change.
namespace strategy::Cases {

/// The table that a player of that level rolls; a level outside 2 to 10 takes the first.
const ReadOnlyList<CaseDropSlot>& GetDropSlotsByLevel(const CaseTemplate& caseTemplate, std::int32_t level);

/// Rolls every slot of the player's table, unlocks and credits what dropped, and answers the amounts credited.
/// Items with any of `dropRestrictionFlags` never drop.
ItemsWithQuantity AddDrop(const CaseTemplate& caseTemplate, GameRandom& random, ExecutionContext& context,
                          std::optional<ItemFlags> itemFlags, ItemFlags dropRestrictionFlags);

/// Picks `quantity` goods of one kind, and credits nothing. A variationality shares the quantity out among that many
/// different templates; without one, every unit is picked on its own.
ItemsWithQuantity Choose(CaseDropType type, std::int32_t quantity, std::optional<std::int32_t> variationality,
                         GameRandom& random, ExecutionContext& context, ItemFlags dropRestrictionFlags);

/// `AddDrop` as every case is opened, followed by a `CaseWasOpenedEvent` that shares the answered content.
Shared<ItemsWithQuantity> Open(const CaseTemplate& caseTemplate, ExecutionContext& context,
                               std::optional<ItemFlags> itemFlags = std::nullopt);

}  // namespace strategy::Cases
}  // namespace scorvex
