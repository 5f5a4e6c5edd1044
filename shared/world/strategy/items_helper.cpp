/*
 * Answers questions about the player's items by scanning the world's item group on each call, with
 * no cache to keep in step. Counts by template or type run through Stock, which skips worn items
 * and lets one unlimited stack decide the answer, while Sum adds raw quantities for the predicate
 * overloads. Capacities, caps and costs combine such counts with settings from the game data.
 * Plain counts wrap on overflow; the gang level uses checked addition instead.
 */
#include "shared/world/strategy/items_helper.h"

#include <algorithm>

#include <fmt/format.h>

#include "shared/data/game_data.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/world/strategy/player_helper.h"

namespace scorvex {
namespace {

const ItemComponent& ItemOf(const Entity& entity) { return entity.RequireComponent<ItemComponent>(); }

/// The unworn units of the items that `counts` accepts.
template <class Predicate>
std::int32_t Stock(const EntityList& items, Predicate counts) {
    std::int32_t sum = 0;
    for (const auto& entity : items) {
        const auto& item = ItemOf(entity);
        if (!counts(item) || ItemsFilter::IsEquiped(entity)) continue;
        // -1 is a marker, not an amount, so it must end the loop: added as a number, stacks of 5
        // and -1 would come out as 4.
        if (item.Quantity == ItemsHelper::INFINITE_AMOUNT) return ItemsHelper::INFINITE_AMOUNT;
        sum = WrappingAdd(sum, item.Quantity);
    }
    return sum;
}

}  // namespace

bool ItemsFilter::IsEquiped(const Entity& itemEntity) { return itemEntity.HasComponent<EquipedItemComponent>(); }

// An entity without an item component is not stackable, so IsNotStackable accepts it.
bool ItemsFilter::IsStackable(const Entity& itemEntity) {
    const auto item = itemEntity.GetComponent<ItemComponent>();
    return item && !HasFlag(item->Flags, ItemFlags::NotStackable);
}

// An unlimited stack holds -1 and therefore answers false.
bool ItemsFilter::IsStacked(const Entity& itemEntity) { return ItemOf(itemEntity).Quantity > 1; }

// The component's presence alone does not mean busy: it may be there with the value None, which
// counts as free.
bool ItemsFilter::IsOccupied(const Entity& itemEntity) {
    const auto occupation = itemEntity.GetComponent<OccupationComponent>();
    return occupation && occupation->Occupation != Occupation::None;
}

EntityPredicate ItemsFilter::WithTemplateId(std::string_view itemTemplateId) {
    // The predicate owns a copy of the id, because it can outlive the text behind the caller's
    // view.
    return [templateId = std::string(itemTemplateId)](const Entity& itemEntity) {
        const auto item = itemEntity.GetComponent<ItemComponent>();
        return item && item->TemplateId == templateId;
    };
}

// Items that are not playcards answer false here, so IsNotInSquad lets them through unless the
// list is already narrowed to playcards.
bool PlaycardsFilter::IsInSquad(const Entity& playcardEntity) {
    const auto playcard = playcardEntity.GetComponent<strategy::PlaycardComponent>();
    return playcard && playcard->SquadOrdinalNumber != strategy::PlaycardComponent::NoSquadId;
}

Entity* ItemsHelper::Find(std::int32_t itemId) const {
    for (auto& entity : List()) {
        if (ItemOf(entity).Id == itemId) return &entity;
    }
    return nullptr;
}

Entity& ItemsHelper::Get(std::int32_t itemId) const {
    if (auto* entity = Find(itemId)) return *entity;
    throw InvalidOperationException(fmt::format("Unable to find item with id {0}.", itemId));
}

ItemComponent& ItemsHelper::GetItem(const Entity& itemEntity) const {
    return GetComponentInGroup<ItemComponent>(itemEntity, ITEM_GROUP, "itemEntity");
}

strategy::PlaycardComponent& ItemsHelper::GetPlaycard(const Entity& itemEntity) const {
    return GetComponentInGroup<strategy::PlaycardComponent>(itemEntity, ITEM_GROUP, "itemEntity");
}

CarComponent& ItemsHelper::GetCar(const Entity& itemEntity) const {
    return GetComponentInGroup<CarComponent>(itemEntity, ITEM_GROUP, "itemEntity");
}

strategy::WeaponComponent& ItemsHelper::GetWeapon(const Entity& itemEntity) const {
    return GetComponentInGroup<strategy::WeaponComponent>(itemEntity, ITEM_GROUP, "itemEntity");
}

OccupationComponent* ItemsHelper::GetOccupation(const Entity& itemEntity) const {
    return itemEntity.GetComponent<OccupationComponent>().get();
}

EquipedItemComponent* ItemsHelper::GetEquipedItem(const Entity& itemEntity) const {
    return itemEntity.GetComponent<EquipedItemComponent>().get();
}

// Treats -1 like any other number, unlike Stock: stacks of 5 and -1 give 4.
std::int32_t ItemsHelper::Sum(const EntityList& items) {
    std::int32_t sum = 0;
    for (const auto& entity : items) sum = WrappingAdd(sum, ItemOf(entity).Quantity);
    return sum;
}

std::int32_t ItemsHelper::GetQuantity(std::string_view itemTemplateId) const {
    return Stock(List(itemTemplateId), [](const ItemComponent&) { return true; });
}

std::int32_t ItemsHelper::GetQuantity(ItemType itemType) const {
    const auto& gameData = GameData();
    // The component does not carry the type, so each item's template is looked up to compare it.
    return Stock(List(),
                 [&](const ItemComponent& item) { return gameData.GetItemTemplate(item.TemplateId).Type == itemType; });
}

std::int32_t ItemsHelper::GetQuantityIgnoreFree(std::string_view itemTemplateId) const {
    return Stock(List(itemTemplateId),
                 [](const ItemComponent& item) { return !HasFlag(item.Flags, ItemFlags::FreeGiven); });
}

std::int32_t ItemsHelper::GetStorageCapacity(std::string_view itemTemplateId) const {
    const auto& itemTemplate = GameData().GetItemTemplate(itemTemplateId);
    const auto& settings = GameData().CaseSettings();
    if (itemTemplate.Type != ItemType::Case) {
        if (!settings.StarCaseCost) throw InvalidOperationException("CaseSettings has no StarCaseCost.");
        const auto& stars = *settings.StarCaseCost;
        // Apart from cases, just the item that pays for a star case is limited, and its limit is
        // the price of one such case. The comparison is by address, so it relies on both lookups
        // yielding the same template object.
        return stars.Item.Get() == &itemTemplate ? stars.Quantity : UNLIMITED_CAPACITY;
    }
    if (GameData().GetCaseTemplate(itemTemplateId).Kind == CaseKind::Daily) return 1;

    const auto places = WrappingAdd(settings.CaseStorageCapacity,
                                    Player().HasPremium() ? settings.PremiumAdditionalCaseStorageCapacity : 0);
    // Places are shared by all items of type Case, whatever their template. The floor of 0 matters
    // when more cases are held than there are places, for instance once premium has ended: 6 cases
    // in 4 places leave 0 free, not -2.
    const auto freePlaces = std::max(0, WrappingSubtract(places, GetQuantity(ItemType::Case)));
    // The answer is a total for this template, not the room left. With 4 places and 3 cases, 2 of
    // them of this template, 1 place is free and the capacity is 2 + 1 = 3.
    return WrappingAdd(GetQuantity(itemTemplateId), freePlaces);
}

ItemsWithQuantity ItemsHelper::GetWeaponModificationScrapItems(std::int32_t /*weaponModificationItemId*/,
                                                               std::int32_t count) const {
    if (count < 0) throw ArgumentOutOfRangeException("count");
    // The yield depends on the count alone, so the item id is ignored: at 5 parts each, 3
    // modifications give 15.
    const auto partsEach = GameData().WeaponModificationsSettings().WeaponModificationScrapWeaponParts;
    return {{ItemIds::WeaponParts, WrappingMultiply(count, partsEach)}};
}

ItemsWithQuantity ItemsHelper::GetWeaponUpgradeCost(const WeaponLevelTemplate& weaponLevelTemplate, bool isPaid) const {
    // A level without a cost starts from an empty list, so a paid upgrade there costs just the
    // chance part.
    auto cost = weaponLevelTemplate.CostOfUpgrade ? ToItems(weaponLevelTemplate.CostOfUpgrade) : ItemsWithQuantity();
    if (isPaid) {
        // Rounding is needed because the chance is a float: 0.8 leaves about 1.9999999 tenths,
        // which truncation would make 1 instead of 2. If a tenth costs 3, those 2 tenths add 6.
        const auto missingTenths = RoundToInt((1.0 - static_cast<double>(weaponLevelTemplate.UpgradeChance)) / 0.1);
        const auto& tenth = *GameData().WeaponModificationsSettings().WeaponUpgradeChanceCost;
        AddAbs(cost, tenth.Item->Id, WrappingMultiply(missingTenths, tenth.Quantity));
    }
    return cost;
}

std::int32_t ItemsHelper::GetNextItemId() const {
    // Starting from 0 makes 1 the first id when there are no items. Nothing is reserved, so two
    // calls with no item added in between return the same id.
    std::int32_t highest = 0;
    for (const auto& entity : List()) highest = std::max(highest, ItemOf(entity).Id);
    return WrappingAdd(highest, 1);
}

std::int32_t ItemsHelper::GetPlaycardCap(const Entity& playcardEntity) const {
    GetItem(playcardEntity);  // a playcard is an item first
    return GetPlaycardCapByLevel(GetPlaycard(playcardEntity).Level);
}

std::int32_t ItemsHelper::GetPlaycardCapByLevel(std::int32_t level) const {
    if (level < 1) throw ArgumentException("level");
    const auto* levelTemplate = GameData().FindPlaycardLevelTemplate(level);
    // The cap is one copy more than the upgrade takes: 10 for the upgrade gives 11. A level past
    // the table yields 0, whereas one below 1 is an error.
    return levelTemplate ? WrappingAdd(levelTemplate->PlaycardsForUpgrade, 1) : 0;
}

std::int32_t ItemsHelper::GetGangLevel() const {
    std::int32_t sum = 0;
    // Each playcard entity counts its level once, however many copies its stack holds.
    for (const auto& entity : ListPlaycards()) sum = CheckedAdd(sum, GetPlaycard(entity).Level);
    return sum;
}

}  // namespace scorvex
