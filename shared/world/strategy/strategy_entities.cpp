/*
 * Builds the entities of a player's world, each from its components and a tag or a group, and
 * hands them to `world.Assemble`. The factories for timed work go through `CreateProcess`, which
 * checks the times and stores the details that differ by type as keyed parameters. Ids and times
 * come from the caller; nothing here draws an id, reads the clock or checks that an id is still
 * free.
 */
#include "shared/world/strategy/strategy_entities.h"

#include "shared/data/strategy/items.h"
#include "shared/world/store/entity_world.h"

namespace scorvex::EntityWorldUtils {
namespace {

using Parameter = std::pair<std::string_view, Value>;

// The common path of the process factories. They differ in the type, in the items they involve and
// in the parameters, which a reader must fetch by the same `ProcessParams` keys.
Entity& CreateProcess(EntityWorld& world, std::int32_t id, ProcessType type, std::int64_t startTime,
                      std::int64_t endTime, OrderedSet<std::int32_t> involvedItemIds,
                      std::initializer_list<Parameter> parameters) {
    // Comes before anything is built, so a refused call leaves the world as it was. Equal times
    // pass: with a start of 500, an end of 500 is accepted and 499 throws.
    if (endTime < startTime) throw ArgumentOutOfRangeException("endTime");
    // `IsBoosted` is left out and so begins as false.
    ProcessComponent process{.Id = id,
                             .Type = type,
                             .StartTime = startTime,
                             .EndTime = endTime,
                             .InvolvedItemIds = std::move(involvedItemIds)};
    for (const auto& [key, value] : parameters) process.Parameters[key] = value;
    return world.Assemble({.Group = Groups::PROCESS}, {std::move(process)});
}

}  // namespace

// The component has only its defaults, so the times are 0, which several of them read as never.
// `CreationDate` has to be filled in afterwards, since calendar time is counted from it.
Entity& CreatePlayer(EntityWorld& world) { return world.Assemble({.Tag = Tags::PLAYER}, {PlayerComponent{}}); }

// `ShopHelper` names this same tag as its `SHOP_TAG`. The shop begins with no purchases, timers or
// running offers.
Entity& CreateShop(EntityWorld& world) { return world.Assemble({.Tag = Tags::SHOP}, {ShopComponent{}}); }

// Flags are combined with a bitwise or, so a caller can add to the template's initial flags but
// cannot clear one of them. The quantity is stored as given, including -1 for an unlimited amount.
Entity& CreateItem(EntityWorld& world, std::int32_t itemId, const ItemTemplate& itemTemplate, std::int32_t quantity,
                   ItemFlags flags) {
    const ItemComponent item{
        .Id = itemId, .TemplateId = itemTemplate.Id, .Flags = flags | itemTemplate.InitialFlags, .Quantity = quantity};
    return world.Assemble({.Group = Groups::ITEM}, {item});
}

// Only the last completed mission is filled in. The id is not entered in `CompletedMissionIds`,
// and no mission counts as awarded yet.
Entity& CreateCampaign(EntityWorld& world, std::string lastCampaignMissionId) {
    return world.Assemble({.Group = Groups::CAMPAIGN},
                          {CampaignComponent{.LastCompletedMissionId = std::move(lastCampaignMissionId)}});
}

Entity& CreateBattle(EntityWorld& world, std::string campaignMissionId, std::string battleRoomId,
                     std::vector<std::int32_t> playcardItemIds, std::int32_t carItemId,
                     std::vector<std::int32_t> itemIds, std::int64_t startTime) {
    // The mission id goes into `MapId`, the field that can hold either a mission's id or a map's.
    BattleComponent battle{.MapId = std::move(campaignMissionId),
                           .BattleRoomId = std::move(battleRoomId),
                           .PlaycardItemIds = std::move(playcardItemIds),
                           .CarItemId = carItemId,
                           .ItemIds = std::move(itemIds)};
    // The start time is kept in a `StartedComponent` beside the battle, because `BattleComponent`
    // has no time field.
    return world.Assemble({.Tag = Tags::BATTLE}, {std::move(battle), StartedComponent{.StartedAt = startTime}});
}

// Uses a group where the battle uses a tag, while the start time is kept in the same kind of
// component.
Entity& CreateDailyQuest(EntityWorld& world, std::string dailyQuestId, std::int64_t startTime) {
    return world.Assemble({.Group = Groups::DAILY_QUEST}, {DailyQuestComponent{.Id = std::move(dailyQuestId)},
                                                           StartedComponent{.StartedAt = startTime}});
}

// The case is the one involved item, and the process needs no parameters beyond it.
Entity& CreateCaseOpenProcess(EntityWorld& world, std::int32_t processId, std::int32_t caseItemId,
                              std::int64_t startTime, std::int64_t endTime) {
    return CreateProcess(world, processId, ProcessType::CaseOpen, startTime, endTime, {caseItemId}, {});
}

// The playcard is recorded by item id among the involved items; the talent has only a template id,
// so it becomes a parameter.
Entity& CreateTalentTrainingProcess(EntityWorld& world, std::int32_t processId, std::int32_t playcardItemId,
                                    std::string_view talentTemplateId, std::int64_t startTime, std::int64_t endTime) {
    return CreateProcess(world, processId, ProcessType::TalentTraining, startTime, endTime, {playcardItemId},
                         {{ProcessParams::TALENT_TRAINING_TEMPLATE_ID, talentTemplateId}});
}

// Involves no item, so the buff can be told only from its parameter.
Entity& CreateBuffProcess(EntityWorld& world, std::int32_t processId, std::string_view buffTemplateId,
                          std::int64_t startTime, std::int64_t endTime) {
    return CreateProcess(world, processId, ProcessType::Buff, startTime, endTime, {},
                         {{ProcessParams::BUFF_TEMPLATE_ID, buffTemplateId}});
}

// The involved items stay empty here too; the location and the raid type are what the process
// records.
Entity& CreateRaidProcess(EntityWorld& world, std::int32_t processId, std::string_view locationId,
                          std::string_view raidTypeId, std::int64_t startTime, std::int64_t endTime) {
    return CreateProcess(world, processId, ProcessType::Raid, startTime, endTime, {},
                         {{ProcessParams::LOCATION_ID, locationId}, {ProcessParams::RAID_TYPE_ID, raidTypeId}});
}

// The experience is written into the process when it is created, so the amount is settled at the
// start of the training.
Entity& CreateTrainingProcess(EntityWorld& world, std::int32_t processId, std::int32_t playcardItemId,
                              std::int32_t experience, std::int64_t startTime, std::int64_t endTime) {
    return CreateProcess(world, processId, ProcessType::PlaycardTraining, startTime, endTime, {playcardItemId},
                         {{ProcessParams::PLAYCARD_TRAINING_EXPERIENCE, experience}});
}

// The equipment is named by template id, the same kind of id that
// `PlaycardComponent::EquippedItems` holds.
Entity& CreatePlaycardEquippingProcess(EntityWorld& world, std::int32_t processId, std::int32_t playcardItemId,
                                       std::string_view equipmentTemplateId, std::int64_t startTime,
                                       std::int64_t endTime) {
    return CreateProcess(world, processId, ProcessType::PlaycardEquipping, startTime, endTime, {playcardItemId},
                         {{ProcessParams::EQUIPMENT_TEMPLATE_ID, equipmentTemplateId}});
}

}  // namespace scorvex::EntityWorldUtils
