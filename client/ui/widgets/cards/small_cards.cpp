/*
 * Fills two small cards, one for a weapon and one for a utility item. Each card passes the entity
 * or template it is given to a data owner on the same card, then rebuilds its labels from what
 * that owner answers, so the owner must be set before the redraw. An entity brings a component
 * with the actual state, while a template alone gives only general values. The utility card also
 * offers a button that leads to the item selection for its playcard.
 */
#include "client/ui/widgets/cards/small_cards.h"

#include <string>

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/weapons_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/widgets/item_owners.h"
#include "engine/scene/fields.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/weapons.h"
#include "shared/world/strategy/strategy_components.h"

namespace scorvex {

SCORVEX_COMPONENT(UiWeaponCardElement, UiCanvasElement, weaponDataOwner_, weaponNameLabel_, weaponLevelLabel_,
                  weaponDamageLabel_)

void UiWeaponCardElement::SetEntity(Entity* weapon) {
    // The owner comes first, since Redraw takes no argument and reads everything from it.
    weaponDataOwner_->SetEntity(weapon);
    Redraw();
}

void UiWeaponCardElement::SetTemplate(const WeaponTemplate* weapon) {
    weaponDataOwner_->SetWeaponTemplate(weapon);
    Redraw();
}

void UiWeaponCardElement::Redraw() {
    const auto& weapon = Dereference(weaponDataOwner_->WeaponTemplate());
    // The component may be null, and then the card shows level 1 and the template's plain
    // DamageHitPoints. With a component, the damage is computed from it and the game data. The
    // template above is needed in both cases, as the name comes from it.
    const auto component = weaponDataOwner_->WeaponComponent();
    weaponNameLabel_->Text = weapon.Item->DisplayName.Value();
    weaponLevelLabel_->Text = std::to_string(component ? component->Level : 1);
    weaponDamageLabel_->Text =
        std::to_string(component ? WeaponsHelper::GetDamage(*component, GameData()) : weapon.DamageHitPoints);
}

SCORVEX_COMPONENT(UiUtilityItemCardElement, UiCanvasElement, itemDataOwner_, utilityCountLabel_, openUtilityShopObject_,
                  openUtilityShopButton_)

void UiUtilityItemCardElement::OnCreated() {
    UiCanvasElement::OnCreated();
    openUtilityShopButton_->Clicked.Connect(*this, [this] { OpenUtilityShop(); });
}

void UiUtilityItemCardElement::SetEntity(Entity* item) {
    itemDataOwner_->SetEntity(item);
    UpdateData();
}

void UiUtilityItemCardElement::SetTemplate(const ItemTemplate* item) {
    itemDataOwner_->SetItemTemplate(item);
    UpdateData();
}

void UiUtilityItemCardElement::UpdateData() {
    // The count first: an item that is no utility fails there and leaves the way to the shop as it was.
    UpdateCount();
    // Only an entity hides the way to the shop; a template without one leaves it open.
    openUtilityShopObject_->SetActive(itemDataOwner_->Entity() == nullptr);
}

// The charges are those of the first ability that the utility's first bonus grants.
void UiUtilityItemCardElement::UpdateCount() {
    // With no entity the count is blanked, even if a template is set, and no component is looked
    // up.
    if (!itemDataOwner_->Entity()) {
        utilityCountLabel_->Text = "";
        return;
    }
    const auto& component = Dereference(itemDataOwner_->ItemComponent());
    const auto& utility = GameData().GetUtilityItemTemplate(component.TemplateId);
    // Both lists are checked in this order because front() on an empty vector is undefined. The
    // label is not touched here.
    if (utility.Bonuses.empty() || utility.Bonuses.front().GrantedAbilities.empty()) return;
    const auto& ability = utility.Bonuses.front().GrantedAbilities.front();
    // Three charges show as X3. The value is optional, so it is tested before it is read.
    utilityCountLabel_->Text = "X" + (ability.Charges ? std::to_string(*ability.Charges) : std::string());
}

void UiUtilityItemCardElement::OpenUtilityShop() {
    // SetPlayCard must have supplied a playcard before the button is pressed: its TemplateId is
    // the key for the cached entry that the selection state opens with.
    const auto& owner = Dereference(playCardUtilityOwner_);
    StateMachine().MoveToUiUtilityItemSelectState(CoreService().ItemsCache->PlaycardCardsData.At(owner.TemplateId),
                                                  ItemType::UtilityItem);
}

}  // namespace scorvex
