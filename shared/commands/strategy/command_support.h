#pragma once

// What the source file of a strategy command works with.

#include "base/composite_format.h"
#include "shared/commands/execution_context.h"
#include "shared/commands/strategy/checks/checks.h"
#include "shared/commands/strategy/rules/items.h"
#include "shared/commands/strategy/rules/playcards.h"
#include "shared/commands/strategy/rules/prices.h"
#include "shared/commands/strategy/rules/processes.h"
#include "shared/data/game_data.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_entities.h"
#include "shared/world/strategy/strategy_helpers.h"

/// Defines the table of a command that the server knows in a sub-namespace, such as "Playcards".
#define SCORVEX_STRATEGY_COMMAND_IN(feature, T) \
    SCORVEX_COMMAND_TABLE("Vantrel.Scorvex.Game.Commands.Strategy." feature, T)

namespace scorvex::strategy {

/// For `GetCondition`: a command that lacks a parameter is a mistake, not a failed condition.
template <class T>
void RequireParameter(const T& parameter, std::string_view name) {
    if (!parameter) throw InvalidOperationException(std::string(name) + " parameter is not set.");
}

inline void RequirePositiveCount(std::int32_t count) {
    if (count < 1) throw InvalidOperationException("Count has negative or zero value.");
}

}  // namespace scorvex::strategy
