#pragma once

#include "base/text.h"
#include "shared/commands/strategy_command.h"

namespace scorvex {

/// Closes a quest period that has run out: discards its quests and offers the first set that suits the player.
struct RefreshDailyQuestsCommand final : StrategyCommand {
    SCORVEX_COMMAND(RefreshDailyQuestsCommand)
};

/// Hands in one quest that has reached its goal.
struct CompleteDailyQuestsCommand final : StrategyCommand {
    Text DailyQuestId;

    SCORVEX_COMMAND(CompleteDailyQuestsCommand, DailyQuestId)
};

}  // namespace scorvex
