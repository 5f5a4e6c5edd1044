#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex::ai {

/// `PlaycardsHelper::GetAbilityUsePointsFromPosition`, given again from the earlier answers on the thread, whichever
/// bot asked them, while the cells that decide it are the same. Its owner calls `OnCommandRun` whenever a command has
/// run.
class ReachMemory {
public:
    explicit ReachMemory(const TacticalHelpers& tactical);

    Zone UsePointsFromPosition(const Ability& ability, Point position);
    /// The grid may have changed, so it is looked at again.
    void OnCommandRun() { grids_.clear(); }

private:
    Zone SeenCells(const ZoneGenerator& shape, Point position, ZoneLayer layer) const;
    /// The sides of the grid and the states of its cells as far as sight on `layer` can tell them apart; null for a
    /// grid that does not fit into bytes.
    const std::vector<std::uint8_t>* GridAsSeenOn(ZoneLayer layer);

    const TacticalHelpers& tactical_;
    const MoveGraph& graph_;
    std::unordered_map<ZoneLayer, std::vector<std::uint8_t>> grids_;
};

}  // namespace scorvex::ai
