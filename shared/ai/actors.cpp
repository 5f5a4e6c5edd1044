#include "shared/ai/actors.h"

#include "base/composite_format.h"

namespace scorvex::ai {

std::vector<BattleEntity> GetActors(const TacticalHelpers& tactical, TeamId team) {
    if (!TeamsFilter::HasTurn(tactical.Teams.Get(team))) {
        throw InvalidOperationException(Format("Can't play for '{0}' because another team has turn.", team));
    }
    // One that a trigger killed at the start of its turn still has the turn, and still counts as one of those who
    // share the team's points; its commands are refused.
    const auto isReady = [](const BattleEntity& playcard) {
        return playcard.Ai() && playcard.HasTurn() && !playcard.IsStunned() && !playcard.IsHidden();
    };
    return tactical.Playcards.List(team).Where(isReady).ToVector();
}

}  // namespace scorvex::ai
