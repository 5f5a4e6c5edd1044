/*
 * Answers questions about the player's items, squad, car and talents by searching the game world,
 * and works out hit points, damage and upgrade prices from the level templates. The finders take
 * the first match of a list and pass null along, so the component look-ups build on the entity
 * look-ups. Squad queries start from GetSquadPlaycards, which filters and orders the members by
 * ordinal. Hit points and damage settle their level through ResolveLevel first, and damage also
 * needs the items cache to find the weapon in use. No state is kept between calls.
 */
#include "client/ui/models/playcards_helper.h"

#include <algorithm>

#include "base/numerics.h"
#include "client/ui/helpers/weapons_helper.h"
#include "client/ui/models/items_cache.h"
#include "shared/commands/strategy/rules/playcards.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/shop.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

// Passes a null entity through as a null component, so a finder's result can be handed in
// unchecked.
template <class Component>
Shared<Component> ComponentOf(const Entity* entity) {
    return entity ? entity->GetComponent<Component>() : nullptr;
}

// The values come in squad order, because the members arrive already sorted. The member pointer
// picks the field, and its type decides the element type of the result.
template <class T>
std::vector<T> CollectFromSquad(const GameWorld& gameWorld, T strategy::PlaycardComponent::* field) {
    std::vector<T> values;
    for (const Entity* member : UiPlaycardsHelper::GetSquadPlaycards(gameWorld)) {
        values.push_back(member->RequireComponent<strategy::PlaycardComponent>().*field);
    }
    return values;
}

// The -1 is replaced by the present level before the clamp, which would otherwise turn it into
// level 1. A target of 0 also counts as level 1.
std::int32_t ResolveLevel(const strategy::PlaycardComponent& playcard, const GameData& gameData,
                          std::int32_t targetLevel) {
    return Clamp(targetLevel == -1 ? playcard.Level : targetLevel, 1, gameData.GetPlaycardLevelTemplates().Count() + 1);
}

Entity* FindSquadCar(const GameWorld& gameWorld) {
    const auto& items = gameWorld.Strategy().Items;
    return items.ListCars().Where([&](const Entity& car) { return items.GetCar(car).IsInSquad; }).FirstOrNull();
}

}  // namespace

namespace UiPlaycardsHelper {

Entity* FindCarEntity(const ItemsHelper& itemsHelper, std::string_view carTemplateId) {
    return itemsHelper.ListCars(carTemplateId).FirstOrNull();
}

Shared<CarComponent> FindCarComponent(const ItemsHelper& itemsHelper, std::string_view carTemplateId) {
    return ComponentOf<CarComponent>(FindCarEntity(itemsHelper, carTemplateId));
}

Entity* FindPlaycardEntity(const ItemsHelper& itemsHelper, std::string_view playcardTemplateId) {
    return itemsHelper.ListPlaycards(playcardTemplateId).FirstOrNull();
}

Shared<strategy::PlaycardComponent> FindPlaycardComponent(const ItemsHelper& itemsHelper,
                                                          std::string_view playcardTemplateId) {
    return ComponentOf<strategy::PlaycardComponent>(FindPlaycardEntity(itemsHelper, playcardTemplateId));
}

Entity* FindItemEntity(const ItemsHelper& itemsHelper, std::string_view itemTemplateId) {
    return itemsHelper.List(itemTemplateId).FirstOrNull();
}

Shared<ItemComponent> FindItemComponent(const ItemsHelper& itemsHelper, std::string_view itemTemplateId) {
    return ComponentOf<ItemComponent>(FindItemEntity(itemsHelper, itemTemplateId));
}

// 0 cannot be mistaken for a slot's item, since PlaycardData treats ids below 1 as an empty slot.
std::int32_t FindItemId(const ItemsHelper& itemsHelper, std::string_view itemTemplateId) {
    const auto item = FindItemComponent(itemsHelper, itemTemplateId);
    return item ? item->Id : 0;
}

// An ordinal above 0 means a place in the squad, so playcards with ordinals 3, 0 and 1 give the
// ones with 1 and 3. The sort is stable: members that share an ordinal stay in the order of the
// item list.
std::vector<Entity*> GetSquadPlaycards(const GameWorld& gameWorld) {
    const auto hasPlace = [](const Entity& playcard) { return GetSquadOrdinalIndex(playcard) > 0; };
    auto squad = gameWorld.Strategy().Items.ListPlaycards().Where(hasPlace).ToVector();
    std::ranges::stable_sort(squad, {}, [](const Entity* member) { return GetSquadOrdinalIndex(*member); });
    return squad;
}

std::vector<std::int32_t> GetSquadPlaycardsIds(const GameWorld& gameWorld) {
    return CollectFromSquad(gameWorld, &strategy::PlaycardComponent::Id);
}

std::vector<std::string> GetSquadPlaycardsTemplatesIds(const GameWorld& gameWorld) {
    return CollectFromSquad(gameWorld, &strategy::PlaycardComponent::TemplateId);
}

// Throws for an entity that is no playcard, because a returned 0 would read as a playcard outside
// the squad.
std::int32_t GetSquadOrdinalIndex(const Entity& e) {
    const auto playcard = e.GetComponent<strategy::PlaycardComponent>();
    if (!playcard) throw ArgumentNullException("PlaycardComponent is null in entity " + e.ToString());
    return playcard->SquadOrdinalNumber;
}

// The result refers into the template's own skin list and lives as long as that does.
// PlaycardData::CurrentSkinTemplate relies on the throw for its promise of a skin.
const PlaycardSkinTemplate& GetDefaultSkin(const PlaycardTemplate& playcardTemplate) {
    const auto* skin = playcardTemplate.Skins.Find(&PlaycardSkinTemplate::IsDefault);
    if (!skin) throw InvalidOperationException("Playcard " + playcardTemplate.Id + " has no default skin.");
    return *skin;
}

// Takes levels as numbered from 1 without gaps, so that the number of level templates is also the
// top level: with 10 templates, level 10 is maxed.
bool IsPlaycardMaxed(const strategy::PlaycardComponent& playcardComponent, const GameData& gameData) {
    return playcardComponent.Level >= gameData.GetPlaycardLevelTemplates().Count();
}

// Uses the look-up that may find nothing, so a level without a template gives -1, which stays
// distinct from a level that asks for 0 cards.
std::int32_t GetPlaycardsUpdateCount(const strategy::PlaycardComponent& playcardComponent, const GameData& gameData) {
    const auto* level = gameData.FindPlaycardLevelTemplate(playcardComponent.Level);
    return level ? level->PlaycardsForUpgrade : -1;
}

std::int32_t GetHitPoints(const strategy::PlaycardComponent& playcardComponent, const GameData& gameData,
                          std::int32_t targetLevel) {
    const std::int32_t target = ResolveLevel(playcardComponent, gameData, targetLevel);
    std::int32_t hitPoints = gameData.GetPlaycardTemplate(playcardComponent.TemplateId).HitPoints;
    // Rounded at every level, as the rules do it.
    for (std::int32_t level = 1; level < target; ++level) {
        // The multiplier of a level leads to the next one, so level 1 keeps the base value. Each
        // step starts from the rounded result of the last: a base of 104 with multipliers of 1.1
        // gives 114 at level 2 and 125 at level 3, where rounding once at the end would give 126.
        hitPoints = RoundToInt(gameData.GetPlaycardLevelTemplate(level).HitpointBonusMultiplier *
                               static_cast<float>(hitPoints));
    }
    return hitPoints;
}

// Only the level is hypothetical when a target is given; the weapon is the one that the playcard
// uses now.
std::int32_t GetDamage(const strategy::PlaycardComponent& playcardComponent, const GameData& gameData,
                       const ItemsCache& itemsCache, std::int32_t targetLevel) {
    const auto weapon = itemsCache.FindCurrentWeapon(playcardComponent);
    if (!weapon) throw NullReferenceException("currentWeaponData");
    return WeaponsHelper::GetDamage(*weapon->WeaponComponent, gameData,
                                    ResolveLevel(playcardComponent, gameData, targetLevel));
}

UpgradeCharge GetUpgradeCharge(const Entity& playcardEntity, const StrategyHelpers& helpers, const GameData& gameData) {
    const auto& playcard = playcardEntity.RequireComponent<strategy::PlaycardComponent>();
    const auto& item = helpers.Items.GetItem(playcardEntity);
    const auto& level = gameData.GetPlaycardLevelTemplate(playcard.Level);
    // One card is the playcard itself and does not count as spare. If the level asks for 10, a
    // quantity of 10 leaves 9 and is paid, while 11 leaves 10 and is not.
    const bool isPaid = helpers.Items.GetQuantity(playcard.TemplateId) - 1 < level.PlaycardsForUpgrade;
    // The same flag goes into the price rule and the result, so the price matches the kind of
    // charge reported. Buffs are applied to the price after the rule has chosen it.
    return {.IsPaid = isPaid,
            .Price = ItemsWithQuantity(helpers.BuffHelper.GetPlaycardUpgradeCost(
                strategy::Playcards::GetPlaycardUpgradeCost(level, item, isPaid)))};
}

}  // namespace UiPlaycardsHelper

namespace UiCarsHelper {

Entity& GetSquadCar(const GameWorld& gameWorld) {
    Entity* car = FindSquadCar(gameWorld);
    if (!car) throw NullReferenceException("GetSquadCar car is null");
    return *car;
}

// Throws both when no car is in the squad and when the one found has no CarComponent, since either
// leaves the component null.
std::int32_t GetSquadCarItemId(const GameWorld& gameWorld) {
    const auto car = ComponentOf<CarComponent>(FindSquadCar(gameWorld));
    if (!car) throw NullReferenceException("GetSquadCarItemId car is null");
    return car->Id;
}

Text GetSquadCarTemplateId(const GameWorld& gameWorld) {
    const auto car = ComponentOf<CarComponent>(FindSquadCar(gameWorld));
    return car ? Text(car->TemplateId) : std::nullopt;
}

}  // namespace UiCarsHelper

// DetonateC4 is left out by its id, since the passive test alone does not exclude it. A null
// ability counts as not presentable, so callers need no check of their own.
bool UiAbilityHelper::IsItActiveAbilityForInfo(const AbilityTemplate* abilityTemplate) {
    return abilityTemplate && !abilityTemplate->IsPassive() && abilityTemplate->Id != "DetonateC4";
}

// Any one of three signs is enough, tried in turn until one holds: a shop lot with a talent
// unlocked for this player, an item whose template is a talent, or a playcard that has learnt one.
// The last keeps talents open when none is on sale or left among the items.
bool UiTalentsHelper::IsTalentsAvailable(const GameData& gameData, const GameWorld& gameWorld) {
    const auto& strategy = gameWorld.Strategy();
    const auto& items = strategy.Items;
    const auto sellsTalent = [&](const ShopLot& lot) {
        // A lot may have no item, so that is tested before its type is read.
        return lot.Item && lot.Item->Type == ItemType::Talent && lot.Item->IsUnloked(strategy.Player);
    };
    const auto isTalent = [&](const Entity& item) {
        return gameData.HasTalentTemplate(items.GetItem(item).TemplateId);
    };
    const auto knowsTalent = [&](const Entity& playcard) {
        return !items.GetPlaycard(playcard).TalentTemplateIds.empty();
    };
    return gameData.GetShopLots().Exists(sellsTalent) || items.List().Where(isTalent).Any() ||
           items.ListPlaycards().Where(knowsTalent).Any();
}

}  // namespace scorvex
