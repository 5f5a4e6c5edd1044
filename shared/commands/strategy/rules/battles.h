#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/shared.h"
#include "base/text.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {
class ExecutionContext;
class RequirementsBlock;
struct BattleComponent;
struct BattleResult;
}  // namespace scorvex

/// What matches and campaign missions do alike to a player's world, from the squad's departure to its return.
namespace scorvex::strategy::Battles {

/// For `GetCondition`: fails unless the list holds from one to four different ids.
void RequireSquadParameter(const SharedList<std::int32_t>& playcardItemIds);
/// The ids joined by commas, for a command's text form.
std::string SquadText(const SharedList<std::int32_t>& playcardItemIds);

void RequireFreeCar(RequirementsBlock& conditions, std::int32_t carItemId);
void RequireFreePlaycards(RequirementsBlock& conditions, const std::vector<std::int32_t>& playcardItemIds);

/// The templates of what has left for a battle.
struct Departure {
    Text CarTemplateId;
    std::vector<std::string> PlaycardTemplateIds;
    std::vector<std::string> ItemTemplateIds;

    /// Fills in the part that the started events of both kinds of battle share.
    template <class StartedEvent>
    StartedEvent Describe(StartedEvent event) const {
        event.PlaycardCount = static_cast<std::int32_t>(PlaycardTemplateIds.size());
        event.ItemsCount = static_cast<std::int32_t>(ItemTemplateIds.size());
        event.PlaycardTemplateIds = PlaycardTemplateIds;
        event.ItemTemplateIds = ItemTemplateIds;
        event.CarTemplateId = CarTemplateId;
        return event;
    }
};

/// Occupies the car, the playcards and what they carry, and makes the record of the battle.
Departure Start(const std::string& mapId, const std::string& battleRoomId,
                const std::vector<std::int32_t>& playcardItemIds, std::int32_t carItemId, ExecutionContext& context);

/// Frees what the running battle occupied and deletes its record, which stays readable until the command ends.
const BattleComponent& End(ExecutionContext& context);
/// `End`, after which armour, ammunition and the utility items that were used are spent.
const BattleComponent& ReleaseItems(const BattleResult& result, ExecutionContext& context);

/// The template ids of the player's own playcards, by ascending item id.
std::vector<std::string> PlaycardTemplateIds(const BattleResult& result);

/// Raises `BattleCompletedEvent` with the totals of the player's playcards.
void RaiseCompleted(const BattleResult& result, const BattleComponent& battle, Shared<ItemsWithQuantity> reward,
                    std::int32_t stars, ExecutionContext& context);
/// Raises an event for each kill and each utility item used, for quests and achievements to count.
void GenerateMissionTrackedEvents(const BattleResult& result, ExecutionContext& context);

}  // namespace scorvex::strategy::Battles
