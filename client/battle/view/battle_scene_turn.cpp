/*
 * Carries the battle view from one turn to the next: it sends the end of the turn as a command,
 * plays the queued events that follow and hands control to the next fighter. EndTurn only asks and
 * locks the grid; the team, the turn on show and the current card change later, when the step
 * built by OnEndOfTurnEvent runs. That step calls NextCard, which under autoTurn may call EndTurn
 * again when nobody can act. The flag _waitEndTurn links the two halves: it is set once the
 * command is executed and cleared by the step.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/build_parameters.h"
#include "base/enums.h"
#include "base/failures.h"
#include "base/number_text.h"
#include "client/battle/entities/character.h"
#include "client/battle/entities/character_animation.h"
#include "client/battle/entities/contracts.h"
#include "client/battle/entities/death_presentation.h"
#include "client/battle/entities/dynamic_object.h"
#include "client/battle/entities/hud_layout.h"
#include "client/battle/grid/input_controller.h"
#include "client/battle/presentations/ability_manager.h"
#include "client/battle/presentations/base_ability_behaviour.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/scene/pool.h"
#include "client/battle/view/battle_hud.h"
#include "client/battle/view/battle_scene_controller.h"
#include "client/battle/view/battle_scene_shared.h"
#include "client/battle/view/cheats.h"
#include "client/battle/view/internal_events.h"
#include "client/battle/view/world_spawner.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/loading/asset_bundles_manager.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/ui_service.h"
#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/message_broker.h"
#include "client/net/logging/game_log.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/state_parameters.h"
#include "client/ui/scene/geometry.h"
#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/scene/fields.h"
#include "engine/scene/layers.h"
#include "engine/tasks/waits.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/shapes.h"
#include "shared/commands/tactical/checks.h"
#include "shared/commands/tactical/setup_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/abilities.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/weapons.h"
#include "shared/events/ability_events.h"
#include "shared/events/attribute_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/effect_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/identity.h"
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace battle_scene;

ICharacter* BattleSceneController::CurrentPlaycard() const { return currentPlaycard_.Get(); }

// Keeps the handle, the grid indication and the tap handling on the same card before the change is
// announced, so listeners find all three in agreement. Null is accepted and means that nobody is
// chosen; the taps then get id 0, as they do for a card without a model.
void BattleSceneController::SetCurrentPlaycard(ICharacter* card) {
    currentPlaycard_ = card;
    indication_.currPlaycard = card;
    if (taps_) taps_->SetCurrent(card && card->model() ? card->model()->Id : 0);
    MessageBroker::Ui.Publish(UiBattleCurrentCharacterChangedEvent{.character = currentPlaycard_});
}

// Empty in three cases: no current card, a card without a model, or a model whose own data is
// empty.
std::optional<BattleEntity> BattleSceneController::GetCurrentPlaycardInfo() const {
    const ICharacter* card = CurrentPlaycard();
    if (!card || !card->model()) return std::nullopt;
    return card->model()->data;
}

void BattleSceneController::EndTurn(float delayBeforeEndTurn) {
    Log().Info("endTurn isReady?");
    if (!isReady) return;
    Log().Info("endTurn isReady!");
    // This client's end of the turn on show has yet to play: a press meanwhile, or the end that an action leaving no
    // points calls for, is for that turn, and would end the next one, which the world may have begun already.
    if (_waitEndTurn) return Log().Info("endTurn is on its way");
    // The server ends a turn whose time is up, and the world may have gone on to the player's next while the view
    // still shows this one: a press now is for a turn that is over.
    if (IsTurnOnShowOver()) return Log().Info("endTurn for a turn that is over");
    auto command = std::make_shared<EndTurnCommand>();
    command->Team = CurrentTeamID;
    // The camera is let go before the command is checked, so this happens even when the end of the
    // turn is refused.
    if (CameraControl* camera = cameraController.Get()) camera->LetGo();
    // The state below changes only after both the check and the execution succeed; after a refusal
    // _waitEndTurn stays false, so the end can be asked for again.
    if (commands_ && commands_->Check(*command) && commands_->TryExecute(Shared<TacticalCommand>(command))) {
        Log().Info("endTurn Executed");
        MessageBroker::Ui.Publish(UiBattleOnTurnIsEndEvent{});
        // Stays locked until the step of OnEndOfTurnEvent unlocks it.
        if (mapGrid) mapGrid->IsLockGrid = true;
        _waitEndTurn = true;
        indication_.ResetGrid();
        UnHighlightEntities();
        _delayBeforeEndTurn = delayBeforeEndTurn;
        return;
    }
    Log().Warn("EndTurnCommand fail " + EnumName(CurrentTeamID));
}

// Compares the turn that the view shows with the one the world has reached: with 4 on show, a
// mission at turn 5 gives true and one at turn 4 gives false. Without a world, or before any turn
// is on show, the answer is false and EndTurn is not held back.
bool BattleSceneController::IsTurnOnShowOver() const {
    const scorvex::GameWorld* world = GameWorld();
    return TurnOnShow && world && world->Tactical().Grid.GetMission().Turn > *TurnOnShow;
}

// Gathers the queued events that share evt's source and command, the end of the turn first and
// then those queued behind evt. Each one taken is marked withdrawn while the sequence is built,
// not when it plays, so a later pass skips it. Take a queue of evt, B, End, where End opens round
// 3 and currentRound is 2: the steps are the announcement of round 3, a pause, End, then B. evt
// itself is not added in that case.
SequencePtr BattleSceneController::NewRound(const WrapperPtr& evt) {
    auto sequence = NewSequence();
    auto* queue = EventsQueue();
    if (!queue || !evt) return sequence;
    const auto same = [&evt](const WrapperPtr& w) {
        return w && !w->isWithdrawn && w->sourceId == evt->sourceId && w->commandId == evt->commandId;
    };
    // The step runs later than this method, so it holds its own copy of the wrapper pointer and
    // asks for the queue afresh.
    const auto start = [this](WrapperPtr wrapper) {
        return [this, wrapper] {
            if (auto* q = EventsQueue()) q->AddEventToExecute(wrapper);
            return ActionStatus::Next;
        };
    };
    for (const WrapperPtr& wrapper : queue->events) {
        const auto* end = EventOf<EndOfTurnEvent>(wrapper);
        if (!end || !same(wrapper)) continue;
        const std::int32_t round = end->NewRoundNumber;
        wrapper->isWithdrawn = true;
        // An end of turn within the same round goes straight to its event, without the
        // announcement and the pause.
        if (round != currentRound) {
            sequence->Add([round] {
                MessageBroker::Ui.Publish(UiBattleNewRoundEvent{.round = round});
                return ActionStatus::Next;
            });
            sequence->Add(SequenceOfAction::Delay(3.0f));
        }
        sequence->Add(start(wrapper));
        currentRound = round;
        break;
    }
    const auto& events = queue->events;
    // evt is not found here when it was itself the end withdrawn above, or is not in the queue.
    // The scan then starts at the front instead of behind evt, and same() still leaves out
    // whatever is withdrawn.
    auto from = std::ranges::find_if(events, [&evt](const WrapperPtr& w) { return w == evt && !w->isWithdrawn; });
    from = from == events.end() ? events.begin() : std::next(from);
    for (auto at = from; at != events.end(); ++at) {
        if (!same(*at)) continue;
        (*at)->isWithdrawn = true;
        sequence->Add(start(*at));
    }
    return sequence;
}

SequencePtr BattleSceneController::OnEndOfTurnEvent(const WrapperPtr& e) {
    auto sequence = NewSequence();
    const auto* end = EventOf<EndOfTurnEvent>(e);
    if (!end) return sequence;
    // Copied because the step below runs after the pause and should not depend on the wrapper's
    // event still being there.
    const EndOfTurnEvent event = *end;
    sequence->Add(SequenceOfAction::Delay(_delayBeforeEndTurn));
    sequence->Add([this, event] {
        // A neutral next team stops here, before the team, the turn on show or _waitEndTurn is
        // touched.
        if (event.NextTeam == TeamId::Neutral) return ActionStatus::Break;
        isUpdateTouchPosition = false;
        _lastMouseOverOrthoPosition = _resetPoint;
        // Has to be set before NextCard, whose search for a fighter compares teams with it.
        CurrentTeamID = event.NextTeam;
        // An end played again after the world was taken in anew may be older than the turn that it left on show.
        TurnOnShow = std::max(TurnOnShow.value_or(event.NewTurnNumber), event.NewTurnNumber);
        // Has to be cleared before NextCard: when that finds nobody to act and calls EndTurn, the
        // call would return at once with this flag still set.
        _waitEndTurn = false;
        indication_.HideMouseTile();
        indication_.HidePath();
        indication_.isDrawGhost = false;
        if (!services_) return ActionStatus::Next;
        if (mapGrid) mapGrid->IsLockGrid = false;
        // The outgoing fighter is closed while it is still the current one; NextCard below
        // replaces it.
        if (ICharacter* current = CurrentPlaycard()) {
            HideSelectionArrow(*current);
            current->EndTurn();
        }
        MessageBroker::Ui.Publish(UiBattleEndTurnEvent{.nextTeam = event.NextTeam, .round = event.NewRoundNumber});
        NextCard(event.NextPlaycardId);
        return ActionStatus::Next;
    });
    return sequence;
}

// An id without a character passes null on, which makes the other overload look for a fighter
// itself.
void BattleSceneController::NextCard(std::int32_t id) {
    ICharacter* card = CharacterOf(id);
    Log().Debug("NexCard id=" + std::to_string(id) + " card=" + (card ? card->GetNode().Name() : "null"));
    NextCard(card);
}

// Makes a card current and prepares the view for it. A given card is taken as it is, without
// asking whether it is alive or has actions left; those conditions apply only to the search made
// for null.
void BattleSceneController::NextCard(ICharacter* nextCard) {
    const auto name = [](const ICharacter* card) { return card ? card->GetNode().Name() : std::string("null"); };
    if (Log().IsDebugEnabled()) {
        Log().Debug("NextCard: CurrentPlaycard=" + name(CurrentPlaycard()) + " nextCard=" + name(nextCard));
    }
    if (ICharacter* current = CurrentPlaycard()) HideSelectionArrow(*current);
    if (taps_) taps_->CancelAction();
    UnSelectTargetEntity();

    ICharacter* card = nextCard;
    bool choose = true;
    if (!card) {
        const scorvex::GameData* gameData = Data();
        // With the setting off, the former card stays current, and neither the automatic end of
        // turn nor the final UpdateActionState is reached.
        if (!gameData || !gameData->UiBattleSettings().AutoSelectNextPlaycardIfCurrentIsUnAvailable) return;
        // The first match in the order of allEntities wins. If nobody fits, card stays null and
        // the current fighter is cleared, which is what the autoTurn branch at the end looks for.
        for (const auto& entry : allEntities) {
            auto* character = dynamic_cast<ICharacter*>(entry.object.Get());
            if (!character || character->IsDead() || !character->model()) continue;
            if (character->model()->teamId != CurrentTeamID || !character->model()->HaveActions()) continue;
            card = character;
            break;
        }
        SetCurrentPlaycard(card);
        choose = card != nullptr;
    } else {
        SetCurrentPlaycard(card);
    }

    if (choose && card) {
        card->StartTurn();
        // A card out of sight still starts its turn and gets the grid and ability updates below,
        // but no arrow, UI update or camera move.
        if (card->Visible()) {
            ShowSelectionArrow(*card);
            UpdateUI(card);
            if (auto* camera = cameraController.Get()) {
                // A view that the player dragged or zoomed in the player's step keeps its zoom.
                const bool mine = IsMyStep();
                if (!IsZoomOut && !(mine && camera->HeldByPlayer())) {
                    if (mine) {
                        camera->ZoomIn();
                    } else {
                        camera->ZoomOut();
                    }
                }
                // The player's fighter is chosen with its foes in view; a lesson frames what its step asks for.
                if (mine && !IsTutorial() && !IsEnemy(*card)) {
                    FrameTheFighterOnTurn();
                } else {
                    FocusCamera(*card);
                }
            }
        }
        if (Log().IsDebugEnabled() && card->model()) {
            Log().Debug("NextCard: card=" + name(card) + " card.IsDead=" + Bool(card->IsDead()) +
                        " ActionPoints=" + std::to_string(GetActionPoints(card->model()->teamId)));
            Log().Debug("IsMyStep = " + Bool(IsMyStep()) +
                        " HaveActions(CurrentPlaycard)=" + Bool(card->model()->HaveActions()));
        }
        if (!card->IsBusy()) UpdateGrid(card, true, false);
        // Stays true for a card without data; a single one of the four states below is enough to
        // switch the abilities off.
        bool interactable = true;
        if (const auto& data = card->model() ? card->model()->data : std::nullopt) {
            interactable = !data->IsFrozen() && !data->IsHidden() && !data->IsRooted() && !data->IsStunned();
        }
        MessageBroker::Ui.Publish(UiSetInteractableBattleAbilityEvent{.isInteractable = interactable});
    }

    // EndTurn applies its own guards, so this sends no second command while an earlier end is
    // still waiting to play.
    if (autoTurn && services_ && IsMyStep() && !CurrentPlaycard()) {
        Log().Debug("CLIENT ENDTURN: CurrentPlaycard=null");
        EndTurn(DELAY_BEFORE_ENDOFTURN);
    }
    UpdateActionState(std::nullopt, false);
}

}  // namespace scorvex
