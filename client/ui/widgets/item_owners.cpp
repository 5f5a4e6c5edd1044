/*
 * Stores what a widget's owner was given and derives the rest on each read. A getter prefers the
 * value set by hand, then takes the component, its own or the entity's, and looks up the template
 * in the game data by that component's id; the result is not stored. Setting an entity runs the
 * OnEntityUpdated overrides, which drop the values set by hand. Setters finish with OnDataUpdated,
 * directly or through another setter, so fields must be in their final state before that call.
 */
#include "client/ui/widgets/item_owners.h"

#include "client/core/core_service.h"
#include "client/ui/helpers/weapons_helper.h"
#include "client/ui/models/mini_world.h"
#include "client/ui/models/playcards_helper.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/game_world.h"
#include "shared/world/store/entity.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex {
namespace {

// A null record gives a null item, so the GetItemTemplate overrides can pass on a getter's result
// unchecked.
template <class Template>
const ItemTemplate* ItemOf(const Template* record) {
    return record ? record->Item.Get() : nullptr;
}

}  // namespace

void UiEntityDataOwner::SetEntity(scorvex::Entity* entity) {
    SetEntity(entity ? KeptEntity(StrategyGameService().GameWorld, entity) : KeptEntity());
}

void UiEntityDataOwner::SetEntity(KeptEntity entity) {
    entity_ = std::move(entity);
    // The old values have to go before the redraw, because a template set by hand outranks the
    // entity's and the widgets would still show the previous thing.
    OnEntityUpdated();
    OnDataUpdated();
}

const ItemTemplate* UiItemDataOwner::GetItemTemplate() {
    const auto item = ItemComponent();
    return item ? &GameData().GetItemTemplate(item->TemplateId) : nullptr;
}

void UiItemDataOwner::SetItemTemplate(const scorvex::ItemTemplate* itemTemplate) {
    itemTemplate_ = itemTemplate;
    OnDataUpdated();
}

void UiItemDataOwner::SetItemComponent(Shared<scorvex::ItemComponent> itemComponent) {
    itemComponent_ = std::move(itemComponent);
    // Dropping the template lets ItemTemplate() fall through to the new component, and this call
    // also does the redraw.
    SetItemTemplate(nullptr);
}

// Overrides must call this as well, or an item template set earlier would outlive its entity.
void UiItemDataOwner::OnEntityUpdated() {
    itemTemplate_ = nullptr;
    itemComponent_ = nullptr;
}

const CarTemplate* UiCarDataOwner::CarTemplate() {
    const auto car = CarComponent();
    // Without a car the set template is returned even if it is null, so the lookup runs only with
    // a component at hand. The weapon, modification and ability getters follow the same pattern.
    return carTemplate_ || !car ? carTemplate_ : &GameData().GetCarTemplate(car->TemplateId);
}

void UiCarDataOwner::SetCarTemplate(const scorvex::CarTemplate* carTemplate) {
    carTemplate_ = carTemplate;
    OnDataUpdated();
}

// Used only while no item template has been set directly, as ItemTemplate() looks at that first.
const ItemTemplate* UiCarDataOwner::GetItemTemplate() { return ItemOf(CarTemplate()); }

void UiCarDataOwner::OnEntityUpdated() {
    UiItemDataOwner::OnEntityUpdated();
    carTemplate_ = nullptr;
}

const PlaycardTemplate* UiPlaycardDataOwner::PlaycardTemplate() {
    if (playcardTemplate_) return playcardTemplate_;
    if (const auto owned = PlaycardComponent()) return &GameData().GetPlaycardTemplate(owned->TemplateId);
    // This does not spawn anything: there is no owned component at this point, so EntityInfo()
    // just returns the fighter that was set, or null.
    if (const auto fighter = TacticalPlaycardComponent()) return &GameData().GetPlaycardTemplate(fighter->TemplateId);
    return nullptr;
}

void UiPlaycardDataOwner::SetPlaycardComponent(Shared<strategy::PlaycardComponent> playcardComponent) {
    // Must come before the assignment, since it clears `playcardComponent_` through
    // OnEntityUpdated. It also redraws, so the widgets see an empty owner for a moment.
    SetEntity(nullptr);
    playcardComponent_ = std::move(playcardComponent);
    OnDataUpdated();
}

void UiPlaycardDataOwner::SetPlaycardTemplate(const scorvex::PlaycardTemplate* playcardTemplate) {
    SetEntity(nullptr);
    playcardTemplate_ = playcardTemplate;
    OnDataUpdated();
}

BattleEntityRef UiPlaycardDataOwner::EntityInfo() {
    const auto owned = PlaycardComponent();
    if (entityInfo_ || !owned) return entityInfo_;
    // The result is not stored in `entityInfo_`, so each call asks the mini world again. Take it
    // once and reuse it, rather than calling this repeatedly.
    return UiPlaycardsHelper::GetOrCreateMiniWorld(GameData()).SpawnPlaycard(GameWorld().Strategy(), owned->Id);
}

void UiPlaycardDataOwner::SetEntityInfo(BattleEntityRef entityInfo) {
    entityInfo_ = std::move(entityInfo);
    // Tests the member, as the parameter has already been moved from. Without a fighter or a core
    // service, the world held before is released.
    battleWorld_ = entityInfo_ && HasCoreService() ? CoreService().TacticalGameService.GameWorld : nullptr;
    // A template set earlier would otherwise outrank the one derived from the fighter.
    playcardTemplate_ = nullptr;
    OnDataUpdated();
}

Shared<tactical::PlaycardComponent> UiPlaycardDataOwner::TacticalPlaycardComponent() {
    const auto fighter = EntityInfo();
    return fighter ? fighter->Playcard() : nullptr;
}

WeaponType UiPlaycardDataOwner::Specialization() {
    const auto* playcard = PlaycardTemplate();
    return playcard ? playcard->WeaponSpecialization : WeaponType::None;
}

WeaponType UiPlaycardDataOwner::MeleeSpecialization() {
    const auto type = Specialization();
    return WeaponsHelper::IsItMeleeType(type) ? type : WeaponType::None;
}

WeaponType UiPlaycardDataOwner::RangedSpecialization() {
    const auto type = Specialization();
    return WeaponsHelper::IsItRangedType(type) ? type : WeaponType::None;
}

const ItemTemplate* UiPlaycardDataOwner::GetItemTemplate() { return ItemOf(PlaycardTemplate()); }

void UiPlaycardDataOwner::OnEntityUpdated() {
    UiItemDataOwner::OnEntityUpdated();
    entityInfo_ = nullptr;
    battleWorld_ = nullptr;
    playcardTemplate_ = nullptr;
    playcardComponent_ = nullptr;
}

const WeaponTemplate* UiWeaponDataOwner::WeaponTemplate() {
    const auto weapon = WeaponComponent();
    return weaponTemplate_ || !weapon ? weaponTemplate_ : &GameData().GetWeaponTemplate(weapon->TemplateId);
}

void UiWeaponDataOwner::SetWeaponComponent(Shared<strategy::WeaponComponent> weaponComponent) {
    weaponComponent_ = std::move(weaponComponent);
    // Cleared before the redraw that the next line causes. A caller that wants the flag set must
    // do so after this method, and that by itself redraws nothing.
    IsDefaultWeapon = false;
    SetWeaponTemplate(nullptr);
}

void UiWeaponDataOwner::SetWeaponTemplate(const scorvex::WeaponTemplate* weaponTemplate) {
    weaponTemplate_ = weaponTemplate;
    OnDataUpdated();
}

const ItemTemplate* UiWeaponDataOwner::GetItemTemplate() { return ItemOf(WeaponTemplate()); }

void UiWeaponDataOwner::OnEntityUpdated() {
    UiItemDataOwner::OnEntityUpdated();
    weaponTemplate_ = nullptr;
    weaponComponent_ = nullptr;
}

const WeaponModificationTemplate* UiWeaponModificationDataOwner::ModificationTemplate() {
    const auto item = ItemComponent();
    if (modificationTemplate_ || !item) return modificationTemplate_;
    // A modification has no component of its own here; the item component's id serves as the
    // modification's id too.
    return &GameData().GetWeaponModificationTemplate(item->TemplateId);
}

void UiWeaponModificationDataOwner::SetModificationTemplate(const WeaponModificationTemplate* modificationTemplate) {
    modificationTemplate_ = modificationTemplate;
    OnDataUpdated();
}

const ItemTemplate* UiWeaponModificationDataOwner::GetItemTemplate() { return ItemOf(ModificationTemplate()); }

void UiWeaponModificationDataOwner::OnEntityUpdated() {
    UiItemDataOwner::OnEntityUpdated();
    modificationTemplate_ = nullptr;
}

void UiAbilityDataOwner::SetAbility(Shared<scorvex::Ability> ability) {
    ability_ = std::move(ability);
    // Lets the template be derived from the new ability instead of one set before.
    abilityTemplate_ = nullptr;
    OnDataUpdated();
}

const AbilityTemplate* UiAbilityDataOwner::AbilityTemplate() {
    return abilityTemplate_ || !ability_ ? abilityTemplate_ : &GameData().GetAbilityTemplate(ability_->TemplateId);
}

void UiAbilityDataOwner::SetAbilityTemplate(const scorvex::AbilityTemplate* abilityTemplate) {
    abilityTemplate_ = abilityTemplate;
    // Clears the utility item and redraws. To show both, set the ability template first and the
    // utility item second.
    SetUtilityItemTemplate(nullptr);
}

const UtilityItemTemplate* UiAbilityDataOwner::UtilityItemTemplate() {
    if (utilityItemTemplate_ || !ability_) return utilityItemTemplate_;
    const auto& provider = ability_->ProvidedBy;
    // Only the direct provider counts; its parents are not walked, unlike in the search for weapon
    // modifications. An ability from another kind of source has no utility item.
    if (!provider || provider->Type != IdentityType::UtilityItem) return nullptr;
    return &GameData().GetUtilityItemTemplate(provider->TemplateId);
}

void UiAbilityDataOwner::SetUtilityItemTemplate(const scorvex::UtilityItemTemplate* utilityItemTemplate) {
    utilityItemTemplate_ = utilityItemTemplate;
    OnDataUpdated();
}

}  // namespace scorvex
