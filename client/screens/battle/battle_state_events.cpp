/*
 * Turns the events of the battle's world, view and room into values of the screen's model and into
 * moves to other screen states. A battle's end is told twice, by the world in OnBattleCompleted
 * and by the view in OnUiBattleComplete. The second of the two starts CompleteMission, and the
 * first alone starts a timed wait that can end the battle without the other. The turn's events
 * keep IsMineTurnNow, which many of the other handlers check before they act. Card events find
 * their card by the model's id, first in the player's squad and then in the opponent's.
 */
#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "base/build_parameters.h"
#include "base/composite_format.h"
#include "base/failures.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/dynamic_object_model.h"
#include "client/battle/view/event_queue_handler.h"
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
#include "shared/world/strategy/items_helper.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace battle_state;

namespace {

/// How long a battle whose end the world has told waits for the view's report, as long as the other way round, and
/// again for as long as the view still plays.
constexpr float ReportAfterTheEndSeconds = 10.0f;

}  // namespace

// The events

void UiBattleState::OnMissionCanceled() { MoveToUiBattleLostState(); }

// The end of the player's turn switches to the spectator mode from the executed command itself,
// without relying on OnEndTurn. Other commands change nothing here.
void UiBattleState::OnCommandExecuted(const CommandExecutedEvent& event) {
    if (event.Command && dynamic_cast<const EndTurnCommand*>(event.Command.get())) {
        TryToChangeActionType(ActionType::Spectator);
    }
}

void UiBattleState::OnBattleCompleted(const BattleCompletedEvent& event) {
    // Copied to the heap because the waits that follow read it long after this handler has
    // returned.
    battleCompletedEvent_ = std::make_shared<BattleCompletedEvent>(event);
    // The view has already reported the end, so nothing is left to wait for.
    if (battleCompleteEventIsCome_) {
        CompleteMission(battleCompletedEvent_);
    } else if (!withoutTheRoom_ || withoutTheRoom_->IsDone()) {
        // Started only when no such wait is running: a repeated event replaces the stored one but
        // does not restart the clock.
        withoutTheRoom_ = FinishWithoutTheRoom();
    }
    TryToChangeActionType(ActionType::Spectator);
}

/// The view reports the end as it plays it out, from what the battle's room sends. A room that went with the
/// connection sends nothing more, as when the server forgot the battle in a restart and counted it as lost when the
/// game came back: the battle is finished without the report, and the player told why.
engine::Task<> UiBattleState::FinishWithoutTheRoom() {
    // Whatever the view has still to play comes first, and the report with it.
    const auto isPlaying = [this] {
        // Looked up anew on each check, since the view may be gone after a wait. Without a view or
        // a queue nothing counts as playing, and the loop ends.
        const auto* view = View();
        const auto* queue = view ? view->EventsQueue() : nullptr;
        return queue && (!queue->events.empty() || !queue->ActionsInProcess().empty());
    };
    // Waits at least once, even when nothing is playing, and then looks again every ten seconds: a
    // view that finishes after 12 seconds is noticed at 20.
    do {
        co_await engine::WaitSeconds(ReportAfterTheEndSeconds);
    } while (isPlaying());
    // The report may have come during the wait, or the mission may be finished by now. While there
    // is still a service provider, the end is left to the view's report.
    if (isMissionFinished_ || battleCompleteEventIsCome_ || !battleCompletedEvent_ || Tactical().ServiceProvider())
        co_return;
    // Set before the notification is awaited, so that a report arriving while it is open makes
    // CompleteMission return at once.
    isMissionFinished_ = true;
    // Held locally, as OnBattleCompleted may replace the field while the notification is open.
    const auto event = battleCompletedEvent_;
    const scorvex::GameWorld* world = BattleWorld();
    // A defeated team in the world means the battle was fought to its end. A defeat without one,
    // or without a world to ask, needs the explanation below.
    const bool isDecided = world && world->Tactical().Teams.List({TeamsFilter::IsDefeated}).Any();
    if (event->CompletionStatus == MissionCompletionStatus::Defeat && !isDecided) {
        const auto& texts = Localization();
        std::string description = texts.BattleLostWithTheServer();
        if (event->Reward) {
            // A change of zero gets no line; a change of -12 adds the score's title followed by ":
            // -12" on a line of its own.
            if (const auto change = event->Reward->GetValueOrDefault(std::string(ItemIds::Score)); change != 0) {
                description += Format("\n{0}: {1}", texts.RewardScoreTitle(), change);
            }
        }
        co_await UiHelper<UiPopUpHelper>().ShowNotification(texts.BattleResultsLose(), description, texts.OkButton());
    }
    // The player may take any time over the notification, and the screen may have moved on
    // meanwhile.
    if (IsCurrentState()) MoveToUiBattleRewardState(event);
}

void UiBattleState::OnUiBattleComplete() {
    // Set before the check, so that a completed event that comes later finds the report and
    // completes the mission at once.
    battleCompleteEventIsCome_ = true;
    if (battleCompletedEvent_) {
        CompleteMission(battleCompletedEvent_);
    } else if (!endMission_ || endMission_->IsDone()) {
        endMission_ = EndMissionAnyway();
    }
    TryToChangeActionType(ActionType::Spectator);
}

// Runs once per mission: later calls return before they touch the flags or start a second wait.
// The event must not be null.
void UiBattleState::CompleteMission(const Shared<BattleCompletedEvent>& completedEvent) {
    if (!completedEvent) throw ArgumentNullException("completedEvent");
    if (isMissionFinished_) return;
    battleCompleteEventIsCome_ = false;
    isMissionFinished_ = true;
    // A victory by surrender waits 5 seconds and a defeat by surrender 1.5, because the surrender
    // counts only together with IsVictory. A technical victory type waits 5 seconds whichever side
    // won.
    const bool longWait =
        (completedEvent->IsVictory() && completedEvent->VictoryType == MissionVictoryType::Surrender) ||
        completedEvent->VictoryType == MissionVictoryType::TechnicalVictory;
    finishing_ = WaitToEndMission(longWait ? 5.0f : 1.5f);
}

// Reads the stored event after the wait, not before it, so the field must stay set until then.
engine::Task<> UiBattleState::WaitToEndMission(float timeOut) {
    co_await engine::WaitSeconds(timeOut);
    MoveToUiBattleRewardState(battleCompletedEvent_);
}

// Gives the world's event ten seconds to follow the view's report. If it came, CompleteMission has
// set isMissionFinished_ and this ends quietly; otherwise there is no result to show and the lost
// state is the way out.
engine::Task<> UiBattleState::EndMissionAnyway() {
    co_await engine::WaitSeconds(10.0f);
    if (isMissionFinished_) co_return;
    if (IsCurrentState()) {
        MoveToUiBattleLostState();
    } else {
        Log().Error("EndMissionAnyway cant go to lost state because other state is current");
    }
}

void UiBattleState::OnHeartbeat(const api::BattleHeartbeatEvent& event) {
    scorvex::GameWorld* world = BattleWorld();
    // A heartbeat for another revision of the world describes a different moment of the battle and
    // is dropped. A missing revision compares as empty text.
    if (!world || OrEmpty(event.WorldRevision) != world->Revision()) return;
    const auto* view = View();
    // A turn that the world has reached and the view still plays up to keeps the clock of the turn on show, whose
    // caption stands beside it: the next turn's time would read as the player's own.
    const auto& teams = world->Tactical().Teams;
    // Compares the team on turn in the world with the one on show in the view. Without a view, or
    // with no team on turn, the check is passed over and the clock is updated.
    if (const Entity* onTurn = teams.List({TeamsFilter::HasTurn}).FirstOrNull();
        view && onTurn && teams.GetTeam(*onTurn).Id != view->CurrentTeamID) {
        return;
    }
    const bool mine = view && view->CurrentTeamID == Tactical().PlayerTeam;
    // The player's own turn counts down to its end, the other's to the forced end.
    const TimeSpan left = mine ? event.TimeTillEndOfTurn : event.TimeTillForcedEndOfTurn;
    // The cast drops the fraction: 12.9 seconds left are shown as 12.
    UpdateEndTurnTimer(static_cast<std::int32_t>(left.TotalSeconds()), true);
    // The clock stands while it shows the whole turn, or the same time as the turn's last heartbeat.
    const bool held = mine && (left >= Data().BattleSettings().TurnTime || lastHeartbeatLeft_ == left);
    // Two own heartbeats of 40 seconds in a row show the clock held, 40 and then 38 show it
    // running. Forgetting the value on the other's turn keeps times of different turns from being
    // compared.
    lastHeartbeatLeft_ = mine ? std::optional(left) : std::nullopt;
    if (auto* hud = Hud()) hud->ShowTurnClockHeld(held);
    // The flag is taken only when the turn is the player's, so a heartbeat of the other's turn
    // does not use it up. Later heartbeats of the same turn find it cleared.
    if (mine && std::exchange(isTurnLengthAwaited_, false)) AnnounceAShortTurn(left);
}

/// The server cuts the turns of a player who seems to be away, and its first heartbeat of a turn gives the whole of it:
/// a turn that starts no longer than the cut one is cut, and the player is told why the clock is so short.
void UiBattleState::AnnounceAShortTurn(TimeSpan turn) {
    const auto& settings = Data().BattleSettings();
    const TimeSpan cut = settings.DisconnectedTurnTime;
    // A cut of zero, or one no shorter than the full turn, is no cut to announce. With a turn of
    // 60 seconds and a cut of 20, a first heartbeat of 20 or 19 announces it and one of 21 does
    // not.
    if (cut <= TimeSpan::Zero || cut >= settings.TurnTime || turn > cut) return;
    Canvas<UiBattleAdditionalInfoCanvas>().AnnounceAShortTurn(static_cast<std::int32_t>(cut.TotalSeconds()));
}

void UiBattleState::OnEndTurn(const UiBattleEndTurnEvent& event) {
    CurrentUiTeamId.Set(event.nextTeam);
    const bool mine = event.nextTeam == Tactical().PlayerTeam;
    IsMineTurnNow.Set(mine);
    // Arms the announcement for the first heartbeat of the player's turn; the opponent's turn
    // disarms it.
    isTurnLengthAwaited_ = mine;
    // The first heartbeat of a new turn must not look held because it equals the last one of an
    // earlier turn.
    lastHeartbeatLeft_.reset();
    // A starting value for the display; OnActionPoints replaces it during the player's turn.
    FreeActionPointCount.Set(mine ? 4 : 0);
    UpdateEndTurnTimer(TurnSeconds(), false);
    if (mine) {
        UpdateMyPlaycardsForUi();
    } else {
        TryToChangeActionType(ActionType::Spectator);
    }
}

void UiBattleState::OnCurrentCharacterChanged(const UiBattleCurrentCharacterChangedEvent& event) {
    const ICharacter* character = event.character.Get();
    // Dead characters, and those without a model, leave the selection as it was.
    if (!character || character->IsDead() || !character->model()) return;
    const std::int32_t id = character->model()->Id;
    if (const auto mine = MyIndexOf(id)) return PlaycardSelectionChanged(SelectionOf(*mine), true);
    if (const auto theirs = OpponentIndexOf(id)) PlaycardSelectionChanged(SelectionOf(*theirs), false);
}

void UiBattleState::OnUpdateHud(const UiBattleUpdateHudEvent& event) {
    const ICharacter* character = event.character.Get();
    if (!character || !character->model()) return;
    const std::int32_t id = character->model()->Id;
    const BattleEntityRef card = FindPlaycard(id);
    if (!card) return;
    if (const auto mine = MyIndexOf(id)) {
        // Put makes the entry on first use and afterwards notifies only when the list of effects
        // differs.
        Put(MyPlaycardEffectsStatus, *mine, UiEffectsHelper::GetStatusEffects(*card, Data()));
        UpdateMyPlaycardAction(card.get());
    } else if (const auto theirs = OpponentIndexOf(id)) {
        Put(OpponentEffectsStatus, *theirs, UiEffectsHelper::GetStatusEffects(*card, Data()));
    }
}

// Passes on whether a target can be shot at to the card of that target. Objects that belong to
// neither squad have no card and are ignored.
void UiBattleState::OnShootMarks(const UiBattleUpdateShootMarksEvent& event) {
    const IDynamicObject* object = event.dynamicObject.Get();
    if (!object || !object->model()) return;
    const std::int32_t id = object->model()->Id;
    bool isMine = false;
    std::int32_t index = 0;
    if (const auto mine = MyIndexOf(id)) {
        const std::int32_t selected = SelectedIndex();
        // While the selected card is about to use something on itself, shoot marks must not change
        // the look of the player's own cards. The next check does the same for the utility.
        if (CurrentActionType.Value() == ActionType::Ability &&
            IsSelfTargeted(AbilityAt(activeAbilitiesBySquadIndex_, selected))) {
            return;
        }
        if (CurrentActionType.Value() == ActionType::Utility &&
            IsSelfTargeted(AbilityAt(utilityAbilitiesBySquadIndex_, selected))) {
            return;
        }
        // This card was put in target mode by OnConfirmAction and has to keep it until the choice
        // is confirmed or dropped.
        if (*mine == indexOfPlaycardSelectedForAbilityAndWaitining_ && IsWaitingForConfirm.Value()) return;
        isMine = true;
        index = *mine;
    } else if (const auto theirs = OpponentIndexOf(id)) {
        if (!IsMineTurnNow.Value()) return;
        index = *theirs;
    } else {
        return;
    }
    if (auto* hud = Hud()) hud->UpdatePlaycardTargetMode(event.enoughPointsToShoot, isMine, index);
}

void UiBattleState::OnDamage(const UiBattleCharacterGetDamageEvent& event) {
    const ICharacter* character = event.character.Get();
    if (!character || !character->model()) return;
    const std::int32_t id = character->model()->Id;
    if (const auto mine = MyIndexOf(id)) {
        // The event carries the values that remain, not the loss, so they are stored as they come.
        Put(myHp, *mine, event.hitpointsValue);
        Put(myArmor, *mine, event.armorPointsValue);
        const auto found = myBattleEntityByIndex_.find(*mine);
        if (found != myBattleEntityByIndex_.end()) UpdateMyPlaycardAction(found->second.get());
    } else if (const auto theirs = OpponentIndexOf(id)) {
        Put(opponentHp, *theirs, event.hitpointsValue);
        Put(opponentArmor, *theirs, event.armorPointsValue);
    }
}

void UiBattleState::OnTemporaryInteractable(const UiSetTemporaryInteractableEvent& event) {
    IsInteractable.Set(event.isInteractable);
    // On unlocking in the player's turn the cards are brought up to date first, and then an action
    // is chosen for the selected one.
    if (event.isInteractable && IsMineTurnNow.Value()) {
        Log().DebugFormat("UiSetTemporaryInteractableEvent {0} {1}", event.isInteractable, event.timeInSeconds);
        UpdateMyPlaycardsForUi();
        SelectFirstAvailableActionForSelectedPlaycard();
    }
    // An earlier lock's timer has to go before a new one starts, or it would unlock too soon.
    // After a lock of 5 seconds and another of 4 seconds at second 3, the screen opens at second
    // 7, not at 5.
    if (timer_) timer_->Stop();
    timer_.reset();
    if (!IsInteractable.Value()) timer_ = RestoreInteractable(event.timeInSeconds);
}

engine::Task<> UiBattleState::RestoreInteractable(float seconds) {
    co_await engine::WaitSeconds(seconds);
    // The handle stays until the next lock replaces it: the task ends here.
    IsInteractable.Set(true);
}

void UiBattleState::OnConfirmAction(const UiBattleConfirmActionEvent& event) {
    if (!IsMineTurnNow.Value()) return;
    if (event.BattleEntity) {
        const BattleEntityRef target = FindPlaycard(event.BattleEntity->Id());
        // Prefers the entity this screen holds for the id, and falls back to the event's own when
        // the id is in neither squad.
        SetCurrentTarget(target ? target : BattleEntityRef(event.BattleEntity));
        const std::int32_t id = event.BattleEntity->Id();
        if (const auto theirs = OpponentIndexOf(id)) {
            // No own card waits as a target now, so OnShootMarks may update all of them again.
            indexOfPlaycardSelectedForAbilityAndWaitining_ = -1;
            // Forced, so that watchers are told even when this opponent was already selected.
            OpponentPlaycardSelection.SetForced(SelectionOf(*theirs));
        } else if (const auto mine = MyIndexOf(id)) {
            indexOfPlaycardSelectedForAbilityAndWaitining_ = *mine;
            if (auto* hud = Hud()) hud->UpdatePlaycardTargetMode(true, true, *mine);
        }
    }
    // Reached without an entity too: the confirmation is awaited and the target stays as it was.
    ChangeWaitingForConfirm(true);
}

void UiBattleState::OnActionPoints(const ActionPointsChangedEvent& event) {
    // The opponent's points are not shown; the count stays at the 0 that OnEndTurn set.
    if (IsMineTurnNow.Value()) FreeActionPointCount.Set(event.ActionPoints);
}

// Refreshes the actions of the player's card that has walked. The card is found by its template,
// not by its id, and the first match in squad order is taken.
void UiBattleState::OnEntityMoved(const EntityHasMovedEvent& event) {
    if (!IsMineTurnNow.Value() || event.MovementType != MovementType::Walk || !event.Entity) return;
    const std::string templateId = OrEmpty(event.Entity->TemplateId);
    if (!Data().FindPlaycardTemplate(templateId)) return;
    for (const auto& [index, card] : myBattleEntityByIndex_) {
        if (card && card->TemplateId() == templateId) return UpdateMyPlaycardAction(card.get());
    }
}

void UiBattleState::OnAbilityUsed(const AbilityHasBeenUsedEvent& event) {
    if (!IsMineTurnNow.Value() || !event.Successfull || !event.Ability) return;
    // The ability's user is taken to be the selected card.
    UpdateMyPlaycardAction(CurrentSelectedBattleEntity.Value().get());
    // The target may be a part of something larger, so the links are followed upwards to the
    // nearest playcard, and the search stops there even if its id cannot be read.
    for (const Identity* link = event.Target.get(); link; link = link->Parent.get()) {
        if (link->Type != IdentityType::Playcard) continue;
        std::int32_t id = 0;
        // The whole text must be a number that fits: "17" gives 17, while "17a" or an empty id
        // refreshes nothing.
        const auto [end, failure] = std::from_chars(link->Id.data(), link->Id.data() + link->Id.size(), id);
        if (failure == std::errc() && end == link->Id.data() + link->Id.size()) {
            UpdateMyPlaycardAction(FindPlaycard(id).get());
        }
        break;
    }
}

}  // namespace scorvex
