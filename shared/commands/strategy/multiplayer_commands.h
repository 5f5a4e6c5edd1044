#pragma once

#include <cstdint>

#include "base/text.h"
#include "shared/commands/strategy/battle_result.h"
#include "shared/commands/strategy_command.h"

namespace scorvex {

/// Sends a car and up to four playcards, with their equipment, into a match.
struct StartMultiplayerMatchCommand final : strategy::ServerSideCommand {
    Text MultiplayerMapId;
    Text BattleRoomId;
    SharedList<std::int32_t> PlaycardItemIds;
    std::int32_t CarItemId = 0;

    SCORVEX_COMMAND(StartMultiplayerMatchCommand, MultiplayerMapId, BattleRoomId, PlaycardItemIds, CarItemId)
    std::string ToString() const override;
};

/// Brings the squad back from a match, moves the rating and pays the rewards.
struct CompleteMultiplayerMatchCommand final : strategy::ServerSideCommand {
    Shared<scorvex::BattleResult> BattleResult;

    SCORVEX_COMMAND(CompleteMultiplayerMatchCommand, BattleResult)
    std::string ToString() const override;

    /// What a victory is worth, from 0 to 4.
    static std::int32_t GetRewardStars(const scorvex::BattleResult& result);
};

/// Calls off the running match or campaign mission. Nothing is used up.
struct CancelBattleCommand final : strategy::ServerSideCommand {
    SCORVEX_COMMAND(CancelBattleCommand)
};

/// Collects the bonus that any finished match unlocks.
struct ReceiveMultiplayerBonusRewardCommand final : StrategyCommand {
    SCORVEX_COMMAND(ReceiveMultiplayerBonusRewardCommand)
};

}  // namespace scorvex
