#pragma once

#include <cstdint>
#include <vector>

#include "base/text.h"
#include "shared/commands/strategy_command.h"

namespace scorvex {

struct RaidType;

/// Spends a drone charge on a raid of a random type in one district.
struct StartRaidCommand final : StrategyCommand {
    Text LocationId;

    SCORVEX_COMMAND(StartRaidCommand, LocationId)
    std::string ToString() const override;

    /// Draws among the types that the player's rotation has not used up, and advances the rotation.
    static const RaidType& GenerateNextRaidType(ExecutionContext& context);
    /// One draw, weighted by `Quantity`.
    static const RaidType& GetRandomRaidType(const std::vector<const RaidType*>& raidTypes, ExecutionContext& context);
};

/// Collects the loot of a raid that has ended.
struct CompleteRaidCommand final : StrategyCommand {
    std::int32_t RaidProcessId = 0;

    SCORVEX_COMMAND(CompleteRaidCommand, RaidProcessId)
    std::string ToString() const override;
};

}  // namespace scorvex
