#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/function_ref.h"
#include "base/ordered_set.h"
#include "shared/data/battle/battle_enums.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/strategy_enums.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/world/process_type.h"

namespace scorvex {
class ExecutionContext;
class GameData;
}  // namespace scorvex

/// Everything that a command gives, takes or consumes goes through these rules, which also raise the events.
namespace scorvex::strategy {

struct PlaycardComponent;

namespace Items {

/// How a change is made, as in `AddReward(reward, context, {.SkipErrors = true})`.
struct Options {
    /// What new items get instead of their template's flags, or what items must have to be taken.
    std::optional<ItemFlags> Flags;
    /// A shortfall takes what there is instead of failing.
    bool SkipErrors = false;
    /// Playcard copies may exceed their cap. The capacity of other stock holds regardless.
    bool IgnoreCap = false;
};

/// The most units that a player may ask for at once of an item that is granted unit by unit.
inline constexpr std::int32_t MaxSeparateUnits = 1000;

/// Whether each unit is an entity or a roll of its own: weapons, cars, unstackable items and open cases.
bool IsGrantedUnitByUnit(const ItemTemplate& itemTemplate, const GameData& gameData);

/// Makes a signed change by the rules of the item's type, and leaves the change actually made in `quantity`.
/// False when there was nothing to do.
bool ModifyItems(const ItemTemplate& itemTemplate, std::int32_t& quantity, ExecutionContext& context,
                 Options options = {});
bool ModifyItems(std::string_view itemTemplateId, std::int32_t& quantity, ExecutionContext& context,
                 Options options = {});

// These ignore the sign of `quantity`.
bool AddItem(const ItemTemplate& itemTemplate, std::int32_t quantity, ExecutionContext& context, Options options = {});
bool AddItem(std::string_view itemTemplateId, std::int32_t quantity, ExecutionContext& context, Options options = {});
bool SubtractItem(const ItemTemplate& itemTemplate, std::int32_t quantity, ExecutionContext& context,
                  Options options = {});
bool SubtractItem(std::string_view itemTemplateId, std::int32_t quantity, ExecutionContext& context,
                  Options options = {});

// These go by the ids in order, ignoring case, and write each change actually made back into the map: a paid cost is
// negative. They answer whether anything changed.
bool AddReward(Dictionary<std::string, std::int32_t>& reward, ExecutionContext& context, Options options = {});
bool SubtractCost(Dictionary<std::string, std::int32_t>& cost, ExecutionContext& context, Options options = {});

// The same for a map that nobody reads afterwards.
inline bool AddReward(ItemsWithQuantity&& reward, ExecutionContext& context, Options options = {}) {
    return AddReward(reward, context, options);
}
inline bool SubtractCost(ItemsWithQuantity&& cost, ExecutionContext& context, Options options = {}) {
    return SubtractCost(cost, context, options);
}

/// Grants one weighted pick among the drops that the player has unlocked.
bool AddDrop(const ReadOnlyList<ItemDrop>& drop, ExecutionContext& context, bool skipErrors = false);

/// Raises `ItemsUnlockedEvent` for the available items that `isNew` accepts, if there are any.
void AnnounceUnlocked(FunctionRef<bool(const ItemTemplate&)> isNew, ExecutionContext& context);

// One item entity, by its id.

/// Changes its quantity by a signed amount, and removes it at zero.
void ModifyInstanceQuantity(std::int32_t itemId, std::int32_t quantity, ExecutionContext& context,
                            bool skipErrors = false);
/// The id of a single unit: the item's own, or that of one split off its stack.
std::int32_t UnstackInstance(std::int32_t itemId, ExecutionContext& context);
/// Does nothing for an unknown id.
void RemoveInstance(std::int32_t itemId, ExecutionContext& context);
/// Does nothing for an unknown id.
void ChangeInstanceOccupation(std::int32_t itemId, Occupation newOccupation, ExecutionContext& context);

/// After a battle used up the item worn in `slot`: replaces it from stock or, without stock, empties the slot.
void ReEquipItemIfExist(const PlaycardComponent& playcard, std::int32_t itemId, ItemSlot slot,
                        ExecutionContext& context);

// The types that are more than a count. `ModifyItems` hands an item template of such a type on to these.

/// The first copy makes the playcard, and the last is never taken.
bool AddPlaycard(const PlaycardTemplate& playcardTemplate, std::int32_t& quantity, ExecutionContext& context,
                 Options options = {});
bool AddWeapon(const WeaponTemplate& weaponTemplate, std::int32_t& quantity, ExecutionContext& context,
               Options options = {});
bool AddCar(const CarTemplate& carTemplate, std::int32_t& quantity, ExecutionContext& context, Options options = {});
/// Starts or restarts the buff; a negative quantity cancels it.
bool AddBuff(const Buff& buff, std::int32_t& quantity, ExecutionContext& context, bool skipErrors = false);
/// Raises the token's playcard to its level, once whatever the quantity. The token is never stored.
bool ApplyUpgradeToken(const UpgradeTokenTemplate& upgradeToken, std::int32_t quantity, ExecutionContext& context,
                       bool skipErrors = false);
/// Opens each case on the spot.
bool AddOpenCase(const CaseTemplate& caseTemplate, std::int32_t quantity, ExecutionContext& context,
                 std::optional<ItemFlags> itemFlags = std::nullopt);

/// Draws the modifications that a new weapon comes with.
OrderedSet<std::string> GenerateRandomWeaponModifications(ExecutionContext& context);

}  // namespace Items
}  // namespace scorvex::strategy
