/*
 * Decides which action the selected card may take, arms the chosen one, and carries it through
 * confirmation, the end of the turn or surrender. TryToChangeActionType is the hub: it asks
 * CanChangeActionType, cancels a pending confirmation, publishes the new type, then hands the
 * card's ability to the view and to the two selected-ability properties. Setting those properties
 * may raise the waiting flag, which ConfirmWaitingAction or CancelWaitingForConfirmation later
 * lowers. The answers rest on the values and ability maps kept per card index, so these have to be
 * filled for the selected card first.
 */
#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "base/build_parameters.h"
#include "base/failures.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/battle/view/tutorial_tactical_view.h"
#include "client/core/cheats_helper.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/platform.h"
#include "client/core/session/tutorial_tactical_game_instance.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/net/bus/world_events.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/battle/battle_hud_canvas.h"
#include "client/screens/battle/battle_playcard_info_canvas.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/battle/battle_state_shared.h"
#include "client/screens/battle/round_info_canvas.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/resources/effect_display.h"
#include "engine/tasks/waits.h"
#include "engine/ui/input.h"
#include "shared/commands/tactical/abilities/weapon_ability.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/events/ability_events.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/mission_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace battle_state;

namespace {

/// The status effects that block actions, as bits.
constexpr auto Stunned = static_cast<std::uint32_t>(EffectStatus::Stunned);
constexpr auto Rooted = static_cast<std::uint32_t>(EffectStatus::Rooted);
constexpr auto Disarmed = static_cast<std::uint32_t>(EffectStatus::Disarmed);
constexpr auto Broken = static_cast<std::uint32_t>(EffectStatus::Broken);
constexpr auto Silenced = static_cast<std::uint32_t>(EffectStatus::Silenced);

// Tests for shared bits rather than equality, so one entry that combines several statuses counts
// for each of them. An empty list gives false.
bool HasStatus(const UiBattleStateModel::StatusList& list, std::uint32_t bits) {
    return std::ranges::any_of(
        list, [bits](EffectStatus status) { return (static_cast<std::uint32_t>(status) & bits) != 0; });
}

}  // namespace

// The choice of action

bool UiBattleState::CanChangeActionType(ActionType type) const {
    const std::int32_t index = SelectedIndex();
    const auto* statuses = Find(MyPlaycardEffectsStatus, index);
    // A card whose statuses were not filled in is refused for all types, NothingSelected and
    // Spectator included.
    if (!statuses) return false;
    const auto& list = statuses->Value();
    const bool stunned = HasStatus(list, Stunned);
    const bool rooted = HasStatus(list, Rooted);
    const bool disarmed = HasStatus(list, Disarmed);
    const bool broken = HasStatus(list, Broken);
    const bool silenced = HasStatus(list, Silenced);
    const auto* actions = Find(MyPlaycardActions, index);
    const PlaycardActionState used = actions ? actions->Value() : PlaycardActionState{};

    switch (type) {
        case ActionType::Move: return !stunned && !rooted && !used.MoveUsed;
        case ActionType::Attack: {
            const auto* coolDown = Find(MyPlaycardAttackCoolDown, index);
            // A cooldown of 0 lets the attack through and 1 blocks it. A card with no cooldown
            // entry cannot attack.
            return coolDown && coolDown->Value() <= 0 && !stunned && !disarmed && !broken && !used.AttackUsed;
        }
        case ActionType::Ability: {
            const auto* coolDown = Find(MyPlaycardAbilityCoolDown, index);
            const Ability* active = AbilityAt(activeAbilitiesBySquadIndex_, index);
            if (!active || !coolDown || coolDown->Value() >= 1 || stunned || used.AbilityUsed) return false;
            const auto* abilityTemplate = TemplateOf(active);
            const AbilityTemplate* base = abilityTemplate ? abilityTemplate->BaseAbility.Get() : nullptr;
            // Disarming also reaches an ability that is built on a basic attack. With the base
            // "MeleeAttack" it is refused while the card is disarmed; with no base, or another
            // one, it stays available.
            const bool isAttack = base && (base->Id == "RangedAttack" || base->Id == "MeleeAttack");
            return !(disarmed && isAttack);
        }
        case ActionType::Utility: {
            const auto* charges = Find(MyPlaycardUtilityCharges, index);
            // A card without a utility is stored with 0 charges, so it is refused here without a
            // look at the ability map. The cooldown comes in through UtilityUsed, which ActionsOf
            // sets while the utility is cooling down.
            return charges && charges->Value() > 0 && !stunned && !silenced && !used.UtilityUsed;
        }
        case ActionType::NothingSelected:
        case ActionType::Spectator: return true;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return true;
}

// False means that nothing was touched, because the check comes before the first side effect. On
// the opponent's turn a permitted change still cancels the confirmation, sets the view's movement
// state and publishes the type, but arms no ability and returns true.
bool UiBattleState::TryToChangeActionType(ActionType type) {
    if (!CanChangeActionType(type)) return false;
    // Has to come before the new choice is armed. A self-targeted ability raises the waiting flag
    // again further down, and a cancel after that would take it away.
    CancelWaitingForConfirmation();
    auto* view = View();
    if (view) view->SetMovementState(type == ActionType::Move);
    const std::int32_t index = SelectedIndex();
    indexOfPlaycardSelectedForAbilityAndWaitining_ = -1;
    // The type is published before the abilities are set below, because CheckForSelfAbility and
    // CheckForSelfUtility compare it and would otherwise judge by the previous choice.
    CurrentActionType.SetForced(type);
    if (auto* hud = Hud(); hud && IsMineTurnNow.Value()) hud->ResetTargetMode();
    if (!IsMineTurnNow.Value()) return true;
    if (static_cast<std::int32_t>(type) > static_cast<std::int32_t>(ActionType::Utility)) {
        throw ArgumentOutOfRangeException("actionTypeToSet");
    }

    switch (type) {
        case ActionType::Attack: {
            // The attack of the weapon in hand, whose reach the move's preview outlines: by specialisation alone an
            // unarmed fighter would arm a ranged attack that its fists do not give it.
            const auto selected = myBattleEntityByIndex_.find(index);
            const Shared<Ability> held = selected != myBattleEntityByIndex_.end() && selected->second
                                             ? GetWeaponAbility(*selected->second, Data())
                                             : nullptr;
            const auto* playcardTemplate = GetSelectedMyPlaycardTemplate();
            // The fallback when no weapon ability was found: a specialisation other than Melee and
            // None counts as ranged, and a card without a template falls to "MeleeAttack".
            const bool ranged = playcardTemplate && playcardTemplate->WeaponSpecialization != WeaponType::Melee &&
                                playcardTemplate->WeaponSpecialization != WeaponType::None;
            if (view) view->SetCurrentAbility(held ? held->TemplateId : ranged ? "RangedAttack" : "MeleeAttack");
            UpdateCurrentSelectedAbility(nullptr);
            UpdateCurrentSelectedUtility(nullptr);
            break;
        }
        case ActionType::Ability: {
            const auto found = activeAbilitiesBySquadIndex_.find(index);
            if (found == activeAbilitiesBySquadIndex_.end() || !found->second) break;
            if (view) view->SetCurrentAbility(found->second->TemplateId);
            // Clearing the utility raises nothing, as CheckForSelfUtility returns unless the type
            // is Utility. The call after it is the one that may start the wait for confirmation.
            UpdateCurrentSelectedUtility(nullptr);
            UpdateCurrentSelectedAbility(found->second);
            break;
        }
        case ActionType::Utility: {
            const auto found = utilityAbilitiesBySquadIndex_.find(index);
            if (found == utilityAbilitiesBySquadIndex_.end() || !found->second) break;
            if (view) view->SetCurrentAbility(found->second->TemplateId);
            UpdateCurrentSelectedAbility(nullptr);
            UpdateCurrentSelectedUtility(found->second);
            break;
        }
        case ActionType::NothingSelected:
        case ActionType::Spectator:
        case ActionType::Move:
            UpdateCurrentSelectedAbility(nullptr);
            UpdateCurrentSelectedUtility(nullptr);
            break;
    }
    return true;
}

void UiBattleState::SelectFirstAvailableActionForSelectedPlaycard() {
    Log().DebugFormat("SelectFirstAvailableActionForSelectedPlaycard {0} FreeActionPointCount.Value {1}",
                      IsMineTurnNow.Value(), FreeActionPointCount.Value());
    // A pending confirmation stops the automatic choice, since TryToChangeActionType would cancel
    // what the player is about to confirm.
    if (!IsConnected() || !IsMineTurnNow.Value() || IsWaitingForConfirm.Value() || MyPlaycardActions.empty()) return;
    // The order is the priority, and the first type that both the settings and the card allow
    // wins. With all four allowed, a card that has moved but can still attack gets Attack.
    for (const ActionType type : {ActionType::Move, ActionType::Attack, ActionType::Ability, ActionType::Utility}) {
        if (CanSelectActionTypeFromGameDataSettings(type) && TryToChangeActionType(type)) return;
    }
    // Nothing could be chosen. With 0 free points the turn ends by itself; with 1 or more it stays
    // open and no action is selected.
    if (FreeActionPointCount.Value() < 1) {
        TryEndTurn();
    } else {
        TryToChangeActionType(ActionType::NothingSelected);
    }
}

bool UiBattleState::CanSelectActionTypeFromGameDataSettings(ActionType type) const {
    const auto allowed = static_cast<std::uint32_t>(Data().UiBattleSettings().AutoSelectAvailableAction);
    const auto bits = static_cast<std::uint32_t>(ActionTypeConverter(type));
    // All bits of the converted type have to be in the settings' mask. A type that converts to no
    // bits would pass whatever the mask holds.
    return (allowed & bits) == bits;
}

scorvex::ActionType UiBattleState::ActionTypeConverter(ActionType type) {
    // Two enums share one name here: the plain ActionType is the choice on the HUD, and
    // scorvex::ActionType is the one that the settings' mask is compared with. NothingSelected and
    // Spectator both become None, so the conversion cannot be reversed.
    switch (type) {
        case ActionType::NothingSelected:
        case ActionType::Spectator: return scorvex::ActionType::None;
        case ActionType::Move: return scorvex::ActionType::moveAction;
        case ActionType::Attack: return scorvex::ActionType::attackAction;
        case ActionType::Ability: return scorvex::ActionType::abilityAction;
        case ActionType::Utility: return scorvex::ActionType::utilityAction;
    }
    throw ArgumentOutOfRangeException("actionType");
}

// Confirmation, the end of the turn and surrender

void UiBattleState::UpdateCurrentSelectedAbility(Shared<Ability> ability) {
    // The check that follows also runs for a null ability. It reads the selected card's entry in
    // activeAbilitiesBySquadIndex_, not the value just set, and does nothing unless the current
    // type is Ability.
    CurrentSelectedAbility.Set(std::move(ability));
    CheckForSelfAbility();
}

void UiBattleState::UpdateCurrentSelectedUtility(Shared<Ability> ability) {
    CurrentSelectedUtility.Set(std::move(ability));
    CheckForSelfUtility();
}

void UiBattleState::CheckForSelfAbility() {
    const std::int32_t index = SelectedIndex();
    if (CurrentActionType.Value() != ActionType::Ability) return;
    if (!IsSelfTargeted(AbilityAt(activeAbilitiesBySquadIndex_, index))) return;
    // A self-targeted ability has no target to pick, so choosing it leads straight to the wait for
    // confirmation. The flag is raised even when the HUD is not loaded.
    ChangeWaitingForConfirm(true);
    if (auto* hud = Hud()) hud->UpdatePlaycardTargetMode(true, true, index);
}

void UiBattleState::CheckForSelfUtility() {
    if (CurrentActionType.Value() != ActionType::Utility) return;
    if (!IsSelfTargeted(AbilityAt(utilityAbilitiesBySquadIndex_, SelectedIndex()))) return;
    ChangeWaitingForConfirm(true);
}

void UiBattleState::ChangeWaitingForConfirm(bool value) { IsWaitingForConfirm.Set(value); }

void UiBattleState::SetCurrentTarget(BattleEntityRef target) {
    // Copied before the parameter is moved away on the next line; in the other order the member
    // would take a moved-from reference.
    selectedTarget_ = target;
    StateParameters().BattleTargetSelected.Set(std::move(target));
}

void UiBattleState::CancelWaitingForConfirmation() {
    SetCurrentTarget(nullptr);
    // The target is cleared in either case, but the view hears of a refusal only when something
    // was waiting. Lowering the flag before that call means that a nested cancel stops here.
    if (!IsWaitingForConfirm.Value()) return;
    ChangeWaitingForConfirm(false);
    if (auto* view = View()) view->OnConfirmed(false);
}

void UiBattleState::ConfirmWaitingAction() {
    ChangeWaitingForConfirm(false);
    auto* view = View();
    Shared<Ability> taken;
    if (CurrentActionType.Value() == ActionType::Ability) {
        taken = CurrentSelectedAbility.Value();
    } else if (CurrentActionType.Value() == ActionType::Utility) {
        taken = CurrentSelectedUtility.Value();
    } else {
        // Other types carry no ability of their own to look up, so the view is simply told to go
        // ahead.
        if (view) view->OnConfirmed(true);
        return;
    }
    if (!view) return;
    const auto* abilityTemplate = TemplateOf(taken.get());
    // An ability of type Self is used at once by its id, while the rest confirm what the view
    // already holds. TemplateOf gives none for a null ability, so taken is set whenever the second
    // branch runs.
    if (!abilityTemplate || abilityTemplate->Type != AbilityType::Self) {
        view->OnConfirmed(true);
    } else {
        view->UseAbility(taken->TemplateId);
    }
}

bool UiBattleState::TryEndTurn() {
    Log().Debug("TryEndTurn");
    // While an opponent's card is being looked at, the turn cannot be ended from here. True means
    // that ending was permitted, and it is returned even when there is no view to carry it out.
    if (!IsMineTurnNow.Value() || CurrentActionType.Value() == ActionType::Spectator) return false;
    if (auto* view = View()) view->EndTurn(0);
    return true;
}

void UiBattleState::Surrender() {
    Log().Debug("Surrender executed");
    // Unlike TryEndTurn, this does not ask whose turn it is.
    if (auto* view = View()) view->Surrender();
}

}  // namespace scorvex
