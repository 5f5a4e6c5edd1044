/*
 * Runs the action panel of a battle: the four action buttons, their badges and icons, the popup
 * for the chosen action and the action points. Each card's charges, cooldowns and statuses are
 * kept in `uiEffectStatusByIndex_` under its slot index; the change handlers write there first and
 * repaint from it. `buttonsStatus_` holds whether a button is locked, unselected or selected, and
 * its colours follow from that. A press is judged against the card's status and either runs the
 * button's command or shows one reason for refusing. `SelectedEntityChanged` sets the ability kind
 * that both locking and pressing depend on.
 */
#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "base/numerics.h"
#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/core/session/connection_service.h"
#include "client/screens/battle/battle_hud_canvas.h"
#include "client/ui/framework/game_action_marker.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/popups/popup_data.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/colors.h"
#include "client/ui/resources/icons.h"
#include "client/ui/resources/sprite_data.h"
#include "client/ui/widgets/buttons.h"
#include "engine/scene/fields.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/league_helper.h"
#include "shared/world/strategy/player_helper.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

namespace {

using Status = UiCommonBattleCanvas::ActionActiveStatusUiButton;

// One list entry may carry several flags, so each is tested by its bits rather than by equality.
bool HasStatus(const std::vector<EffectStatus>& statuses, EffectStatus flag) {
    return std::ranges::any_of(statuses, [flag](EffectStatus status) { return HasAnyFlag(status, flag); });
}

}  // namespace

void UiCommonBattleCanvas::UpdateActionButtonsUi() {
    const std::pair<ActionType, std::pair<engine::Graphic*, engine::Image*>> buttons[] = {
        {ActionType::Move, {moveButtonBackGround_, &*moveButtonIcon_}},
        {ActionType::Attack, {attackButtonBackGround_, &*attackButtonIcon_}},
        {ActionType::Ability, {abilityButtonBackGround_, &*abilityButtonIcon_}},
        {ActionType::Utility, {utilityButtonBackGround_, &*utilityButtonIcon_}},
    };
    for (const auto& [type, parts] : buttons) {
        // `at` does not add missing keys, so all four actions need an entry before the first
        // repaint.
        const Status status = buttonsStatus_.at(type);
        // The background may be absent, the icon not. As selected and unselected share an icon
        // colour, just the background tells them apart.
        if (parts.first) {
            parts.first->Color = status == Status::Selected     ? buttonSelectedColor_
                                 : status == Status::Unselected ? buttonUnSelectedColor_
                                                                : buttonLockedColor_;
        }
        parts.second->Color = status == Status::Locked ? buttonLockedIconColor_ : buttonUnLockedIconColor_;
    }
}

void UiCommonBattleCanvas::LockActionTypeButton(ActionType type) {
    buttonsStatus_[type] = Status::Locked;
    UpdateActionButtonsUi();
}

void UiCommonBattleCanvas::UnLockActionTypeButton(ActionType type) {
    // A selected button stays selected, so that a status refresh does not undo the choice.
    if (buttonsStatus_[type] != Status::Selected) buttonsStatus_[type] = Status::Unselected;
    UpdateActionButtonsUi();
}

void UiCommonBattleCanvas::SelectActionType(ActionType type) {
    if (type == ActionType::NothingSelected || buttonsStatus_.empty()) return;
    // Stands when `type` is none of `ActionKeys`, so such a type selects Move.
    ActionType chosen = ActionType::Move;
    std::vector<ActionType> others;
    // Locked buttons are left out of `others` and stay locked, while the chosen one is selected
    // whatever its status was. With Ability chosen and Attack alone locked, Move and Utility
    // become unselected and Attack stays locked.
    for (const ActionType key : ActionKeys) {
        if (key == type) {
            chosen = key;
        } else if (buttonsStatus_.at(key) != Status::Locked) {
            others.push_back(key);
        }
    }
    buttonsStatus_[chosen] = Status::Selected;
    for (const ActionType key : others) {
        // Move can be in `others` when it was chosen as the fallback; without this test its
        // selection would be undone.
        if (key != chosen) buttonsStatus_[key] = Status::Unselected;
    }
    UpdateActionButtonsUi();
}

// True does not unlock all buttons: it hands each one to the selected card's status. False locks
// them whatever the card could do.
void UiCommonBattleCanvas::LockUiStatus(bool status) {
    if (status) {
        UpdateActionButtonsStatusForSelected();
        return;
    }
    for (const ActionType key : ActionKeys) LockActionTypeButton(key);
}

void UiCommonBattleCanvas::UpdateActionButtonsStatusForSelected() {
    const auto found = uiEffectStatusByIndex_.find(selectedMyPlaycard_);
    // Without a record for the selected card the buttons keep their present state.
    if (found == uiEffectStatusByIndex_.end()) return;
    const UiPlayCardStatus& s = found->second;
    const auto apply = [this](ActionType type, bool unlocked) {
        unlocked ? UnLockActionTypeButton(type) : LockActionTypeButton(type);
    };
    apply(ActionType::Move, !s.Stunned && !s.Rooted && !s.PlaycardActionState.MoveUsed);
    apply(ActionType::Attack, !s.Stunned && !s.Disarmed && !s.Broken && !s.PlaycardActionState.AttackUsed);
    // Being disarmed blocks the ability just when it is a ranged or melee attack. With 1 charge
    // and a cooldown of 2 the button stays locked; at cooldown 0 it opens, unless the card is
    // stunned, silenced or disarmed in that way.
    apply(ActionType::Ability, !s.Stunned && !s.Silenced && s.AbilityCoolDown <= 0 && s.AbilityCharges >= 1 &&
                                   !(s.Disarmed && selectedAbilityIsAttackType_));
    apply(ActionType::Utility, !s.Stunned && s.UtilityCharges >= 1 && s.UtilityCoolDown <= 0);
}

// The checks run in order and the first that fits gives the one popup, so a card that has moved
// and is also stunned shows `MoveUsed`. The command runs when none fits.
void UiCommonBattleCanvas::TryToPressMoveButton(const UiPlayCardStatus& s) {
    const auto& texts = Localization();
    if (s.PlaycardActionState.MoveUsed) return ShowPopUp(texts.MoveUsed(), moveButton_->GetNode());
    if (s.Stunned) return ShowPopUp(texts.Stunned(), moveButton_->GetNode());
    if (s.Rooted) return ShowPopUp(texts.Rooted(), moveButton_->GetNode());
    moveButtonReactiveCommand.Execute();
}

void UiCommonBattleCanvas::TryToPressAttackButton(const UiPlayCardStatus& s) {
    const auto& texts = Localization();
    engine::Node& button = attackButton_->GetNode();
    if (s.AttackCoolDown >= 1) return ShowPopUp(texts.AttackOnCoolDown(), button);
    if (s.Stunned) return ShowPopUp(texts.Stunned(), button);
    if (s.Disarmed) return ShowPopUp(texts.Disarmed(), button);
    if (s.Broken) return ShowPopUp(texts.Broken(), button);
    attackButtonReactiveCommand.Execute();
}

void UiCommonBattleCanvas::TryToPressAbilityButton(const UiPlayCardStatus& s) {
    const auto& texts = Localization();
    engine::Node& button = abilityButton_->GetNode();
    // Charges come before cooldown: with 0 charges and a cooldown of 2, the popup speaks of the
    // missing charges.
    if (s.AbilityCharges < 1) return ShowPopUp(texts.NoAbilityCharges(), button);
    if (s.Disarmed && selectedAbilityIsAttackType_) return ShowPopUp(texts.Disarmed(), button);
    if (s.AbilityCoolDown >= 1) return ShowPopUp(texts.AbilityOnCooldown(), button);
    if (s.Stunned) return ShowPopUp(texts.Stunned(), button);
    if (s.Silenced) return ShowPopUp(texts.Silenced(), button);
    abilityButtonReactiveCommand.Execute();
}

void UiCommonBattleCanvas::TryToPressUtilityButton(const UiPlayCardStatus& s) {
    const auto& texts = Localization();
    engine::Node& button = utilityButton_->GetNode();
    if (s.UtilityCharges < 1) return ShowPopUp(texts.NoChargesForUtilityPopUp(), button);
    if (s.UtilityCoolDown >= 1) return ShowPopUp(texts.OnCoolDownForUtilityPopUp(), button);
    if (s.Stunned) return ShowPopUp(texts.Stunned(), button);
    utilityButtonReactiveCommand.Execute();
}

void UiCommonBattleCanvas::ShowPopUp(const std::string& textToShow, engine::Node& parent) {
    UiHelper<UiPopUpHelper>().ShowBlobPopUp(textToShow, PopUpPosition::Right, parent, {50, 0, 0});
}

const UiPlayCardStatus* UiCommonBattleCanvas::EffectStatusOf(std::int32_t index) const {
    const auto found = uiEffectStatusByIndex_.find(index);
    return found == uiEffectStatusByIndex_.end() ? nullptr : &found->second;
}

void UiCommonBattleCanvas::RefreshSmallIcons(std::int32_t index) {
    // An index outside the row is skipped; with 3 cards, -1 and 3 paint nothing. The change
    // handlers have stored their value by then.
    if (index >= 0 && static_cast<std::size_t>(index) < myPlaycardsTypes_.size()) {
        myPlaycardsTypes_[static_cast<std::size_t>(index)]->PlaycardActionStateUpdated(Entry(index));
    }
}

void UiCommonBattleCanvas::AbilityChargesChanged(AdvancedInt slot, std::int32_t value) {
    // Stored first, as both repaints below read the record. The panel's buttons follow the
    // selected card, so for a change on another slot the last call works out the same result as
    // before.
    Entry(slot.Index).AbilityCharges = value;
    RefreshSmallIcons(slot.Index);
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::AbilityCoolDownChanged(AdvancedInt slot, std::int32_t value) {
    Entry(slot.Index).AbilityCoolDown = value;
    RefreshSmallIcons(slot.Index);
    // The badge belongs to the selected card, so a change on another slot is stored without
    // touching it.
    if (slot.Index == selectedMyPlaycard_) UpdateAbilityCoolDown(value);
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::UtilityChargesChanged(AdvancedInt slot, std::int32_t value) {
    Entry(slot.Index).UtilityCharges = value;
    RefreshSmallIcons(slot.Index);
    if (slot.Index == selectedMyPlaycard_) UpdateUtilityCharges(value);
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::UtilityCoolDownChanged(AdvancedInt slot, std::int32_t value) {
    Entry(slot.Index).UtilityCoolDown = value;
    RefreshSmallIcons(slot.Index);
    if (slot.Index == selectedMyPlaycard_) UpdateUtilityCoolDown(value);
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::AttackCoolDownChanged(AdvancedInt slot, std::int32_t value) {
    Entry(slot.Index).AttackCoolDown = value;
    RefreshSmallIcons(slot.Index);
    if (slot.Index == selectedMyPlaycard_) UpdateAttackCoolDown(value);
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::UpdateMyPlaycardActionState(AdvancedInt slot, PlaycardActionState state) {
    Entry(slot.Index).PlaycardActionState = state;
    // The buttons are not recomputed here; they take up the new state at the next
    // `UpdateActionButtonsStatusForSelected`.
    RefreshSmallIcons(slot.Index);
}

void UiCommonBattleCanvas::EffectStatusOfCurrentSelectedCardChanged(AdvancedInt slot,
                                                                    const std::vector<EffectStatus>& statuses) {
    // Despite the method's name, this writes to the card of `slot`, selected or not. Each flag is
    // set anew from the list, so `statuses` must be the whole set: a status left out is cleared.
    UiPlayCardStatus& entry = Entry(slot.Index);
    entry.Stunned = HasStatus(statuses, EffectStatus::Stunned);
    entry.Rooted = HasStatus(statuses, EffectStatus::Rooted);
    entry.Disarmed = HasStatus(statuses, EffectStatus::Disarmed);
    entry.Broken = HasStatus(statuses, EffectStatus::Broken);
    entry.Silenced = HasStatus(statuses, EffectStatus::Silenced);
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::UpdateBadge(engine::Node& container,
                                       const std::vector<engine::Handle<engine::Label>>& labels, bool shown,
                                       const std::string& text) const {
    container.SetActive(shown);
    // Written even while hidden, so at 0 the labels hold "0" or "x0" but the container is off.
    for (const auto& label : labels) label->Text = text;
}

void UiCommonBattleCanvas::UpdateAttackCoolDown(std::int32_t value) {
    UpdateBadge(*attackCoolDownContainer_, attackCoolDownLabels_, value > 0, std::to_string(value));
}

void UiCommonBattleCanvas::UpdateAbilityCoolDown(std::int32_t value) {
    UpdateBadge(*abilityCoolDownContainer_, abilityCoolDownLabels_, value > 0, std::to_string(value));
}

void UiCommonBattleCanvas::UpdateUtilityCoolDown(std::int32_t value) {
    UpdateBadge(*utilityCoolDownContainer_, utilityCoolDownLabels_, value > 0, std::to_string(value));
}

void UiCommonBattleCanvas::UpdateUtilityCharges(std::int32_t value) {
    UpdateBadge(*utilityChargesContainer_, utilityChargesLabels_, value > 0, "x" + std::to_string(value));
}

std::string UiCommonBattleCanvas::GetAbilityIconPath(const Ability* ability) const {
    if (ability) {
        const AbilityTemplate* found = GameData().FindAbilityTemplate(ability->TemplateId);
        // `AssetPathOf` gives an empty path for a name that would leave the assets. That, a
        // missing template or icon, and a null ability all end at the placeholder below.
        const std::string path = found && found->Icon ? AssetPathOf("Icons/Abilities/", found->Icon->Id) : "";
        if (!path.empty()) return path;
    }
    return "Icons/Items/NonIcon_big";
}

std::string UiCommonBattleCanvas::GetUtilityIconPath(const Ability* ability) const {
    // The picture is named after the utility ability itself.
    const std::string path = ability ? AssetPathOf("Icons/Abilities/Utility/", ability->TemplateId) : "";
    return path.empty() ? "Icons/Abilities/Utility/NonIconUtility" : path;
}

void UiCommonBattleCanvas::UpdateAbilityIcon(const Ability* ability) {
    ShowWhenLoaded(*abilityButtonIcon_, UiResourcesHelper::LoadAsync(GetAbilityIconPath(ability), CacheType::Battle))
        .Forget();
}

void UiCommonBattleCanvas::UpdateUtilityIcon(const Ability* ability) {
    ShowWhenLoaded(*utilityButtonIcon_, UiResourcesHelper::LoadAsync(GetUtilityIconPath(ability), CacheType::Battle))
        .Forget();
}

void UiCommonBattleCanvas::SelectedEntityChanged(const BattleEntity* entity) {
    // With no entity the panel keeps what it last showed.
    if (!entity) return;
    const Ability* own = nullptr;
    const Ability* utility = nullptr;
    if (const auto abilities = entity->Abilities()) {
        // The first match of each kind wins: `own` is the first ability from the playcard whose
        // template is found and not passive, `utility` the first from a utility item. An ability
        // without a provider matches neither. If a card lists a passive and then two active
        // abilities, the first active one is taken.
        for (const auto& ability : *abilities) {
            const IdentityType provider = ability->ProvidedBy ? ability->ProvidedBy->Type : IdentityType::None;
            if (!own && provider == IdentityType::Playcard) {
                const AbilityTemplate* found = GameData().FindAbilityTemplate(ability->TemplateId);
                if (found && !found->IsPassive()) own = ability.get();
            }
            if (!utility && provider == IdentityType::UtilityItem) utility = ability.get();
        }
    }
    UpdateAbilityIcon(own);
    UpdateUtilityIcon(utility);
    // Cleared first, so the former card's value does not linger when this one has no ability or
    // its template has no base. It has to be settled before the buttons are refreshed, since the
    // ability check reads it.
    selectedAbilityIsAttackType_ = false;
    if (own) {
        const AbilityTemplate* found = GameData().FindAbilityTemplate(own->TemplateId);
        const AbilityTemplate* base = found ? found->BaseAbility.Get() : nullptr;
        selectedAbilityIsAttackType_ = base && (base->Id == "RangedAttack" || base->Id == "MeleeAttack");
    }
    UpdateActionButtonsStatusForSelected();
}

void UiCommonBattleCanvas::AttackSelected(const BattleEntity* entity) {
    if (!entity) return;
    // The damage is cut to a whole number, so 12.9 reads as 12.
    SetSelectedPopUpValues(Localization().AttackMode(),
                           "<size=48>" + Localization().AttackModeDamage() + ": <color=red>" +
                               std::to_string(TruncateToInt(entity->GetFullWeaponDamage())) + "</color></size>");
}

void UiCommonBattleCanvas::MoveSelected(const BattleEntity* entity) {
    if (!entity) return;
    const auto movement = entity->Movement();
    SetSelectedPopUpValues(Localization().MoveModeTitle(),
                           "<size=48>" + Localization().MoveModeDescription() + ": <color=#00FF00>" +
                               std::to_string(movement ? movement->GetMoveRange(1) : 0) + "</color></size>");
}

void UiCommonBattleCanvas::UpdateAbilityPopUp(const Ability* ability) {
    // A template that the game data lacks shows empty texts.
    const AbilityTemplate* found = ability ? GameData().FindAbilityTemplate(ability->TemplateId) : nullptr;
    // No ability empties the texts and hides the popup; hiding also clears the action labels. An
    // ability whose template is missing still opens it.
    if (!ability) {
        SetSelectedPopUpValues({}, {});
        ChangeSelectedPopUpState(false);
        return;
    }
    SetSelectedPopUpValues(found ? found->AbilityName.Value() : std::string(),
                           found ? found->Description.Value() : std::string());
    ChangeSelectedPopUpState(true);
}

std::string UiCommonBattleCanvas::ChoiceLabel(const Ability* ability, const std::string& chooseTarget) const {
    const AbilityTemplate* found = ability ? GameData().FindAbilityTemplate(ability->TemplateId) : nullptr;
    // A missing template counts as needing a target, so it gets the `chooseTarget` hint.
    const bool takesNone = found && (found->Type == AbilityType::Self || found->Type == AbilityType::None);
    if (!takesNone) return chooseTarget;
    // Only while the confirm is asked for: once pressed, the ability plays and nothing is left to press.
    return state_ && state_->IsWaitingForConfirm.Value() ? Localization().SelectUseWithoutTarget() : std::string();
}

void UiCommonBattleCanvas::SetSelectedPopUpValues(const std::string& title, const std::string& description) {
    selectedPopUpTitleLabel_->Text = title;
    selectedPopUpDescriptionLabel_->Text = description;
}

void UiCommonBattleCanvas::ChangeSelectedPopUpState(bool state) {
    selectedPopUpContainer_->SetActive(state);
    // Hiding drops the hint, so that an old one does not come back when the popup opens again.
    // Opening leaves the labels to the caller.
    if (!state) UpdateActionTypeLabels({});
}

void UiCommonBattleCanvas::UpdateActionTypeLabels(const std::string& text) {
    for (const auto& label : selectedActionTypeLabels_) label->Text = text;
}

void UiCommonBattleCanvas::UpdateActionPointsGlow(std::int32_t n, ActionType actionType) {
    for (const auto& glow : actionPointGlows_) glow->GetNode().SetActive(false);
    if (actionType == ActionType::NothingSelected) return;
    // `lastActive_` is the zero-based index of the last lit point and is kept when `n` is out of
    // range. With `n` = 2, points 0 and 1 turn green, the others grey, and `lastActive_` becomes
    // 1, the point that `UpdateConfirmState` lights up.
    if (n >= 1 && n <= static_cast<std::int32_t>(actionPointGlows_.size())) lastActive_ = n - 1;
    for (std::size_t i = 0; i < actionPoints_.size(); ++i) {
        actionPoints_[i]->Color =
            static_cast<std::int32_t>(i) < n ? UiColor::MainScreenGreen : UiColor::MainScreenDarkGrey;
    }
}

void UiCommonBattleCanvas::UpdateConfirmState(bool state) {
    executeButton_->Interactable = state;
    // The hint of an ability or item that takes no target follows whether its confirm is asked for.
    if (state_) {
        // Other action types keep the hint they have.
        const ActionType type = state_->CurrentActionType.Value();
        if (type == ActionType::Ability) {
            UpdateActionTypeLabels(
                ChoiceLabel(state_->CurrentSelectedAbility.Value().get(), Localization().SelectAbilityTarget()));
        } else if (type == ActionType::Utility) {
            UpdateActionTypeLabels(
                ChoiceLabel(state_->CurrentSelectedUtility.Value().get(), Localization().SelectUtilityTarget()));
        }
    }
    // A negative or too large index lights no point; the button and the hint have been updated by
    // then.
    if (lastActive_ < 0 || static_cast<std::size_t>(lastActive_) >= actionPoints_.size()) return;
    const auto point = static_cast<std::size_t>(lastActive_);
    actionPointGlows_[point]->GetNode().SetActive(state);
    actionPoints_[point]->Color = state ? UiColor::YellowGlow : UiColor::MainScreenGreen;
}

}  // namespace scorvex
