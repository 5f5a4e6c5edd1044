#pragma once

#include <cstdint>

#include "base/text.h"
#include "shared/commands/strategy_command.h"

namespace scorvex {

/// Takes a player who reached no league out of a season that has ended.
struct CancelSeasonCommand final : strategy::ServerSideCommand {
    Text SeasonId;

    SCORVEX_COMMAND(CancelSeasonCommand, SeasonId)
    std::string ToString() const override;
};

/// Puts the player into the league that fits the score, and pays for the first entry into it.
struct ChangeSeasonAndLeagueCommand final : strategy::ServerSideCommand {
    Text CurrentSeasonId;

    SCORVEX_COMMAND(ChangeSeasonAndLeagueCommand, CurrentSeasonId)
};

/// Pays the reward of a season that has ended, and sets the score to the league's trim score.
struct FinishSeasonCommand final : strategy::ServerSideCommand {
    Text SeasonId;
    Text LeagueId;
    std::int32_t Place = 0;

    SCORVEX_COMMAND(FinishSeasonCommand, SeasonId, LeagueId, Place)
    std::string ToString() const override;
};

}  // namespace scorvex
