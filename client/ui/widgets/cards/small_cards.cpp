#include "client/ui/widgets/cards/small_cards.h"

#include <string>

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
    weaponDataOwner_->SetEntity(weapon);
    Redraw();
}

void UiWeaponCardElement::SetTemplate(const WeaponTemplate* weapon) {
    weaponDataOwner_->SetWeaponTemplate(weapon);
    Redraw();
}

void UiWeaponCardElement::Redraw() {
    const auto* weapon = weaponDataOwner_->WeaponTemplate();
    const auto component = weaponDataOwner_->WeaponComponent();
    weaponNameLabel_->Text = weapon && weapon->Item ? weapon->Item->DisplayName.Value() : std::string();
    weaponLevelLabel_->Text = std::to_string(component ? component->Level : 1);
    const std::int32_t damage = component ? WeaponsHelper::GetDamage(*component, GameData())
                                : weapon  ? weapon->DamageHitPoints
                                          : 0;
    weaponDamageLabel_->Text = std::to_string(damage);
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

// The charges are those of the first ability that the utility's first bonus grants.
void UiUtilityItemCardElement::UpdateData() {
    const bool shown = itemDataOwner_->Entity() != nullptr;
    openUtilityShopObject_->SetActive(!shown);
    if (!shown) {
        utilityCountLabel_->Text = "";
        return;
    }
    const auto component = itemDataOwner_->ItemComponent();
    if (!component) return;
    const auto& utility = GameData().GetUtilityItemTemplate(component->TemplateId);
    if (utility.Bonuses.empty() || utility.Bonuses.front().GrantedAbilities.empty()) return;
    const auto& ability = utility.Bonuses.front().GrantedAbilities.front();
    utilityCountLabel_->Text = "X" + (ability.Charges ? std::to_string(*ability.Charges) : std::string());
}

void UiUtilityItemCardElement::OpenUtilityShop() {
    if (!playCardUtilityOwner_) return;
    const auto* playcard = CoreService().ItemsCache->PlaycardCardsData.Find(playCardUtilityOwner_->TemplateId);
    if (!playcard) return;
    StateMachine().MoveToUiUtilityItemSelectState(*playcard, ItemType::UtilityItem);
}

}  // namespace scorvex
