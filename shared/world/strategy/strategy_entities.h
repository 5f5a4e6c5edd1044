/*
 * Declares the functions that add the player, the shop, items, battles, quests and processes to an
 * `EntityWorld`. Each returns a reference to the entity it has just added, so that the caller can
 * go on to fill it in. Callers choose the ids and supply the times.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/world/entity_names.h"
#include "shared/world/store/entity.h"
#include "shared/world/strategy/strategy_components.h"

namespace scorvex {

// Named only, since the item factory takes it by reference; a caller that has to build one needs
// its full definition.
struct ItemTemplate;

// The factories of a player's world. Times are ticks of the world's clock; a process may not end before it starts.
namespace EntityWorldUtils {

// Takes no starting values; the caller sets them on the returned entity.
Entity& CreatePlayer(EntityWorld& world);
Entity& CreateShop(EntityWorld& world);
/// The item gets the template's initial flags beside `flags`.
Entity& CreateItem(EntityWorld& world, std::int32_t itemId, const ItemTemplate& itemTemplate, std::int32_t quantity,
                   ItemFlags flags = ItemFlags::None);
// The id becomes the last completed mission, not the next one to play.
Entity& CreateCampaign(EntityWorld& world, std::string lastCampaignMissionId);
// Takes item ids, not template ids, for the playcards, the car and the items.
Entity& CreateBattle(EntityWorld& world, std::string campaignMissionId, std::string battleRoomId,
                     std::vector<std::int32_t> playcardItemIds, std::int32_t carItemId,
                     std::vector<std::int32_t> itemIds, std::int64_t startTime);
Entity& CreateDailyQuest(EntityWorld& world, std::string dailyQuestId, std::int64_t startTime);

// `caseItemId` is the id of the item, not of its template.
Entity& CreateCaseOpenProcess(EntityWorld& world, std::int32_t processId, std::int32_t caseItemId,
                              std::int64_t startTime, std::int64_t endTime);
// Mixes both kinds of id: an item id for the playcard and a template id for the talent.
Entity& CreateTalentTrainingProcess(EntityWorld& world, std::int32_t processId, std::int32_t playcardItemId,
                                    std::string_view talentTemplateId, std::int64_t startTime, std::int64_t endTime);
Entity& CreateBuffProcess(EntityWorld& world, std::int32_t processId, std::string_view buffTemplateId,
                          std::int64_t startTime, std::int64_t endTime);
Entity& CreateRaidProcess(EntityWorld& world, std::int32_t processId, std::string_view locationId,
                          std::string_view raidTypeId, std::int64_t startTime, std::int64_t endTime);
// `experience` is an amount, not an id; it sits between the ids and the times.
Entity& CreateTrainingProcess(EntityWorld& world, std::int32_t processId, std::int32_t playcardItemId,
                              std::int32_t experience, std::int64_t startTime, std::int64_t endTime);
Entity& CreatePlaycardEquippingProcess(EntityWorld& world, std::int32_t processId, std::int32_t playcardItemId,
                                       std::string_view equipmentTemplateId, std::int64_t startTime,
                                       std::int64_t endTime);

}  // namespace EntityWorldUtils
}  // namespace scorvex
