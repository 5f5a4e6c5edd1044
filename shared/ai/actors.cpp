#include "shared/ai/actors.h"

#include "base/composite_format.h"

namespace scorvex::ai {

std::vector<BattleEntity> GetActors(const TacticalHelpers& tactical, TeamId team) {
    if (!TeamsFilter::HasTurn(tactical.Teams.Get(team))) {
        throw InvalidOperationException(Format("Can't play for '{0}' because another team has turn.", team));
    }
    const auto isReady = [](const BattleEntity& playcard) {
        return playcard.Ai() && playcard.HasTurn() && playcard.CanAct();
    };
    return tactical.Playcards.List(team).Where(isReady).ToVector();
}

}  // namespace scorvex::ai
