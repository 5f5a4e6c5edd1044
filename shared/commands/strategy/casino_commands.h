#pragma once

#include "base/text.h"
#include "shared/commands/strategy_command.h"
#include "shared/data/strategy/strategy_enums.h"

namespace scorvex {

/// Spins the wheel of one bet and credits the prize.
struct PlayRouletteCommand final : StrategyCommand {
    Text BetId;
    RouletteRollType RollType{};

    SCORVEX_COMMAND(PlayRouletteCommand, BetId, RollType)
    std::string ToString() const override;
};

}  // namespace scorvex
