#pragma once

#include "shared/ai/ability_helper.h"
#include "shared/world/team_id.h"

namespace scorvex {
class GameRandom;
class TacticalHelpers;
}  // namespace scorvex

// The bot that plays a whole team at once from fixed lists of priorities.
namespace scorvex::ai::NewAi::TeamAi {

/// Acts until the team's points are spent or the lists are done. It never ends the turn.
/// `random` is the bot's own: a command's generator must not be drawn from.
void PlayForTheTeam(const TacticalHelpers& tactical, TeamId teamId, const CommandExecutor& commandExecutor,
                    GameRandom& random);

}  // namespace scorvex::ai::NewAi::TeamAi
