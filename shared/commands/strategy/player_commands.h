#pragma once

#include <cstdint>

#include "base/text.h"
#include "shared/commands/strategy_command.h"

// The player's own progress.
namespace scorvex {

/// Turns premium-day items into premium time.
struct ActivatePremiumCommand final : StrategyCommand {
    std::int32_t Count = 0;  ///< Days.

    SCORVEX_COMMAND(ActivatePremiumCommand, Count)
    std::string ToString() const override;
};

/// Claims the reward of an achievement whose counter has reached its goal. The date recorded is the machine's.
struct CompleteAchievementCommand final : StrategyCommand {
    Text AchievementId;

    SCORVEX_COMMAND(CompleteAchievementCommand, AchievementId)
    std::string ToString() const override { return ShortName() + "."; }
};

/// Spends experience on the player's next level.
struct LevelUpCommand final : StrategyCommand {
    SCORVEX_COMMAND(LevelUpCommand)
    std::string ToString() const override { return ShortName() + "."; }
};

/// Buys room for one more training at a time.
struct UnlockTrainingSlotCommand final : StrategyCommand {
    SCORVEX_COMMAND(UnlockTrainingSlotCommand)
    std::string ToString() const override { return ShortName() + "."; }
};

}  // namespace scorvex
