/*
 * Draws one playcard's details and answers the buttons on them. EnterToState takes the playcard
 * from the state parameters into playcardData_, and UpdatePlaycard is the one full redraw, used on
 * entry, on a language change and through NeedUpdate. UpdateSlots has to run early in it, because
 * it sums the equipment bonuses into effectDifValues_, which the health and weapon labels read
 * afterwards through Bonus. The button handlers only open popups or move the state machine on. The
 * skin effect uses a render-texture camera shared by render type, so the transition and hide
 * handlers give up its subscriptions.
 */
#include "client/screens/playcard/parameters_canvas.h"

#include <cmath>

#include <fmt/format.h>

#include "base/text.h"
#include "client/core/core_service.h"
#include "client/screens/playcard/ability_block.h"
#include "client/screens/playcard/equipment_slot.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/process_helper.h"
#include "client/ui/helpers/skin_set_helper.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/scene/render_texture_camera_helper.h"
#include "client/ui/widgets/buy_button.h"
#include "client/ui/widgets/skin_effect.h"
#include "client/ui/widgets/ui_extensions.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/effects.h"
#include "shared/data/battle/presentation.h"
#include "shared/data/game_data.h"
#include "shared/data/model/icon.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/world/entity_names.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

// Limits the level label alone; pictures and equipment effects are worked out from the unclamped
// level.
constexpr std::int32_t MaxShownLevel = 1000;

// Slot numbers in the data start at 1 and canvas indexes at 0, so index 0 looks for the piece with
// Slot 1. The first match in the template's order wins, and null means that the template has
// nothing for that slot. The piece stays the template's own.
const PlaycardEquipment* DefaultFor(const PlaycardTemplate& playcard, std::int32_t index) {
    for (const PlaycardEquipment& piece : playcard.Items) {
        if (static_cast<std::int32_t>(piece.Slot) == index + 1) return &piece;
    }
    return nullptr;
}

/// A gang's badge; the data may leave out its icons or the small one of them.
const Icon* SmallIconOf(const PlaycardSkinSet* set) {
    // A null set is accepted too, so a skin set lookup that found nothing can be passed straight
    // in.
    const ItemIconSet* icons = set ? set->IconSet.Get() : nullptr;
    return icons ? icons->Small.Get() : nullptr;
}

}  // namespace

SCORVEX_COMPONENT(UiPlaycardParametersInfoCanvas, UiCanvas, playcardLevelUpButton_, skinButton_,
                  fullScreenPlaycardButton_, playcardImage_, skinEffect_, playcardNameText_, playcardDescription_,
                  playcardGangIcon_, secondSkinSetIcon_, secondSkinSetLock_, playcardLevelText_, playcardCountText_,
                  playcardProgressRect_, activeAbilityImage_, activeAbilityDescription_, activeAbilityName_,
                  playcardHitPointsText_, attackDistanceText_, weaponDamageText_, weaponAttackZoneText_, critLabel_,
                  dodgeLabel_, playcardLevelContainer_, playcardLevelUpLabel_, slots_, tribeInfoButton_,
                  secondTribeInfoButton_, playcardInfoButton_, weaponInfoButton_)

void UiPlaycardParametersInfoCanvas::Initialize() {
    UiCanvas::Initialize();
    playcardLevelUpButton_->OnClick.Connect(*this, [this] { OnPlaycardLevelUpPressed(); });
    skinButton_->Clicked.Connect(*this, [this] { OnSkinButtonClicked(); });
    fullScreenPlaycardButton_->Clicked.Connect(*this, [this] { OnFullScreenPlaycardPressed(); });
    // The two gang popups are tasks, and the click handlers do not wait for them to finish.
    tribeInfoButton_->Clicked.Connect(*this, [this] { ShowTribeInfo().Forget(); });
    secondTribeInfoButton_->Clicked.Connect(*this, [this] { ShowSecondTribeInfo().Forget(); });
}

engine::Task<> UiPlaycardParametersInfoCanvas::ShowTribeInfo() {
    co_await UiHelper<UiPopUpHelper>().ShowSkinSetInfo(playcardData_, false);
}

engine::Task<> UiPlaycardParametersInfoCanvas::ShowSecondTribeInfo() {
    co_await UiHelper<UiPopUpHelper>().ShowSkinSetInfo(playcardData_, true);
}

void UiPlaycardParametersInfoCanvas::EnterToState(UiState&) {
    // Has to come before the redraw, which does nothing without a playcard. The canvas then keeps
    // this playcard until the next entry, whatever is put into the parameter meanwhile.
    playcardData_ = StateParameters().PlaycardData.Value();
    UpdatePlaycard();
}

void UiPlaycardParametersInfoCanvas::UpdateLocalization() {
    UiCanvas::UpdateLocalization();
    // The level, button and bonus texts are composed in code, so they are built again in the new
    // language. Before the first entry there is no playcard and the call returns at once.
    UpdatePlaycard();
}

// Bonuses

float UiPlaycardParametersInfoCanvas::Bonus(EffectAttribute attribute) const {
    // Reads the sums left by the last UpdateSlots, so it is only as fresh as the last redraw.
    const float* value = effectDifValues_.Find(attribute);
    return value ? *value : 0.0f;
}

bool UiPlaycardParametersInfoCanvas::IsMelee() const {
    // A playcard without a template counts as ranged, which decides the attributes that the
    // damage, range and crit bonuses are read from.
    return playcardData_ && playcardData_->PlaycardTemplate &&
           playcardData_->PlaycardTemplate->WeaponSpecialization == WeaponType::Melee;
}

float UiPlaycardParametersInfoCanvas::GetMaxHitPointsDiff() const { return Bonus(EffectAttribute::MaxHitPoints); }
float UiPlaycardParametersInfoCanvas::GetDamageDiff() const {
    // Only the attribute of the playcard's own weapon kind is read: a ranged damage bonus worn by
    // a melee playcard does not show up in its damage label.
    return Bonus(IsMelee() ? EffectAttribute::MeleeWeaponDamageModifier : EffectAttribute::RangedWeaponDamageModifier);
}
float UiPlaycardParametersInfoCanvas::GetAttackZoneDiff() const {
    return Bonus(IsMelee() ? EffectAttribute::MeleeMaximalWeaponAttackRange
                           : EffectAttribute::RangedMaximalWeaponAttackRange);
}
float UiPlaycardParametersInfoCanvas::GetSpeedDiff() const { return Bonus(EffectAttribute::Speed); }
float UiPlaycardParametersInfoCanvas::GetCritDiff() const {
    return Bonus(IsMelee() ? EffectAttribute::MeleeWeaponCriticalStrikeChance
                           : EffectAttribute::RangedWeaponCriticalStrikeChance);
}
float UiPlaycardParametersInfoCanvas::GetDodgeDiff() const { return Bonus(EffectAttribute::Evasion); }

std::string UiPlaycardParametersInfoCanvas::WithBonus(std::string_view value, float bonus) {
    // Negative sums are dropped as well as zero: "120" with -3 stays "120". The negated test also
    // sends a NaN this way.
    if (!(bonus > 0)) return std::string(value);
    return fmt::format("{}<color=green><b>  (+{})</b></color>", value, bonus);
}

// Drawing

void UiPlaycardParametersInfoCanvas::UpdatePlaycard() {
    if (!playcardData_) return;
    const PlaycardData& card = *playcardData_;
    const auto texts = Localization();
    UpdatePlayCardIcon();
    // Must come before the health label and UpdateWeapon below, or they would show the bonuses of
    // the previous redraw.
    UpdateSlots();

    const bool owned = card.PlaycardManagementState == PlaycardManagementState::Entity;
    // The component is tested before it is dereferenced for the maximum check, so an owned
    // playcard without one simply cannot level up.
    const bool canLevelUp =
        owned && card.PlaycardComponent && !UiPlaycardsHelper::IsPlaycardMaxed(*card.PlaycardComponent, GameData());
    playcardLevelContainer_->SetActive(canLevelUp);
    // The maximum-level text goes to an owned playcard that cannot level up; one that is not owned
    // keeps the upgrade wording.
    playcardLevelUpLabel_->Text =
        canLevelUp || !owned ? texts.InventoryPlaycardUpgradeButton() : texts.ProfileMaxLevel();
    // The label's parent is switched rather than the label, so whatever else sits under that node
    // disappears with the number.
    if (auto* counter = playcardCountText_->GetNode().Parent()) counter->SetActive(owned);
    playcardLevelUpButton_->GetNode().SetActive(canLevelUp);
    // With a single outfit there is nothing to choose between, so the button needs at least two.
    skinButton_->GetNode().SetActive(owned && card.PlaycardSkins().size() > 1);
    // A level of 0 reads as 1, and one of 1500 reads as 1000.
    playcardLevelText_->Text =
        fmt::format("{0} {1}", texts.LevelPlayerParameterInfo(), std::clamp(card.Level(), 1, MaxShownLevel));

    const std::int32_t needed = card.CardsCountForLevelUp();
    // When no level-up is possible, spare is set equal to needed, so the bar gets the share of two
    // equal numbers and the count stays empty. Otherwise 15 cards towards 20 read "15/20".
    const std::int32_t spare = canLevelUp ? card.CardQuantity() : needed;
    playcardProgressRect_->FillAmount = UiExtensions::FilledShare(spare, needed);
    playcardCountText_->Text = canLevelUp ? fmt::format("{}/{}", spare, needed) : "";

    // The bonus is written as colour and bold tags, which need markup switched on for the label.
    playcardHitPointsText_->Markup = true;
    playcardHitPointsText_->Text = WithBonus(std::to_string(card.HitPoints()), GetMaxHitPointsDiff());
    // Name and description come from the current outfit, not from the playcard's template, so a
    // playcard shown here must have a current skin with its Item.
    const PlaycardSkinTemplate& skin = *card.CurrentSkinTemplate();
    playcardNameText_->Text = skin.Item->DisplayName.Value();

    const PlaycardSkinSet* set = card.CurrentSkinSetTemplate();
    // A badge is found only on a non-null set, which is why the set's colour can be read inside
    // without another test.
    if (const Icon* badge = SmallIconOf(set)) {
        ShowWhenLoaded(*playcardGangIcon_, UiIconHelper::LoadAsync(*badge, CacheType::AllTime)).Forget();
        if (!IsNullOrEmpty(set->UiColor))
            playcardGangIcon_->Color = UiColorHelper::GetColorByHexCode(OrEmpty(set->UiColor));
    } else {
        // Without this the badge of the playcard shown before would stay on the screen.
        ShowPicture(*playcardGangIcon_, UiResourcesHelper::TransparentSprite());
    }
    const PlaycardSkinSet* second = card.SecondSkinSetTemplate();
    secondSkinSetIcon_->GetNode().SetActive(second != nullptr);
    // The badge's plate and lock belong to a second gang: a fighter of one gang shows neither.
    secondTribeInfoButton_->GetNode().SetActive(second != nullptr);
    if (second) {
        if (const Icon* badge = SmallIconOf(second)) {
            ShowWhenLoaded(*secondSkinSetIcon_, UiIconHelper::LoadAsync(*badge, CacheType::AllTime)).Forget();
        }
        // He counts for the gang that lists him however few items he has, as in battle: the badge is never locked.
        secondSkinSetLock_->SetActive(false);
        // A second gang without a colour of its own gets a black badge.
        secondSkinSetIcon_->Color =
            UiColorHelper::GetColorByHexCode(IsNullOrEmpty(second->UiColor) ? "000000" : *second->UiColor);
    }
    playcardDescription_->Text = skin.Item->Description.Value();

    ShowActiveAbility(card, *activeAbilityImage_, *activeAbilityName_, *activeAbilityDescription_, Log());
    UpdateWeapon();
    UpdateUpgradePrice();
}

void UiPlaycardParametersInfoCanvas::UpdatePlayCardIcon() {
    const PlaycardData& card = *playcardData_;
    // The picture loads in the background, so the image is blanked first; otherwise the previous
    // playcard's portrait would stand beside the new name until the load ends.
    ShowPicture(*playcardImage_, UiResourcesHelper::TransparentSprite());
    ShowWhenLoaded(*playcardImage_, UiIconHelper::LoadBigIcon(card.CurrentSkinTemplate(), card.Level())).Forget();
    CheckForSkinEffect();
}

void UiPlaycardParametersInfoCanvas::CheckForSkinEffect() {
    // A missing skin or set is passed on as null, so this call is made on every redraw. The render
    // type and this canvas are the same pair that Hide later unsubscribes.
    const auto* skin = playcardData_->CurrentSkinTemplate();
    const auto* set = skin ? UiHelper<PlaycardSkinSetHelper>().GetPlaycardSkinSet(*skin) : nullptr;
    ShowSkinEffect(RenderType::ValentineBigCard, *this, skinEffect_.Get(), set, "UiPlaycardParametersInfoCanvas");
}

void UiPlaycardParametersInfoCanvas::UpdateSkinEffectTexture(std::shared_ptr<engine::Texture> texture) {
    if (!skinEffect_) return;
    // The test has to stand before the move below, which leaves the pointer empty; the other way
    // round the effect would be switched off for every texture.
    skinEffect_->SetEnabled(texture != nullptr);
    skinEffect_->Texture = std::move(texture);
}

void UiPlaycardParametersInfoCanvas::OnTransitionStarted(const UiStateMoveTransition& transition,
                                                         CanvasTransitionType type) {
    UiCanvas::OnTransitionStarted(transition, type);
    // The effect's texture is dropped as soon as the management state is being left, before the
    // transition has run. The source state may be null, so it is tested first.
    if (transition.UiStateFromMove && transition.UiStateFromMove->IsExactly<UiPlaycardManagementState>()) {
        UpdateSkinEffectTexture(nullptr);
    }
}

void UiPlaycardParametersInfoCanvas::OnTransitionEnded(const UiStateMoveTransition& transition,
                                                       CanvasTransitionType type) {
    UiCanvas::OnTransitionEnded(transition, type);
    // Arriving at the management state keeps the effect running. Any other target, or none,
    // switches it off and releases the camera.
    if (transition.UiStateToMove && transition.UiStateToMove->IsExactly<UiPlaycardManagementState>()) return;
    if (skinEffect_) skinEffect_->SetEnabled(false);
    // Drops every subscriber of this render type, not just this canvas.
    RenderTextureCameraHelper::Instance().UnSubscribeAll(RenderType::ValentineBigCard);
}

void UiPlaycardParametersInfoCanvas::Hide() {
    UiCanvas::Hide();
    // Only a hide during battle unsubscribes here, and only this canvas; in other cases the
    // release is left to OnTransitionEnded.
    if (StateMachine().IsCurrentState<UiBattleState>()) {
        RenderTextureCameraHelper::Instance().UnSubscribe(RenderType::ValentineBigCard, *this);
    }
}

void UiPlaycardParametersInfoCanvas::UpdateSlots() {
    const PlaycardData& card = *playcardData_;
    std::vector<std::int32_t> filled;
    // The sums start from nothing on each redraw; otherwise each localization change or re-entry
    // would add the same equipment again.
    effectDifValues_.clear();
    const auto slotCount = static_cast<std::int32_t>(slots_.size());
    // Slot 0 becomes index -1 and a slot beyond the canvas becomes slotCount or more; both are
    // refused before slots_ is indexed.
    const auto inRange = [slotCount](std::int32_t index) { return index >= 0 && index < slotCount; };
    // A playcard shown from its template alone wears nothing and fits nothing.
    if (const auto& component = card.PlaycardComponent) {
        for (const auto& id : component->EquippedItems) {
            if (id.empty()) continue;
            const PlaycardEquipment* piece = GameData().FindPlaycardEquipment(id);
            if (!piece) continue;
            // Bonuses are added before the slot index is tested, so a worn piece counts even when
            // the canvas has no slot to draw it in.
            for (const ItemBonusTemplate& bonus : piece->Bonuses) {
                for (const EffectTemplate& effect : bonus.OwnerEffects) {
                    // The amount depends on the playcard's level; an effect without a UIValue adds
                    // 0.
                    const float raw = effect.UIValue ? effect.UIValue.InvokeSafe(card.Level(), 0.0f) : 0.0f;
                    // Each effect is rounded before it is summed: two effects of 2.5 give 2 + 2 =
                    // 4, where rounding their sum of 5 would give 5.
                    const float value = std::nearbyintf(raw);  // halves to even
                    if (float* sum = effectDifValues_.Find(effect.Attribute)) {
                        *sum += value;
                    } else {
                        effectDifValues_.TryAdd(effect.Attribute, value);
                    }
                }
            }
            const std::int32_t index = static_cast<std::int32_t>(piece->Slot) - 1;
            if (!inRange(index)) continue;
            slots_[static_cast<std::size_t>(index)]->SetPlaycard(playcardData_);
            slots_[static_cast<std::size_t>(index)]->SetData(*piece);
            filled.push_back(index);
        }
        auto& processes = UiHelper<ProcessHelper>();
        processes.AfterAllLoaded();
        // Pieces still being equipped are drawn after the worn ones, so a running process takes
        // over a slot that already shows a worn piece. Their bonuses are not added to the sums.
        for (const auto& process : processes.GetPlaycardEquipmentProcesses(component->Id)) {
            const auto id = GetAndCastValueOrDefault<std::string>(
                process->Parameters, EntityWorldUtils::ProcessParams::EQUIPMENT_TEMPLATE_ID, {});
            if (id.empty()) continue;
            const PlaycardEquipment* piece = GameData().FindPlaycardEquipment(id);
            // An id unknown to the game data becomes -1, which the range test turns away.
            const std::int32_t index = piece ? static_cast<std::int32_t>(piece->Slot) - 1 : -1;
            if (!inRange(index)) continue;
            slots_[static_cast<std::size_t>(index)]->SetPlaycard(playcardData_);
            slots_[static_cast<std::size_t>(index)]->SetData(process);
            filled.push_back(index);
        }
    }
    // Whatever neither loop has filled is drawn empty, with the template's piece for that slot or
    // null when there is none. For a playcard without a component this covers all slots.
    for (std::int32_t index = 0; index < slotCount; ++index) {
        if (std::ranges::find(filled, index) != filled.end()) continue;
        auto& slot = *slots_[static_cast<std::size_t>(index)];
        slot.SetPlaycard(playcardData_);
        slot.SetEmpty(card.PlaycardTemplate ? DefaultFor(*card.PlaycardTemplate, index) : nullptr, index);
    }
}

void UiPlaycardParametersInfoCanvas::UpdateWeapon() {
    const PlaycardData& card = *playcardData_;
    for (engine::Label* label :
         {&*weaponDamageText_, &*weaponAttackZoneText_, &*attackDistanceText_, &*critLabel_, &*dodgeLabel_}) {
        label->Markup = true;
    }
    weaponDamageText_->Text = WithBonus(std::to_string(card.WeaponDamage()), GetDamageDiff());
    // Stated so: this label sits beside the speed symbol, and the attack distance beside the range one.
    weaponAttackZoneText_->Text = WithBonus(std::to_string(card.Speed()), GetSpeedDiff());
    // The attack zone is passed as text already, unlike the numbers around it.
    attackDistanceText_->Text = WithBonus(card.WeaponAttackZone(), GetAttackZoneDiff());
    critLabel_->Text = WithBonus(std::to_string(card.WeaponCriticalChance()), GetCritDiff());
    dodgeLabel_->Text = WithBonus(std::to_string(card.Evasion()), GetDodgeDiff());
}

// An owned playcard below its last level shows what its upgrade will charge: gold while it lacks cards.
void UiPlaycardParametersInfoCanvas::UpdateUpgradePrice() {
    const PlaycardData& card = *playcardData_;
    const Entity* entity = card.Entity.Get();
    // All three conditions are needed: the entity and the component are dereferenced for the
    // charge, and a maxed playcard has no next level to pay for.
    if (entity && card.PlaycardComponent && !UiPlaycardsHelper::IsPlaycardMaxed(*card.PlaycardComponent, GameData())) {
        playcardLevelUpButton_->SetPrice(
            UiPlaycardsHelper::GetUpgradeCharge(*entity, GameWorld().Strategy(), GameData()).Price);
        return;
    }
    // Used among others for a maxed playcard or one without a component, whose level-up button
    // UpdatePlaycard has already hidden.
    ItemsWithQuantity price;
    price.TryAdd("Money", card.UpgradeCost());
    playcardLevelUpButton_->SetPrice(std::move(price));
}

// Buttons

void UiPlaycardParametersInfoCanvas::OnFullScreenPlaycardPressed() {
    StateMachine().MoveToUiPlaycardSrollState(playcardData_);
}

void UiPlaycardParametersInfoCanvas::OnSkinButtonClicked() {
    if (!playcardData_) return;
    const Entity* entity = playcardData_->Entity.Get();
    // A playcard in training gets a notice in place of the outfit screen. One without an entity
    // cannot be occupied and goes straight on.
    if (entity && entity->GetComponent<OccupationComponent>()) {
        const auto texts = Localization();
        UiHelper<UiPopUpHelper>().ShowConfirm(texts.PlaycardOccupationTraining(),
                                              texts.TrainingOccupationSkinBlockDescription(),
                                              UiPopupMode::WithoutCancelButton);
        return;
    }
    StateMachine().MoveToUiPlaycardSkinSelectState(playcardData_);
}

void UiPlaycardParametersInfoCanvas::OnPlaycardLevelUpPressed() {
    // Without an entity there is no owned playcard to upgrade, so the press does nothing.
    if (!playcardData_ || !playcardData_->Entity) return;
    // A busy playcard is told so with a notice to acknowledge, before any cost is worked out.
    if (GameWorld().Strategy().Items.GetOccupation(*playcardData_->Entity)) {
        const auto texts = Localization();
        UiHelper<UiPopUpHelper>().ShowConfirm(texts.PlaycardOccupationTraining(),
                                              texts.TrainingOccupationBlockDescription(),
                                              UiPopupMode::WithoutCancelButton);
        return;
    }
    UiHelper<UiPopUpHelper>().ShowPlaycardUpdatePopup(*playcardData_);
}

}  // namespace scorvex
