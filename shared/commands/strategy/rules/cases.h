#pragma once

#include <optional>

#include "shared/data/strategy/strategy_enums.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {
class ExecutionContext;
class GameRandom;
struct CaseTemplate;
}  // namespace scorvex

/// The loot of cases.
namespace scorvex::strategy::Cases {

/// Rolls the case's table for the player's level, credits what dropped and answers it.
ItemsWithQuantity AddDrop(const CaseTemplate& caseTemplate, GameRandom& random, ExecutionContext& context,
                          std::optional<ItemFlags> itemFlags, ItemFlags dropRestrictionFlags);

}  // namespace scorvex::strategy::Cases
