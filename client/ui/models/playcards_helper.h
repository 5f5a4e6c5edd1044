#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/data/values/items_with_quantity.h"
#include "shared/world/strategy/strategy_components.h"

namespace scorvex {

class Entity;
class GameData;
class GameWorld;
class ItemsCache;
class ItemsHelper;
class StrategyHelpers;
struct AbilityTemplate;
struct PlaycardSkinTemplate;
struct PlaycardTemplate;

/// Look-ups and numbers that screens need and the rules do not offer. See also "mini_world.h".
namespace UiPlaycardsHelper {

// The player's first item of a template, or null.
Entity* FindCarEntity(const ItemsHelper& itemsHelper, std::string_view carTemplateId);
Shared<CarComponent> FindCarComponent(const ItemsHelper& itemsHelper, std::string_view carTemplateId);
Entity* FindPlaycardEntity(const ItemsHelper& itemsHelper, std::string_view playcardTemplateId);
Shared<strategy::PlaycardComponent> FindPlaycardComponent(const ItemsHelper& itemsHelper,
                                                          std::string_view playcardTemplateId);
Entity* FindItemEntity(const ItemsHelper& itemsHelper, std::string_view itemTemplateId);
Shared<ItemComponent> FindItemComponent(const ItemsHelper& itemsHelper, std::string_view itemTemplateId);
/// 0 when the player has none.
std::int32_t FindItemId(const ItemsHelper& itemsHelper, std::string_view itemTemplateId);

// The squad, in the order of its places.
std::vector<Entity*> GetSquadPlaycards(const GameWorld& gameWorld);
/// Item ids.
std::vector<std::int32_t> GetSquadPlaycardsIds(const GameWorld& gameWorld);
std::vector<std::string> GetSquadPlaycardsTemplatesIds(const GameWorld& gameWorld);
inline std::vector<std::string> GetSquadPlaycardIds(const GameWorld& gameWorld) {
    return GetSquadPlaycardsTemplatesIds(gameWorld);
}
std::int32_t GetSquadOrdinalIndex(const Entity& e);

/// Fails for a playcard without one.
const PlaycardSkinTemplate& GetDefaultSkin(const PlaycardTemplate& playcardTemplate);
bool IsPlaycardMaxed(const strategy::PlaycardComponent& playcardComponent, const GameData& gameData);
/// The cards that the next level takes; -1 at a level without a template.
std::int32_t GetPlaycardsUpdateCount(const strategy::PlaycardComponent& playcardComponent, const GameData& gameData);

// A `targetLevel` of -1 is the playcard's present one.
std::int32_t GetHitPoints(const strategy::PlaycardComponent& playcardComponent, const GameData& gameData,
                          std::int32_t targetLevel = -1);
/// The weapon counts as being of the playcard's level. Fails for a playcard without one.
std::int32_t GetDamage(const strategy::PlaycardComponent& playcardComponent, const GameData& gameData,
                       const ItemsCache& itemsCache, std::int32_t targetLevel = -1);

/// What the next level of an owned playcard charges now: with fewer spare cards than the level asks for it is paid
/// in gold, otherwise it costs the ordinary price; after the player's buffs.
struct UpgradeCharge {
    bool IsPaid = false;
    ItemsWithQuantity Price;
};
UpgradeCharge GetUpgradeCharge(const Entity& playcardEntity, const StrategyHelpers& helpers, const GameData& gameData);

}  // namespace UiPlaycardsHelper

/// Finds the car of the player's squad.
namespace UiCarsHelper {

// These two fail when there is none.
Entity& GetSquadCar(const GameWorld& gameWorld);
std::int32_t GetSquadCarItemId(const GameWorld& gameWorld);
Text GetSquadCarTemplateId(const GameWorld& gameWorld);

}  // namespace UiCarsHelper

namespace UiAbilityHelper {

/// Whether a playcard's screens may present it as the playcard's active ability.
bool IsItActiveAbilityForInfo(const AbilityTemplate* abilityTemplate);

}  // namespace UiAbilityHelper

namespace UiTalentsHelper {

/// Talents open once one is on sale to the player, owned, or learnt.
bool IsTalentsAvailable(const GameData& gameData, const GameWorld& gameWorld);
inline bool IsTalentsLocked(const GameData& gameData, const GameWorld& gameWorld) {
    return !IsTalentsAvailable(gameData, gameWorld);
}

}  // namespace UiTalentsHelper

}  // namespace scorvex
