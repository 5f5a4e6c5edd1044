/*
 * Builds view records from the game data and the player's world, then keeps them current as events
 * arrive. The constructor only subscribes; the records come with the first full fill, which an
 * event or a caller of FillData starts. A full fill rebuilds the weapon collections first, since
 * the playcards' weapon lists are made from them, and then the playcards, cars and other items.
 * Other events take a shorter path and renew just the records they touch. The cache keeps a
 * reference to the core service, which must outlive it.
 */
#include "client/ui/models/items_cache.h"

#include <algorithm>

#include "client/core/core_service.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/session_events.h"
#include "client/net/bus/world_events.h"
#include "client/net/logging/game_log.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/helpers/weapons_helper.h"
#include "shared/commands/strategy/season_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/events/ability_events.h"
#include "shared/events/item_events.h"
#include "shared/events/playcard_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

ILog& Log() { return GameLogManager::Default().GetLogger<CoreService>(LogGroup::GameCore); }

/// Calls `handler` with each of those events of the player's world.
template <class... Events>
void Follow(const engine::Owner& owner, const auto& handler) {
    (MessageBroker::Strategy.Receive<Events>().Subscribe(owner, handler), ...);
}

}  // namespace

ItemsCache::ItemsCache(CoreService& coreService) : coreService_(coreService) { Subscribe(); }

void ItemsCache::Subscribe() {
    const auto fill = [this](const auto&) { FillData(); };
    MessageBroker::Ui.Receive<UiGameInitializedEvent>().Subscribe(*this, fill);
    Follow<StrategyGameWorldStateEvent, ItemsUnlockedEvent>(*this, fill);
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(
        *this, [this](const CommandExecutedEvent& executed) {
            if (executed.CommandTypeIs<FinishSeasonCommand>()) FillData();
        });

    Follow<ItemsChangedEvent>(*this, [this](const auto& event) { OnItemsChanged(event); });
    Follow<WeaponAddedEvent>(*this, [this](const auto& event) { OnWeaponAdded(event); });
    Follow<WeaponUpgradedEvent>(*this, [this](const auto& event) { OnWeaponUpgraded(event); });
    Follow<CarAddedEvent>(*this, [this](const auto& event) { UpdateCar(event.CarTemplateId); });
    Follow<UtilityItemAddedEvent, AmmoItemAddedEvent, ArmorItemAddedEvent>(
        *this, [this](const auto& event) { UpdateItem(event.ItemTemplateId); });
    // Equipping touches two records: that of the item, which for a utility item must show a spare
    // one, and that of the playcard. An event without a playcard id updates the item alone.
    Follow<ItemEquipedEvent, ItemUnequipedEvent>(*this, [this](const auto& event) {
        UpdateItem(event.ItemTemplateId);
        UpdatePlaycard(event.PlaycardTemplateId);
    });
    Follow<PlaycardAddedEvent, PlaycardUnlockedEvent, PlaycardUpgradedEvent, PlaycardGotTalentEvent,
           PlaycardLostTalentEvent>(*this, [this](const auto& event) { UpdatePlaycard(event.PlaycardTemplateId); });
    // These events carry the id of the playcard item, so the template id that the cache is keyed
    // by has to come from the world.
    Follow<PlaycardAddedToSquadEvent, PlaycardRemovedFromSquadEvent>(
        *this, [this](const auto& event) { UpdatePlaycard(Items().GetPlaycard(event.PlaycardItemId).TemplateId); });
    Follow<ItemOccupationChangedEvent>(*this, [this](const auto& event) {
        // UpdatePlaycard throws for an id without a playcard record, so the ids of other kinds of
        // item must be filtered out here.
        if (GameData().HasPlaycardTemplate(OrEmpty(event.ItemTemplateId))) UpdatePlaycard(event.ItemTemplateId);
    });

    MessageBroker::Tactical.Receive<AbilityIsUsedEvent>().Subscribe(*this, [this](const AbilityIsUsedEvent& event) {
        if (!event.Ability) return;
        const IdentityRef& provider = event.Ability->Parent;
        if (provider && provider->Type == IdentityType::UtilityItem) UpdateItem(provider->TemplateId);
    });
}

// The order matters: PreparePlaycardsData reads WeaponsByTemplate and PvpWeapons, and appends to
// lists that PrepareWeaponData has emptied. Run twice on its own, it would list each weapon twice.
void ItemsCache::FillData() {
    PrepareWeaponData();
    PreparePlaycardsData();
    FillPlayCardCardsData();
    FillCarsData();
    FillItemsData();
}

void ItemsCache::UpdateLanguage() {
    // The records are changed in place, so whoever holds one sees the new texts. The pointer stays
    // the same, and the fresh stamp marks the change.
    for (const auto& [id, car] : CarCardsData) {
        car->CarName = car->CarTemplate->Item->DisplayName.Value();
        car->CarDescription = car->CarTemplate->Item->Description.Value();
        car->dataTimeOfLastChange = NextChangeStamp();
    }
    for (const auto& [id, item] : ItemCardsData) {
        item->ItemName = item->ItemTemplate->DisplayName.Value();
        item->ItemDescription = item->ItemTemplate->Description.Value();
        item->dataTimeOfLastChange = NextChangeStamp();
    }
}

void ItemsCache::PrepareWeaponData() {
    AllWeapons.clear();
    WeaponsData.clear();
    PvpWeapons.clear();
    WeaponsByTemplate.clear();
    for (Entity& entity : Items().ListWeapons()) {
        const auto& weapon = GameData().GetWeaponTemplate(Items().GetItem(entity).TemplateId);
        // The collections share this one record. The reference points into AllWeapons and holds
        // only until the next emplace_back, so it is copied into the other collections within the
        // same step.
        const auto& data = AllWeapons.emplace_back(MakeWeaponData(entity, weapon));
        if (weapon.IsPvp) {
            PvpWeapons[weapon.Type].push_back(data);
        } else {
            WeaponsByTemplate.TryAdd(weapon.Id, data);
        }
    }
}

void ItemsCache::PreparePlaycardsData() {
    for (const auto& playcard : GameData().GetPlaycardTemplates()) {
        auto& weapons = WeaponsData[&playcard].Ensure();
        for (const auto& weapon : playcard.Weapons) {
            // A weapon that the player lacks is left out, so this list can be shorter than the
            // playcard's own. With weapons A and B of which only A is owned, and two PvP weapons
            // of its type, the result is A followed by those two.
            if (const auto* owned = WeaponsByTemplate.Find(weapon.Id)) {
                weapons.push_back(*owned);
            } else if (!coreService_.UiService.Layer.IsTutorial()) {
                Log().ErrorFormat("Can't find weapon by template:{0} for playcard:{1}", weapon.Id, playcard.Id);
            }
        }
        if (const auto* pvp = PvpWeapons.Find(playcard.WeaponSpecialization)) {
            weapons.insert(weapons.end(), pvp->begin(), pvp->end());
        }
    }
}

void ItemsCache::FillPlayCardCardsData() {
    PlaycardCardsData.clear();
    for (const auto& playcard : GameData().GetPlaycardTemplates()) {
        Bind(*PlaycardCardsData.Set(playcard.Id, PlaycardData(coreService_)), playcard);
    }
}

void ItemsCache::FillCarsData() {
    CarCardsData.clear();
    for (const auto& car : GameData().GetCarTemplates()) CarCardsData.Set(car.Id, MakeCarData(car));
}

void ItemsCache::FillItemsData() {
    ItemCardsData.clear();
    for (const auto& item : GameData().GetItemTemplates()) {
        // Cars and playcards have their own dictionaries. As they get no record here, UpdateItem
        // ignores their ids.
        if (item.Type == ItemType::Car || item.Type == ItemType::Playcard) continue;
        ItemCardsData.Set(item.Id, MakeItemData(item, Items().List(item.Id).FirstOrNull()));
    }
}

void ItemsCache::OnItemsChanged(const ItemsChangedEvent& event) {
    if (event.Type == ItemType::Car) return UpdateCar(event.ItemTemplateId);
    if (event.Type != ItemType::Playcard) return UpdateItem(event.ItemTemplateId);
    UpdateUpgradeMarker(OrEmpty(event.ItemTemplateId), event.AttemptedValue);
    UpdatePlaycard(event.ItemTemplateId);
}

void ItemsCache::OnWeaponAdded(const WeaponAddedEvent& event) {
    // Known weapons are told apart by the address of their entity. One that the world has since
    // removed reads as null and so matches nothing.
    Entity& entity = Items().Get(event.ItemId);
    // Events lag behind the world, so a full fill may have met the weapon already.
    if (std::ranges::any_of(AllWeapons, [&](const auto& known) { return known->Entity.Get() == &entity; })) return;

    const auto& weapon = GameData().GetWeaponTemplate(event.WeaponTemplateId);
    const auto& data = AllWeapons.emplace_back(MakeWeaponData(entity, weapon));
    if (!weapon.IsPvp) Log().Error("Receive non pvp weapon:" + weapon.Id);
    for (const auto& [playcard, weapons] : WeaponsData) {
        // Follows the same split as a full fill: a PvP pistol goes to every playcard that
        // specialises in pistols, any other weapon only to the playcards that list it.
        const bool fits =
            weapon.IsPvp ? playcard->WeaponSpecialization == weapon.Type : playcard->Weapons.Contains(weapon);
        if (fits) weapons->push_back(data);
    }
}

void ItemsCache::OnWeaponUpgraded(const WeaponUpgradedEvent& event) {
    UpdateItem(event.TemplateId);
    const auto isUpgraded = [&](const WeaponTemplate& weapon) { return weapon.Id == event.TemplateId; };
    // The search stops at the first playcard that lists the weapon. Where none does, only the
    // item's record is renewed.
    const auto* holder = GameData().GetPlaycardTemplates().Find(
        [&](const PlaycardTemplate& playcard) { return playcard.Weapons.Exists(isUpgraded); });
    if (holder) UpdatePlaycard(holder->Id);
}

void ItemsCache::UpdateUpgradeMarker(const std::string& playcardTemplateId, std::int32_t attemptedValue) const {
    auto& markers = coreService_.UiService.UiHelper<UiMarkerHelper>();
    const bool canBeUpgraded = markers.PlayCardCanBeUpgraded(playcardTemplateId);
    // Both signs must agree before a marker changes. A value of 3 with an upgrade possible adds it
    // and 0 without one removes it, while 3 without or 0 with one leaves the marker as it is.
    if (attemptedValue >= 1 && canBeUpgraded) markers.AddPlaycardForUpgrade(playcardTemplateId);
    if (attemptedValue < 1 && !canBeUpgraded) markers.RemovePlaycardForUpgrade(playcardTemplateId);
}

void ItemsCache::UpdateItem(const Text& itemTemplateId) {
    auto* cached = ItemCardsData.Find(OrEmpty(itemTemplateId));
    if (!cached) return;
    const auto& item = GameData().GetItemTemplate(itemTemplateId);
    // A utility item counts only while no playcard carries it. With two of them and one carried,
    // the record shows the other; with both carried, it has no entity and a quantity of 0. Items
    // of other types take their first entity.
    const auto isSpare = [&](const Entity& entity) {
        return item.Type != ItemType::UtilityItem ||
               (ItemsFilter::IsNotEquiped(entity) && !PlayCardAlreadyHaveThisItem(entity));
    };
    *cached = MakeItemData(item, Items().List(item.Id).Where(isSpare).FirstOrNull());
}

void ItemsCache::UpdateCar(const Text& carTemplateId) {
    if (IsNullOrEmpty(carTemplateId)) return;
    auto* cached = CarCardsData.Find(*carTemplateId);
    // A fill caches every car template, so a missing one means an unknown id or an event that came
    // before the first fill.
    if (!cached) throw Exception("Trying to update not cached car " + *carTemplateId);
    *cached = MakeCarData(GameData().GetCarTemplate(carTemplateId));
}

void ItemsCache::UpdatePlaycard(const Text& playcardTemplateId) {
    if (IsNullOrEmpty(playcardTemplateId)) return;
    const auto* cached = PlaycardCardsData.Find(*playcardTemplateId);
    if (!cached) throw Exception("Trying to update not cashed playcard " + *playcardTemplateId);
    // The first star reaches the shared pointer in the dictionary and the second the record
    // itself, so pointers held elsewhere go on showing the current state.
    Bind(**cached, GameData().GetPlaycardTemplate(playcardTemplateId));
}

void ItemsCache::Bind(PlaycardData& data, const PlaycardTemplate& playcard) const {
    if (Entity* entity = Items().ListPlaycards(playcard.Id).FirstOrNull()) {
        data.SetPlaycardEntity(*entity, playcard, *this);
    } else {
        data.SetPlaycardTemplate(playcard, *this);
    }
}

Shared<WeaponData> ItemsCache::MakeWeaponData(Entity& entity, const WeaponTemplate& weapon) const {
    return WeaponData{.Entity = Hold(&entity),
                      .ItemComponent = entity.GetComponent<ItemComponent>(),
                      .WeaponComponent = entity.GetComponent<strategy::WeaponComponent>(),
                      .WeaponTemplate = &weapon};
}

Shared<CarData> ItemsCache::MakeCarData(const CarTemplate& car) const {
    const auto data = CarData::Create(car);
    if (Entity* entity = Items().ListCars(car.Id).FirstOrNull()) {
        data->Entity = Hold(entity);
        data->CarComponent = entity->GetComponent<CarComponent>();
        data->CarQuantity = Items().GetQuantity(car.Id);
    }
    return data;
}

// A null entity is allowed and gives the item's texts with a quantity of 0. The texts are taken at
// this moment, which is why UpdateLanguage has to renew them.
Shared<ItemData> ItemsCache::MakeItemData(const ItemTemplate& item, Entity* entity) const {
    return ItemData{.Entity = Hold(entity),
                    .ItemComponent = entity ? entity->GetComponent<ItemComponent>() : nullptr,
                    .ItemTemplate = &item,
                    .ItemName = item.DisplayName.Value(),
                    .ItemDescription = item.Description.Value(),
                    .ItemQuantity = entity ? Items().GetQuantity(item.Id) : 0,
                    .dataTimeOfLastChange = NextChangeStamp()};
}

Shared<WeaponData> ItemsCache::FindCurrentWeapon(const strategy::PlaycardComponent& playcard) const {
    // The specialisations None, Unarmed and Melee use the melee slot, all others the ranged one.
    // For a shotgun playcard with RangeWeaponItemId 17 the result is the record whose item id is
    // 17, or null if AllWeapons has none.
    const bool isMelee =
        WeaponsHelper::IsItMeleeType(GameData().GetPlaycardTemplate(playcard.TemplateId).WeaponSpecialization);
    const std::int32_t itemId = isMelee ? playcard.MeleeWeaponItemId : playcard.RangeWeaponItemId;
    const auto found =
        std::ranges::find(AllWeapons, itemId, [](const auto& weapon) { return weapon->ItemComponent->Id; });
    return found == AllWeapons.end() ? nullptr : *found;
}

bool ItemsCache::PlayCardAlreadyHaveThisItem(const Entity& entity) const {
    // Item ids are compared, not templates, so of two equal items only the one carried counts.
    const std::int32_t itemId = entity.RequireComponent<ItemComponent>().Id;
    for (const auto& [id, playcard] : PlaycardCardsData) {
        if (playcard->PlaycardComponent && playcard->PlaycardComponent->UtilityItemId == itemId) return true;
    }
    return false;
}

bool ItemsCache::ProvidedBy(const IdentityRef& usedEventIdentity, IdentityType type) {
    return usedEventIdentity && usedEventIdentity->FirstOrDefault(type);
}

const GameData& ItemsCache::GameData() const { return coreService_.GameData(); }

// Asks the service each time, so that it reads the world in place now and not one that a reload
// has replaced.
const ItemsHelper& ItemsCache::Items() const { return coreService_.StrategyGameService.GameWorld->Strategy().Items; }

KeptEntity ItemsCache::Hold(Entity* entity) const { return {coreService_.StrategyGameService.GameWorld, entity}; }

}  // namespace scorvex
