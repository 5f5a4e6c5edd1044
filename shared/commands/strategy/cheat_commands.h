#pragma once

#include <cstdint>

#include "base/dictionary.h"
#include "base/text.h"
#include "shared/commands/strategy_command.h"
#include "shared/data/values/items_with_quantity.h"

// What the debug menu can do to a player's world.
namespace scorvex {

/// Gives items; a negative count takes as many as there are.
struct AddItemCheatCommand final : strategy::CheatCommand {
    Text ItemTemplateId;
    std::int32_t Count = 0;

    SCORVEX_COMMAND(AddItemCheatCommand, ItemTemplateId, Count)
    std::string ToString() const override;
};

/// Gives and takes several kinds of item, in the order of the map.
struct AddItemsCheatCommand final : strategy::CheatCommand {
    Shared<ItemsWithQuantity> Items;
    bool GenerateNoEvents = false;  ///< Also keeps the change from the trackers and the gang level.

    SCORVEX_COMMAND(AddItemsCheatCommand, Items, GenerateNoEvents)
    std::string ToString() const override;
};

/// Teaches a talent at once, and leaves its item in the inventory.
struct AddTalentCheatCommand final : strategy::CheatCommand {
    std::int32_t PlaycardItemId = 0;
    std::int32_t TalentItemId = 0;

    SCORVEX_COMMAND(AddTalentCheatCommand, PlaycardItemId, TalentItemId)
    std::string ToString() const override;
};

/// Wins an available mission without a battle.
struct CompleteCampaignMissionCheatCommand final : strategy::CheatCommand {
    Text CampaignMissionId;

    SCORVEX_COMMAND(CompleteCampaignMissionCheatCommand, CampaignMissionId)
    std::string ToString() const override;
};

/// Equips several playcards with one item each.
struct EquipItemsCheatCommand final : strategy::CheatCommand {
    /// Item ids by playcard item id. A negated id only empties the slot that the item would take.
    Shared<Dictionary<std::int32_t, std::int32_t>> ItemsToEquip;

    SCORVEX_COMMAND(EquipItemsCheatCommand, ItemsToEquip)
    std::string ToString() const override;
};

/// Forgets the player's victories, so that the first matches against bots come again.
struct ReturnStartBotsCommand final : strategy::CheatCommand {
    SCORVEX_COMMAND(ReturnStartBotsCommand)
};

/// Counts enough victories to pass the last match that is always played against a bot.
struct SkipStartBotsCommand final : strategy::CheatCommand {
    SCORVEX_COMMAND(SkipStartBotsCommand)
};

/// Makes a mission the next one of its campaign: exactly the missions that lead to it count as completed.
struct UnlockCampaignMissionCommand final : strategy::CheatCommand {
    Text CampaignMissionId;

    SCORVEX_COMMAND(UnlockCampaignMissionCommand, CampaignMissionId)
};

/// Gives one training slot, or all of them.
struct UnlockTrainingSlotCheatCommand final : strategy::CheatCommand {
    bool All = false;

    SCORVEX_COMMAND(UnlockTrainingSlotCheatCommand, All)
    std::string ToString() const override;
};

/// Sets a playcard's level, held within those that the game data knows.
struct UpgradePlaycardCheatCommand final : strategy::CheatCommand {
    std::int32_t PlaycardItemId = 0;
    std::int32_t Level = 0;

    SCORVEX_COMMAND(UpgradePlaycardCheatCommand, PlaycardItemId, Level)
    std::string ToString() const override;
};

/// Puts the player into a league and a season. The server knows it by this name, without the suffix.
struct UpdateLeagueCheat final : strategy::CheatCommand {
    Text League;
    Text Season;

    SCORVEX_COMMAND(UpdateLeagueCheat, League, Season)
};

}  // namespace scorvex
