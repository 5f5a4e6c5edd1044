/*
 * Turns taps and button presses in a battle into tactical commands for one current fighter.
 * OnClickAtTile builds a command to suit the mode, asks the sink whether the rules allow it and
 * stores it through Propose; OnConfirmed later hands it to the sink to run. UseAbility,
 * ReloadWeapon and Surrender skip the proposal and run right after the check. SetCurrent must name
 * a fighter before taps do anything, and SetCurrentAbility must arm an ability before ability mode
 * can propose one. The service sink at the top sorts commands by concrete type for the game
 * service.
 */
#include "client/battle/view/tactical_input.h"

#include <algorithm>
#include <utility>

#include "base/enums.h"
#include "base/failures.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/view/tactical_view.h"
#include "client/core/game_services.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/net/logging/game_log.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/game_data.h"
#include "shared/world/tactical/ability.h"
#include "shared/world/tactical/battle_contexts.h"
#include "shared/world/tactical/battle_entity.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

namespace {

// Cells at which a ground ability cannot be aimed. Other states pass, so a cell that is not clear
// can still be chosen, whereas a move needs a clear one.
bool IsStaticOrUnused(CellState state) {
    return state == CellState::Unused || state == CellState::LargeStaticObstacle ||
           state == CellState::SmallStaticObstacle;
}

// Answers in three ways: empty when the command is not a T, so that the caller tries the next
// type, and otherwise true or false for whether the service ran it. The service gets a copy, since
// the command is const here and a proposal may be run again by a later confirmation.
template <class T>
std::optional<bool> RunAs(TacticalGameService& service, const TacticalCommand& command) {
    const auto* typed = dynamic_cast<const T*>(&command);
    if (!typed) return std::nullopt;
    return service.TryExecute(T(*typed)).has_value();
}

}  // namespace

bool TacticalServiceSink::Check(const TacticalCommand& command) const { return service_.Check(command); }

bool TacticalServiceSink::TryExecute(Shared<TacticalCommand> command) {
    if (!command) return false;
    // The first type that matches decides. A refusal by the service is a false inside the
    // optional, not an empty one, so it ends the loop too. A new kind of command must be added to
    // this list, or it is refused without reaching the service.
    for (const auto run :
         {&RunAs<MoveCommand>, &RunAs<UseSelfAbilityCommand>, &RunAs<UseTargetedAbilityCommand>,
          &RunAs<UseGroundAbilityCommand>, &RunAs<SurrenderCommand>, &RunAs<EndTurnCommand>, &RunAs<ForceMoveCommand>,
          &RunAs<SwitchAiCommand>, &RunAs<ApplyStatusEffectCommand>, &RunAs<ApplyEffectCommand>}) {
        if (const auto ran = run(service_, *command)) return *ran;
    }
    return false;
}

void TacticalInput::SetCurrent(std::int32_t playcardId) {
    if (playcardId == current_) return;
    // The waiting command names the previous fighter, so it must not outlive the change. The mode
    // does stay: in ability mode, taps propose nothing until SetCurrentAbility arms an ability of
    // the new fighter.
    CancelAction();
    current_ = playcardId;
    ability_.clear();
    lockMovement_ = false;
}

// None while no ability is armed, so the template is never looked up with an empty id.
AbilityType TacticalInput::CurrentType() const {
    const GameData* data = view_.GameData();
    if (!data || ability_.empty()) return AbilityType::None;
    return data->GetAbilityTemplate(ability_).Type;
}

// The template's UseCost works out the cost for this fighter and ability, and a template without
// one costs 0. The cost is compared with the action points of the fighter's side: with 2 left, a
// cost of 2 can be paid and a cost of 3 cannot. A missing world, fighter or ability counts as
// unable to pay.
bool TacticalInput::CanPayCurrentAbility() const {
    const GameData* data = view_.GameData();
    const IServiceProvider* services = view_.WorldServices();
    if (!data || !services) return false;
    const auto source = BattleEntity::Find(current_, *services);
    if (!source) return false;
    const Shared<Ability> ability = source->GetAbility(ability_);
    if (!ability) return false;
    const AbilityTemplate& abilityTemplate = data->GetAbilityTemplate(ability_);
    const std::int32_t cost =
        abilityTemplate.UseCost ? abilityTemplate.UseCost.Invoke(AbilityContext(ability, abilityTemplate, *source)) : 0;
    return view_.GetActionPoints(source->Side()) >= cost;
}

// Looks for the target among the entities in the zone that the ability reaches from the fighter's
// present cell, passing over those without a model. It only helps to choose a message after a
// refusal; the sink's check decides what may run.
bool TacticalInput::InReachOfCurrentAbility(std::int32_t targetId) const {
    const IServiceProvider* services = view_.WorldServices();
    const auto* helpers = services ? services->Find<TacticalHelpers>() : nullptr;
    if (!helpers) return false;
    const auto source = BattleEntity::Find(current_, *services);
    const Shared<Ability> ability = source ? source->GetAbility(ability_) : nullptr;
    if (!ability) return false;
    const Zone reach = helpers->Playcards.GetAbilityPointsFromZone(*ability, source->Cell());
    return std::ranges::any_of(view_.GetEntitiesInZone(reach), [targetId](const IDynamicObject* entity) {
        return entity->model() && entity->model()->Id == targetId;
    });
}

// Builds the command for the current fighter without asking the rules. The type decides which
// argument counts: Self uses neither target nor cell, Targeted only the target, Ground only the
// cell.
Shared<TacticalCommand> TacticalInput::AbilityCommand(const std::string& abilityId, std::int32_t targetId,
                                                      Point cell) const {
    const GameData* data = view_.GameData();
    if (!data || abilityId.empty()) return {};
    switch (data->GetAbilityTemplate(abilityId).Type) {
        case AbilityType::Self:
            return Shared<TacticalCommand>(
                std::make_shared<UseSelfAbilityCommand>(UseSelfAbilityCommand(current_, abilityId)));
        case AbilityType::Targeted:
            if (targetId == 0) return {};
            return Shared<TacticalCommand>(
                std::make_shared<UseTargetedAbilityCommand>(UseTargetedAbilityCommand(current_, abilityId, targetId)));
        case AbilityType::Ground:
            return Shared<TacticalCommand>(
                std::make_shared<UseGroundAbilityCommand>(UseGroundAbilityCommand(current_, abilityId, cell)));
        default:
            GameLogManager::Default()
                .GetLogger<TacticalInput>(LogGroup::TacticalView)
                .Warn("abilityTemplate.Type is out of range " + EnumName(data->GetAbilityTemplate(abilityId).Type));
            return {};
    }
}

void TacticalInput::Propose(Shared<TacticalCommand> command, std::int32_t targetId) {
    // Stored before the request is published, so that a listener which answers at once already
    // finds it. It replaces whatever waited, since only one proposal is kept.
    proposal_ = std::move(command);
    // The battle screen shows its confirmation; the target is absent when a cell was chosen.
    UiBattleConfirmActionEvent ask;
    if (const IServiceProvider* services = view_.WorldServices(); services && targetId != 0) {
        ask.BattleEntity = BattleEntity::Find(targetId, *services);
    }
    MessageBroker::Ui.Publish(ask);
}

void TacticalInput::OnClickAtTile(const Click& click) {
    const IServiceProvider* services = view_.WorldServices();
    if (current_ == 0 || !services) return;
    const auto source = BattleEntity::Find(current_, *services);
    if (!source) return;
    const CellState state = view_.GetCellState(click.cell);
    // Set before Chosen and before any proposal, so that their listeners can read the cell; the
    // end of the method takes it back when nothing was proposed.
    BattlePointSelected = click.cell;
    if (Chosen) Chosen(click.cell, click.entityId);
    bool proposed = false;

    if (isMovement_) {
        if (state == CellState::Clear && !lockMovement_) {
            const Shared<PositionComponent> at = source->Position();
            const Point from{at->X, at->Y};
            if (!view_.IsPathNotFound(from, click.cell)) {
                MoveCommand move(current_, click.cell);
                if (sink_.Check(move)) {
                    Propose(Shared<TacticalCommand>(std::make_shared<MoveCommand>(std::move(move))), 0);
                    proposed = true;
                }
            }
        }
    } else if (isAbilityState_) {
        const AbilityType type = CurrentType();
        if (type == AbilityType::Ground) {
            const auto command = AbilityCommand(ability_, 0, click.cell);
            if (!IsStaticOrUnused(state) && command && sink_.Check(*command)) {
                Propose(command, 0);
                proposed = true;
            }
        } else if (type == AbilityType::Targeted && click.entityId != 0) {
            // A hidden or inactive entity is ignored, and the tap keeps its cell.
            if (!click.entityVisible) return;
            const auto command = AbilityCommand(ability_, click.entityId, click.cell);
            // When the command is refused, points are tested before range, so a target both too
            // dear and too far shows only the points message. A refusal for another reason shows
            // nothing.
            if (command && sink_.Check(*command)) {
                ChoiceAsTarget(click.entityId);
                proposed = true;
            } else if (!CanPayCurrentAbility()) {
                ShowMessage(click.entityId, "BattleNoPointsMessage");
            } else if (!InReachOfCurrentAbility(click.entityId)) {
                ShowMessage(click.entityId, "BattleOutOfRange");
            }
        } else if (click.operativeCanShoot) {
            // A Self ability comes here, and so does a Targeted one tapped on a cell without an
            // entity. The latter yields no command, because its target is 0.
            const auto command = AbilityCommand(ability_, 0, click.cell);
            if (command && sink_.Check(*command)) {
                Propose(command, 0);
                proposed = true;
            }
        }
    }
    BattlePointSelected = proposed ? click.cell : NoPoint;
}

bool TacticalInput::ChoiceAsTarget(std::int32_t targetId) {
    selectedTarget_ = 0;
    if (targetId == 0) return false;
    // Offered whatever the rules say: the confirmation's run checks it, and a refused one runs nothing.
    auto command = AbilityCommand(ability_, targetId, {});
    if (!command) return false;
    // Set before Propose publishes the request, so that a listener finds the target already
    // selected.
    selectedTarget_ = targetId;
    Propose(std::move(command), targetId);
    return true;
}

void TacticalInput::ShowMessage(std::int32_t entityId, std::string text) {
    // At most one message shows: a new one takes the place of the last.
    lastMessage = Message{.entityId = entityId, .text = std::move(text)};
}

// With 2 seconds to show and frames of 0.5, the fourth call brings the rest to 0 and drops the
// message.
void TacticalInput::Tick(float deltaSeconds) {
    if (!lastMessage) return;
    lastMessage->secondsLeft -= deltaSeconds;
    if (lastMessage->secondsLeft <= 0) lastMessage.reset();
}

// With false neither mode is on: taps still reach Chosen but propose nothing, and a waiting
// proposal stays. With true a lock set through SetLockMovement is lifted as well. The armed
// ability's id is kept either way.
void TacticalInput::SetMovementState(bool value) {
    isAbilityState_ = false;
    isMovement_ = value;
    if (value) {
        lockMovement_ = false;
        CancelAction();
    }
}

void TacticalInput::SetCurrentAbility(const std::string& abilityId) {
    const GameData* data = view_.GameData();
    const IServiceProvider* services = view_.WorldServices();
    if (current_ == 0 || !data || !services) return;
    const auto source = BattleEntity::Find(current_, *services);
    if (!source || !source->GetAbility(abilityId)) return;
    // Nothing changes before this point, so a call that fails leaves the mode and the armed
    // ability as they were. Arming makes no command; that comes with a tap or ChoiceAsTarget.
    ability_ = abilityId;
    isAbilityState_ = true;
    isMovement_ = false;
}

// Keeps the fighter, the mode and the armed ability, so another target can be chosen at once.
void TacticalInput::CancelAction() {
    proposal_ = {};
    selectedTarget_ = 0;
}

bool TacticalInput::OnConfirmed(bool isApproved) {
    if (!isApproved) {
        CancelAction();
        return false;
    }
    // The proposal stays until a new one, a cancellation or a change of fighter: each confirmation runs it again,
    // and the rules refuse what no longer holds. The copy keeps it alive should the run replace it.
    Shared<TacticalCommand> command = proposal_;
    return command && sink_.TryExecute(std::move(command));
}

// The command is emptied first, so an early return leaves it null, yet one that the rules refuse
// is still handed back along with false. Callers must go by the answer, not by whether the command
// is set. Neither the mode nor the armed ability matters here.
bool TacticalInput::GetAndCheckAbilityCommand(const std::string& abilityId, Shared<TacticalCommand>& command) const {
    command = {};
    const IServiceProvider* services = view_.WorldServices();
    const GameData* data = view_.GameData();
    if (current_ == 0 || !services || !data) return false;
    const auto source = BattleEntity::Find(current_, *services);
    if (!source) return false;
    const AbilityTemplate& abilityTemplate = data->GetAbilityTemplate(abilityId);
    switch (abilityTemplate.Type) {
        case AbilityType::Self:
        case AbilityType::Targeted:
            if (abilityTemplate.IsPassive()) {
                throw ArgumentOutOfRangeException("ability", "GetAndCheckAbilityCommand: NOT use PASSIVE abilities!");
            }
            break;
        case AbilityType::Ground: break;
        default:
            throw ArgumentOutOfRangeException(
                "ability", "GetAndCheckAbilityCommand: have not case for " + EnumName(abilityTemplate.Type));
    }
    // Without a choice a targeted ability aims at its user, and a ground one at the user's cell.
    command = AbilityCommand(abilityId, current_, source->Cell());
    return command && sink_.Check(*command);
}

bool TacticalInput::UseAbility(const std::string& abilityId) {
    Shared<TacticalCommand> command;
    // The left side fills the command before the right side moves it out. A waiting proposal is
    // left alone.
    return GetAndCheckAbilityCommand(abilityId, command) && sink_.TryExecute(std::move(command));
}

bool TacticalInput::ReloadWeapon(std::int32_t cardId) {
    // With fighter 7 current, 0 reloads 7, while 12 reloads 12 whoever is current.
    const std::int32_t card = cardId != 0 ? cardId : current_;
    if (card == 0) return false;
    auto command = std::make_shared<UseSelfAbilityCommand>(TacticalCommands::GetUseSelfAbilityCommand(card, "Reload"));
    return sink_.Check(*command) && sink_.TryExecute(Shared<TacticalCommand>(std::move(command)));
}

// Needs no current fighter and publishes no confirmation request, so a caller that wants the
// player to confirm must ask before the call.
bool TacticalInput::Surrender(TeamId team) {
    auto command = std::make_shared<SurrenderCommand>(TacticalCommands::GetSurrenderCommand(team));
    return sink_.Check(*command) && sink_.TryExecute(Shared<TacticalCommand>(std::move(command)));
}

}  // namespace scorvex
