#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/text.h"
#include "shared/commands/strategy/battle_result.h"
#include "shared/commands/strategy_command.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {

class GameRandom;
struct CampaignComponent;
struct CampaignMission;

/// Sends a car and up to four playcards, with their equipment, on a campaign mission.
struct StartCampaignMissionCommand final : strategy::ServerSideCommand {
    Text CampaignMissionId;
    Text BattleRoomId;
    SharedList<std::int32_t> PlaycardItemIds;
    std::int32_t CarItemId = 0;

    SCORVEX_COMMAND(StartCampaignMissionCommand, CampaignMissionId, BattleRoomId, PlaycardItemIds, CarItemId)
    std::string ToString() const override;
};

/// Brings the squad back from a mission, which a victory completes.
struct CompleteCampaignMissionCommand final : strategy::ServerSideCommand {
    Shared<scorvex::BattleResult> BattleResult;

    SCORVEX_COMMAND(CompleteCampaignMissionCommand, BattleResult)
    std::string ToString() const override;

    /// Records the mission as completed, gives its experience to the playcards, and answers what they received.
    static ItemsWithQuantity CompleteCampaignMission(ExecutionContext& context,
                                                     const CampaignMission& campaignMissionTemplate,
                                                     const std::vector<std::string>& playcardsTemplates);
};

/// Completes a tutorial mission, whose battle the client has played by itself.
struct CompleteTutorialMissionCommand final : StrategyCommand {
    Text CampaignMissionId;
    SharedList<std::int32_t> PlaycardItemIds;
    std::int32_t CarItemId = 0;

    SCORVEX_COMMAND(CompleteTutorialMissionCommand, CampaignMissionId, PlaycardItemIds, CarItemId)
};

/// Collects the reward for the first completion of the mission that was completed last.
struct GetCampaignMissionRewardCommand final : StrategyCommand {
    Text CampaignMissionId;

    SCORVEX_COMMAND(GetCampaignMissionRewardCommand, CampaignMissionId)
};

namespace strategy::Campaigns {

/// The player's progress in the mission's campaign. A new one starts with that mission as its last completed.
CampaignComponent& GetOrCreate(ExecutionContext& context, const std::string& campaignMissionId);

/// Counts the mission as won, with no battle and no experience.
void CompleteWithoutBattle(ExecutionContext& context, const CampaignMission& mission);

/// Draws the reward of a mission's first completion and adds it to `reward`.
void DrawFirstReward(const CampaignMission& mission, GameRandom& random, ItemsWithQuantity& reward);

}  // namespace strategy::Campaigns
}  // namespace scorvex
