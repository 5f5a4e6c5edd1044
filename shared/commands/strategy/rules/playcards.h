#pragma once

#include <array>
#include <cstdint>

#include "shared/data/battle/battle_enums.h"
#include "shared/data/values/items_with_quantity.h"

namespace scorvex {
class ExecutionContext;
class GameData;
struct ItemComponent;
struct ItemTemplate;
struct PlaycardLevelTemplate;
}  // namespace scorvex

namespace scorvex::strategy {

struct PlaycardComponent;

/// The rules of what a playcard wears, where it stands in the squad, and its level.
namespace Playcards {

inline constexpr std::int32_t SquadSize = 4;
inline constexpr std::array AllSlots{ItemSlot::Utility, ItemSlot::RangedWeapon, ItemSlot::MeleeWeapon,
                                     ItemSlot::Skin,    ItemSlot::Armor,        ItemSlot::Ammo};

/// The field that holds the id of the item in a slot, 0 while it is empty. Fails for a slot that playcards lack.
std::int32_t& ItemIdInSlot(PlaycardComponent& playcard, ItemSlot slot);

/// `None` for an item that cannot be worn.
ItemSlot SlotFor(const ItemTemplate& itemTemplate, const GameData& gameData);

/// Empties the slot for the item's type, puts one unit of the item into it, and answers that unit's id.
std::int32_t Wear(std::int32_t playcardItemId, std::int32_t itemId, ExecutionContext& context);
/// Puts the item into the slot for its type, which the caller has emptied.
void EquipItemInSlot(std::int32_t playcardItemId, std::int32_t itemId, ExecutionContext& context);
/// Answers the id that the slot held. The item stays an entity of its own.
std::int32_t UnequipItemInSlot(std::int32_t playcardItemId, ItemSlot slot, ExecutionContext& context);

/// Clears that place first.
void AddToSquad(std::int32_t playcardItemId, std::int32_t squadOrdinalNumber, ExecutionContext& context);
void RemoveFromSquad(std::int32_t playcardItemId, ExecutionContext& context);
/// Whoever stands there leaves the squad, and hands in their utility item, ammunition and armour.
void ClearSquadSlot(std::int32_t squadOrdinalNumber, ExecutionContext& context);

/// Pays for the next level with money and spare copies. A paid upgrade buys the copies that are missing.
void UpgradePlaycard(std::int32_t playcardItemId, ExecutionContext& context, bool isPaid);
/// Before buffs.
ItemsWithQuantity GetPlaycardUpgradeCost(const PlaycardLevelTemplate& playcardLevelTemplate,
                                         const ItemComponent& playcardItem, bool isPaid);
/// Grants the player the experience that a playcard level brings, with buffs.
void GrantLevelReward(const PlaycardLevelTemplate& playcardLevelTemplate, ExecutionContext& context);

}  // namespace Playcards
}  // namespace scorvex::strategy
