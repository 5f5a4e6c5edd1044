/*
 * Draws what a data owner holds, with OnDataUpdated as the entry point of each widget. A component
 * asks its owner for a template and shows, hides or reloads its node accordingly. The modification
 * list fills pooled rows that are data owners themselves, so setting a row's template redraws that
 * row in turn. The tabs work the other way: they take a record and push its entity or item
 * template into an owner.
 */
#include "client/ui/widgets/item_displays.h"

#include "client/ui/resources/colors.h"
#include "client/ui/resources/effect_display.h"
#include "client/ui/resources/icons.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/scene/fields.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/tactical/tactical_components.h"

namespace scorvex {
namespace {

// `text` picks the member to show, which lets the name and description components share this code.
// The label is required only while there is an item.
void ShowItemText(engine::Node& node, UiItemDataOwner* owner, LocalizedString ItemTemplate::* text) {
    const auto* item = owner ? owner->ItemTemplate() : nullptr;
    node.SetActive(item != nullptr);
    if (item) Dereference(node.GetComponent<engine::Label>()).Text = (item->*text).Value();
}

/// Those that have left effects on the fighter, then those that gave it abilities.
OrderedSet<std::string> ModificationsOf(const BattleEntity& fighter) {
    OrderedSet<std::string> ids;
    // The set drops duplicates, so a modification that both left an effect and gave an ability is
    // listed once, among the effects.
    for (const auto& caused : UiEffectsHelper::GetEffects(fighter, IdentityType::WeaponModification, true)) {
        ids.Add(OrEmpty(caused.Cause->TemplateId));
    }
    for (const auto& ability : *fighter.Abilities()) {
        UiWeaponModificationsListComponent::AddModificationRecurcive(ability->ProvidedBy, ids);
    }
    return ids;
}

}  // namespace

SCORVEX_COMPONENT(UiItemIconComponent, UiDataOwnerComponent, iconSize_)

void UiItemIconComponent::OnDataUpdated() {
    // An empty id means that no item has been shown yet or that the last one was cleared, so the
    // loading animation covers the wait.
    if (alreadySettedTemplateId_.empty()) ActivateLoadingProcessAnimation();

    auto* owner = OwnerAs<UiItemDataOwner>();
    const auto* item = owner ? owner->ItemTemplate() : nullptr;
    if (!item) {
        // An entity that yields no item template leaves the present picture as it is. Only a
        // missing or entity-less owner goes on to the transparent sprite.
        if (owner && owner->Entity()) return;
        // Forgetting the id lets the same item be loaded again later, as the comparison below
        // would otherwise skip it.
        alreadySettedTemplateId_.clear();
        LoadingSpriteProcessFinished(UiResourcesHelper::TransparentSprite());
        return;
    }
    // Redraws are frequent, so an unchanged item is not loaded again. The score item is the
    // exception and is reloaded on each update.
    if (item->Id == alreadySettedTemplateId_ && item->Id != ItemIds::Score) return;

    alreadySettedTemplateId_ = item->Id;
    if (iconSize_ == IconSize::Small) {
        ShowSprite(UiIconHelper::GetSmallIcon(item));
        return;
    }
    auto& log = GameLogManager::Default().GetLogger<UiItemIconComponent>(LogGroup::Ui);
    log.DebugFormat("UiItemIconComponent start loading {0}", item->Id);
    // The id is copied into the callback, so the message does not depend on `item` once the load
    // ends.
    ShowSprite(UiIconHelper::GetBigIcon(item),
               [&log, id = item->Id] { log.DebugFormat("UiItemIconComponent finished loading {0}", id); });
}

void UiItemNameComponent::OnDataUpdated() {
    UiDataOwnerComponent::OnDataUpdated();
    ShowItemText(GetNode(), OwnerAs<UiItemDataOwner>(), &ItemTemplate::DisplayName);
}

void UiItemDescriptionComponent::OnDataUpdated() {
    UiDataOwnerComponent::OnDataUpdated();
    ShowItemText(GetNode(), OwnerAs<UiItemDataOwner>(), &ItemTemplate::Description);
}

SCORVEX_COMPONENT(UiModificationBackgroundObjectDisablerComponent, UiDataOwnerComponent, empty_)

void UiModificationBackgroundObjectDisablerComponent::OnDataUpdated() {
    UiDataOwnerComponent::OnDataUpdated();
    auto* slot = OwnerAs<UiWeaponModificationDataOwner>();
    const auto* weapon = GetNode().GetComponentInParent<UiWeaponDataOwner>();
    // A slot counts as empty only under a weapon that has an item component. In all other cases
    // the result is false, and the nodes whose `empty_` is false are the ones shown.
    const bool isEmptySlot = slot && weapon && weapon->ItemComponent() && !slot->ModificationTemplate();
    GetNode().SetActive(isEmptySlot == empty_);
}

SCORVEX_COMPONENT(UiWeaponModificationsListComponent, UiDataOwnerComponent, modificationDataOwner_, addEmpty_)

UiPool<UiWeaponModificationDataOwner>& UiWeaponModificationsListComponent::Pool() {
    // Built on first use, since ManualAddModifications can be called before the first frame.
    return pool_ ? *pool_ : pool_.emplace(*modificationDataOwner_, true);
}

void UiWeaponModificationsListComponent::OnFirstFrame() {
    Pool();
    UiDataOwnerComponent::OnFirstFrame();
}

void UiWeaponModificationsListComponent::OnDataUpdated() {
    UiDataOwnerComponent::OnDataUpdated();
    if (auto* playcard = OwnerAs<UiPlaycardDataOwner>()) {
        // This check comes before EntityInfo(), which for an owned playcard would spawn a fighter
        // in the mini world. The rows stay as they are.
        if (playcard->Entity()) return;
        if (const auto fighter = playcard->EntityInfo()) ManualAddModifications(GameData(), ModificationsOf(*fighter));
        return;
    }

    auto* weapon = OwnerAs<UiWeaponDataOwner>();
    if (weapon && weapon->WeaponComponent()) {
        ManualAddModifications(GameData(), weapon->WeaponComponent()->WeaponModificationTemplateIds);
    } else if (!(weapon && weapon->WeaponTemplate() && dontClear_)) {
        // Reached without a weapon component. The rows are emptied when there is no weapon
        // template either, or when nothing has filled the list yet; `dontClear_` stays set after
        // the first fill.
        Pool().Reset();
    }
}

void UiWeaponModificationsListComponent::AddModificationRecurcive(const IdentityRef& identity,
                                                                  OrderedSet<std::string>& set) {
    // Walked in a loop: chains from snapshots can be long.
    const Identity* link = identity.get();
    while (link && link->Type != IdentityType::WeaponModification) link = link->Parent.get();
    if (link) set.Add(OrEmpty(link->TemplateId));
}

void UiWeaponModificationsListComponent::ManualAddModifications(const scorvex::GameData& gameData,
                                                                const OrderedSet<std::string>& ids) {
    auto& rows = Pool();
    rows.Reset();
    dontClear_ = true;
    for (const auto& id : ids) {
        const auto& modification = gameData.GetWeaponModificationTemplate(id);
        auto& row = rows.GetNextElement();
        row.SetModificationTemplate(&modification);
        row.GetNode().SetName(id);
    }
    // Three ids give three rows and one empty slot, while five give no empty slot. MaxElements
    // limits only this extra row, not the filled ones. The null entity also clears any template
    // left in a reused row.
    if (addEmpty_ && rows.ActiveElementsCount() < MaxElements) rows.GetNextElement().SetEntity(nullptr);
}

SCORVEX_COMPONENT(UiItemTab, engine::Control, DataOwner, selectionObject_, glowTubeImage_)

void UiItemTab::OnSelectionChanged() {
    if (glowTubeImage_) {
        glowTubeImage_->Color = IsSelected() ? UiColor::GlowTubeGreenColor : UiColor::GlowTubeBlueColor;
    } else {
        UiExtensions::SetActiveFast(selectionObject_, IsSelected());
    }
}

void UiItemTab::OnDataUpdated() {
    // A tab without a record empties its owner. This must come before the next line, which reads
    // the entity just set.
    if (DataOwner) DataOwner->SetEntity(ItemData() ? ItemData()->Entity : KeptEntity());
    Interactable = DataOwner && DataOwner->Entity();
}

SCORVEX_COMPONENT(UiRouletteBetTab, engine::Control, Icon, selectionObject_, iconLabel_)

void UiRouletteBetTab::OnDataUpdated() {
    const auto& cost = *Dereference(ItemData().Bet).Cost;
    auto& owner = Dereference(GetComponent<UiItemDataOwner>());
    owner.SetItemTemplate(cost.Item.Get());
    iconLabel_->SetSprite(UiResourcesHelper::LoadFlatIcon(cost.Item->Id, false));
    // The screen counts the picture among the loads that it waits for.
    if (Icon) owner.AddLoadingCoroutine(ShowWhenLoaded(*Icon, UiResourcesHelper::LoadAsync(ItemData().IconPath)));
    iconLabel_->SetText(std::to_string(cost.Quantity));
}

}  // namespace scorvex
