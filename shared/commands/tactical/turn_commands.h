#pragma once

#include <cstdint>
#include <string>

#include "shared/commands/tactical_command.h"
#include "shared/data/model/point.h"
#include "shared/world/team_id.h"

// What a player does in a turn, abilities aside.
namespace scorvex {

class BattleEntity;

/// Walks to a cell within one action point's reach. An entity moves once in a turn.
struct MoveCommand final : TacticalCommand {
    std::int32_t StuffOrPlaycardId = 0;
    Point Position;

    SCORVEX_COMMAND(MoveCommand, StuffOrPlaycardId, Position)
    std::string ToString() const override;
};

/// Closes a team's turn and opens the other team's. Two turns make a round.
struct EndTurnCommand final : TacticalCommand {
    TeamId Team{};

    SCORVEX_COMMAND(EndTurnCommand, Team)
    std::string ToString() const override;

    static void OnEndOfTurn(const BattleEntity& playcard, std::int32_t turnNumber, ExecutionContext& context);
    static void OnBeginningOfTurn(const BattleEntity& playcard, std::int32_t turnNumber, ExecutionContext& context);
};

enum class SurrenderReason : std::int32_t { Leave, Disconnected, Eliminated };
SCORVEX_ENUM(SurrenderReason, Leave, Disconnected, Eliminated)

/// A team gives up.
struct SurrenderCommand final : TacticalCommand {
    TeamId Team{};
    SurrenderReason Reason{};  ///< For the server only.

    SCORVEX_COMMAND(SurrenderCommand, Team, Reason)
    std::string ToString() const override;
};

/// Makes every opponent of a team give up.
struct TutorialVictoryCommand final : TacticalCommand {
    TeamId Team{};

    SCORVEX_COMMAND(TutorialVictoryCommand, Team)
    std::string ToString() const override;
};

}  // namespace scorvex
