#pragma once

#include <map>
#include <set>
#include <vector>

#include "shared/commands/execution_context.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::soak {

/// What holds between any two commands of a started battle, and of the events of each.
class BattleInvariants {
public:
    explicit BattleInvariants(const TacticalHelpers& helpers);

    /// To be called after every command. Throws when something does not hold.
    void Check(ExecutionContext& command);

private:
    using Entities = std::vector<BattleEntity>;

    void FollowEvents(ExecutionContext& command);
    void FollowMoves(const ExecutionContext& command, const Entities& entities);
    void CheckTeams();
    void CheckLife(const BattleEntity& entity);
    void CheckGrid(const Entities& entities) const;

    const TacticalHelpers& helpers_;
    CellGrid terrain_;
    std::map<std::int32_t, Point> cells_;  // by entity, as the events have it
    std::set<std::int32_t> dead_;
    std::set<std::int32_t> moved_;
    std::set<TeamId> defeated_;
};

}  // namespace scorvex::soak
