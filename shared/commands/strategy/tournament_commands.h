#pragma once

#include "base/text.h"
#include "shared/commands/strategy_command.h"

namespace scorvex {

/// Enters the player into a tournament with empty tournament purses, or, without an id, into none.
struct SetCurrentTournamentCommand final : strategy::ServerSideCommand {
    Text TournamentId;

    SCORVEX_COMMAND(SetCurrentTournamentCommand, TournamentId)
    std::string ToString() const override;
};

/// Uses up a tournament pass. Its time replaces what is left of an earlier one.
struct ActivateTournamentPassCommand final : StrategyCommand {
    SCORVEX_COMMAND(ActivateTournamentPassCommand)
    std::string ToString() const override;
};

/// Spends tournament points on the tournament case.
struct GetTournamentCaseCommand final : StrategyCommand {
    SCORVEX_COMMAND(GetTournamentCaseCommand)
    std::string ToString() const override;
};

}  // namespace scorvex
