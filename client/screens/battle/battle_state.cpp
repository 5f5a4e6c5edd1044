/*
 * Runs the battle screen from entry until the battle hands over to the reward, lost or comics
 * screen. Message handlers hooked up in Initialize act while this state is current. OnEnter works
 * out whose turn it is, ties the HUD's buttons and the shared StateParameters to the state's own
 * values, loads the world's data and then picks a first selection and action. Playcards go by two
 * keys, the entity id and the place index used by the HUD, and maps for both sides turn one into
 * the other. OnExit stops the running tasks, clears what belonged to this battle and lets go of
 * the view.
 */
#include "client/screens/battle/battle_state.h"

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
#include "shared/world/tactical/tactical_components.h"
#include "shared/world/tactical/tactical_helpers.h"

namespace scorvex {

using namespace battle_state;

namespace {

/// An offline tutorial battle waits a while after its screen opens before an opponent that moves first plays.
engine::Task<> StartTutorialTurns(engine::Handle<TutorialTacticalGameInstance> tutorial) {
    // The game instance can be gone by the time the wait is over, so the handle is tested after
    // the wait and not before it.
    co_await engine::WaitSeconds(5);
    if (tutorial) tutorial->OnStartGame();
}

}  // namespace

UiBattleState::UiBattleState(UiStateMachine& machine)
    : UiState(machine,
              Classes<UiBackgroundCanvas, UiBattleStrategyCanvas, UiBattlePlaycardInfoCanvas,
                      UiBattleAdditionalInfoCanvas, UiTopPanelCanvas>(),
              Classes<UiComicsState, UiBattleLostState, UiBattleRewardState, UiTutorialBattleCompleteState>()) {
    // Starting values, put in place before this state has subscribed to anything, so that reads
    // made before the first battle find something defined.
    FreeActionPointCount.SetSilently(4);
    CurrentUiTeamId.SetSilently(TeamId::Neutral);
}

UiBattleState::~UiBattleState() = default;

// Reads

TacticalGameService& UiBattleState::Tactical() const { return CoreService().TacticalGameService; }

// Null while no world is loaded, so callers test the result before they use it.
scorvex::GameWorld* UiBattleState::BattleWorld() const { return Tactical().GameWorld.get(); }

const GameData& UiBattleState::Data() const { return CoreService().GameData(); }

// Null when there is no view or when the view is of another kind. The pointer is looked up anew at
// each use and not stored, because OnExit empties the handle behind it.
BattleSceneController* UiBattleState::View() const {
    return dynamic_cast<BattleSceneController*>(Tactical().TacticalViewInstance.Get());
}

UiBattleStrategyCanvas* UiBattleState::Hud() const {
    // The state is current from the moment the move to it is accepted, a few frames before its canvases exist.
    return IsCanvasesLoaded() ? &Canvas<UiBattleStrategyCanvas>() : nullptr;
}

bool UiBattleState::IsConnected() const { return CoreService().ConnectionService.IsConnected(); }

// Gives an empty reference both when no world is loaded and when the world is there but the id is
// not found, so one test covers both.
BattleEntityRef UiBattleState::FindPlaycard(std::int32_t id) const {
    scorvex::GameWorld* world = BattleWorld();
    return world ? world->Tactical().Playcards.Find(id) : BattleEntityRef();
}

// Turns an entity id into the place index on the player's side. An id that is not in the player's
// map, such as an opponent's, gives nullopt, which also serves as a test of ownership.
std::optional<std::int32_t> UiBattleState::MyIndexOf(std::int32_t id) const {
    const auto found = myPlaycardIndexById_.find(id);
    return found == myPlaycardIndexById_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::int32_t> UiBattleState::OpponentIndexOf(std::int32_t id) const {
    const auto found = opponentBattlePlacardCardsById_.find(id);
    return found == opponentBattlePlacardCardsById_.end() ? std::nullopt : std::optional(found->second);
}

// The pointer is borrowed from the map's shared entry: use it at once and do not keep it past a
// rebuild of the map. An index without an ability gives null.
const Ability* UiBattleState::AbilityAt(const std::map<std::int32_t, Shared<Ability>>& abilities,
                                        std::int32_t index) const {
    const auto found = abilities.find(index);
    return found == abilities.end() ? nullptr : found->second.get();
}

// Passes null through, so the result of AbilityAt can be handed over without a test.
const AbilityTemplate* UiBattleState::TemplateOf(const Ability* ability) const {
    return ability ? &Data().GetAbilityTemplate(ability->TemplateId) : nullptr;
}

// A template of type None counts as self-targeted as well. A missing ability gives false.
bool UiBattleState::IsSelfTargeted(const Ability* ability) const {
    const auto* abilityTemplate = TemplateOf(ability);
    return abilityTemplate &&
           (abilityTemplate->Type == AbilityType::Self || abilityTemplate->Type == AbilityType::None);
}

// The cast drops any fraction of a second and does not round: 30.9 would become 30.
std::int32_t UiBattleState::TurnSeconds() const {
    return static_cast<std::int32_t>(Data().BattleSettings().TurnTime.TotalSeconds());
}

// Entering and leaving

void UiBattleState::Initialize() {
    // Wraps a handler so that it runs only while this is the current state. The subscriptions
    // below belong to the state object and not to a visit, so without the test a message that
    // arrives on another screen would still change this one.
    const auto when = [this](auto handler) {
        return [this, handler](const auto& event) {
            if (IsCurrentState()) (this->*handler)(event);
        };
    };
    // Handlers that take no event, or need a fixed argument, do not fit the wrapper and repeat its
    // test by hand.
    MessageBroker::Strategy.Receive<CampaignMissionCanceledEvent>().Subscribe(*this, [this](const auto&) {
        if (IsCurrentState()) OnMissionCanceled();
    });
    MessageBroker::Strategy.Receive<BattleCompletedEvent>().Subscribe(*this, when(&UiBattleState::OnBattleCompleted));
    MessageBroker::Tactical.Receive<api::BattleHeartbeatEvent>().Subscribe(*this, when(&UiBattleState::OnHeartbeat));
    // The world's state can come again during a battle. It refreshes the values with false, where
    // OnEnter passes true for the first fill.
    MessageBroker::Tactical.Receive<TacticalGameWorldStateEvent>().Subscribe(*this, [this](const auto&) {
        if (IsCurrentState()) SetValuesFromData(false);
    });
    // Once the battle is resolved the player can give no more input, though the screen stays up
    // until the completion events move it on.
    MessageBroker::Tactical.Receive<api::BattleResolutionEvent>().Subscribe(*this, [this](const auto&) {
        if (IsCurrentState()) IsInteractable.Set(false);
    });
    MessageBroker::Tactical.Receive<ActionPointsChangedEvent>().Subscribe(*this, when(&UiBattleState::OnActionPoints));
    MessageBroker::Tactical.Receive<EntityHasMovedEvent>().Subscribe(*this, when(&UiBattleState::OnEntityMoved));
    MessageBroker::Tactical.Receive<AbilityHasBeenUsedEvent>().Subscribe(*this, when(&UiBattleState::OnAbilityUsed));
    MessageBroker::TacticalCommand.Receive<CommandExecutedEvent>().Subscribe(*this,
                                                                             when(&UiBattleState::OnCommandExecuted));
    MessageBroker::Ui.Receive<UiBattleCompleteEvent>().Subscribe(*this, [this](const auto&) {
        if (IsCurrentState()) OnUiBattleComplete();
    });
    MessageBroker::Ui.Receive<UiBattleCurrentCharacterChangedEvent>().Subscribe(
        *this, when(&UiBattleState::OnCurrentCharacterChanged));
    MessageBroker::Ui.Receive<UiBattleUpdateShootMarksEvent>().Subscribe(*this, when(&UiBattleState::OnShootMarks));
    MessageBroker::Ui.Receive<UiBattleCharacterGetDamageEvent>().Subscribe(*this, when(&UiBattleState::OnDamage));
    MessageBroker::Ui.Receive<UiSetTemporaryInteractableEvent>().Subscribe(
        *this, when(&UiBattleState::OnTemporaryInteractable));
    MessageBroker::Ui.Receive<UiBattleConfirmActionEvent>().Subscribe(*this, when(&UiBattleState::OnConfirmAction));
    MessageBroker::Ui.Receive<UiBattleEndTurnEvent>().Subscribe(*this, when(&UiBattleState::OnEndTurn));
    MessageBroker::Ui.Receive<UiBattleUpdateHudEvent>().Subscribe(*this, when(&UiBattleState::OnUpdateHud));
    // The end of a turn, a death and the player's own end of turn change nothing here.
}

// The order matters: the turn's owner is set first because the branches below depend on it, and
// the data is loaded before the selection because MyIndexOf needs the maps filled.
void UiBattleState::OnEnter() {
    if (const auto* view = View()) IsMineTurnNow.Set(view->CurrentTeamID == Tactical().PlayerTeam);
    isTurnLengthAwaited_ = IsMineTurnNow.Value();
    Subscribe();
    SetValuesFromData(true);
    Canvas<UiBattlePlaycardInfoCanvas>().Hide();
    Canvas<UiBattleStrategyCanvas>().Subscribe(*this);

    if (IsMineTurnNow.Value()) {
        const auto* view = View();
        const ICharacter* current = view ? view->CurrentPlaycard() : nullptr;
        // The view's current character becomes the selection only if it is one of the player's
        // own. Otherwise the selection stays as it is, and the action is chosen for that one.
        if (current && current->model()) {
            if (const auto index = MyIndexOf(current->model()->Id)) MyPlaycardSelection.SetForced(SelectionOf(*index));
        }
        SelectFirstAvailableActionForSelectedPlaycard();
    } else {
        // On the opponent's turn the player only watches, so no playcard or action is preselected.
        TryToChangeActionType(ActionType::Spectator);
    }

    MessageBroker::Ui.Publish(UiGameActionRegisteredEvent{});
    // Only an offline tutorial battle has this provider. The wait is detached, so entering the
    // screen does not take the five seconds.
    if (auto* tutorial = dynamic_cast<TutorialTacticalGameInstance*>(Tactical().ServiceProvider())) {
        StartTutorialTurns(tutorial).Forget();
    }
    // The view holds a plain pointer to this state, which OnExit takes back.
    if (auto* tutorialView = dynamic_cast<TutorialTacticalViewInstance*>(View())) tutorialView->Screen = this;
}

// Ties the state's values to StateParameters in both directions for the length of one visit:
// DisposeOnExit drops the subscriptions, so each entry makes them anew.
void UiBattleState::Subscribe() {
    auto& parameters = StateParameters();
    // Each mirror compares before it acts: the values of the last battle replay here before the maps are rebuilt,
    // and the checks of a change of action type refuse them.
    DisposeOnExit += parameters.BattleSelectedActionType.Subscribe([this](BattleActionType value) {
        // The two enums are converted by number here and back again below, so their values must
        // stay in step. A new action type needs the same number in both.
        const auto type = static_cast<ActionType>(value);
        if (type != CurrentActionType.Value()) TryToChangeActionType(type);
    });
    // Writing the parameter sets off the subscription above, which finds the type equal to the
    // current one and stops. That comparison is what keeps the pair from calling each other
    // forever.
    DisposeOnExit += CurrentActionType.Subscribe([this](ActionType type) {
        auto& parameters = StateParameters();
        parameters.BattleSelectedActionType.Set(static_cast<BattleActionType>(type));
        parameters.BattleSelectedAbility.Set(std::string(EnumName(static_cast<BattleActionType>(type))));
    });
    // The same guard for the selection: when place 2 is selected and written to the parameter, the
    // value 2 comes back here, equals SelectedIndex() and goes no further.
    DisposeOnExit += parameters.BattlePlaycardSelection.Subscribe([this](std::int32_t value) {
        if (value != SelectedIndex()) ChangePlaycardSelection(SelectionOf(value), true);
    });
    DisposeOnExit += MyPlaycardSelection.Subscribe(
        [this](PlaycardSelection selection) { StateParameters().BattlePlaycardSelection.Set(IndexOf(selection)); });

    WireHud(Canvas<UiBattleStrategyCanvas>());

    // A loop left from before is stopped first, or two of them would poll the keys in the same
    // frame.
    if (updateTimer_) updateTimer_->Stop();
    updateTimer_ = CheatLoop();
    // Shows the full length of a turn until a more exact time arrives.
    UpdateEndTurnTimer(TurnSeconds(), true);
}

void UiBattleState::WireHud(UiBattleStrategyCanvas& hud) {
    // Builds a button's handler for one action type. The inner lambda copies the type, because the
    // parameter is gone by the time the button is pressed.
    const auto change = [this](ActionType type) { return [this, type] { TryToChangeActionType(type); }; };
    DisposeOnExit += hud.attackButtonReactiveCommand.Subscribe(change(ActionType::Attack));
    DisposeOnExit += hud.moveButtonReactiveCommand.Subscribe(change(ActionType::Move));
    DisposeOnExit += hud.abilityButtonReactiveCommand.Subscribe(change(ActionType::Ability));
    DisposeOnExit += hud.utilityButtonReactiveCommand.Subscribe(change(ActionType::Utility));
    // The view is fetched at the press and not captured, so a press without a view does nothing.
    DisposeOnExit += hud.zoomOutButtonReactiveCommand.Subscribe([this] {
        if (auto* view = View()) view->IsZoomOut = true;
    });
    DisposeOnExit += hud.zoomInButtonReactiveCommand.Subscribe([this] {
        if (auto* view = View()) view->IsZoomOut = false;
    });
    DisposeOnExit += hud.endTurnButtonReactiveCommand.Subscribe([this] {
        Log().Debug("endTurnButtonReactiveCommand executed");
        TryEndTurn();
    });
    DisposeOnExit += hud.runAwayButtonReactiveCommand.Subscribe([this] { Surrender(); });
    DisposeOnExit += hud.executeButtonReactiveCommand.Subscribe([this] { ConfirmWaitingAction(); });
    // In kill mode a press on a playcard kills it and never selects it. The return stands outside
    // the lookup, so a place without a card leaves the selection alone too.
    DisposeOnExit += hud.myPlaycardPressedReactiveCommand.Subscribe([this](std::int32_t index) {
        if (IsKillCheatEnabled()) {
            if (const auto found = myBattleEntityByIndex_.find(index); found != myBattleEntityByIndex_.end()) {
                if (found->second) KillCheatCmd(*found->second);
            }
            return;
        }
        ChangePlaycardSelection(SelectionOf(index), true);
    });
    DisposeOnExit += hud.myPlaycardInfoPressedReactiveCommand.Subscribe(
        [this](std::int32_t index) { ShowPlaycardInfo(index, true); });
    DisposeOnExit += hud.opponentPlaycardInfoPressedReactiveCommand.Subscribe(
        [this](std::int32_t index) { ShowPlaycardInfo(index, false); });
    // Opponents' playcards cannot be selected, so outside kill mode a press on one has no effect.
    DisposeOnExit += hud.opponentPlaycardPressedReactiveCommand.Subscribe([this](std::int32_t index) {
        if (!IsKillCheatEnabled()) return;
        if (const auto found = opponentBattleEntityByIndex_.find(index); found != opponentBattleEntityByIndex_.end()) {
            if (found->second) KillCheatCmd(*found->second);
        }
    });
}

// The same place index exists on both sides, so isMine decides which map it is looked up in. A
// place that is missing or holds an empty reference leaves the canvas as it was.
void UiBattleState::ShowPlaycardInfo(std::int32_t index, bool isMine) {
    const auto& cards = isMine ? myBattleEntityByIndex_ : opponentBattleEntityByIndex_;
    const auto found = cards.find(index);
    if (found == cards.end() || !found->second) return;
    auto& canvas = Canvas<UiBattlePlaycardInfoCanvas>();
    // Filled before it is shown, so the card viewed last does not appear first.
    canvas.SetData(*found->second);
    canvas.Show();
}

// Each task is tested before it is stopped, since which of them were started depends on how far
// the battle got.
void UiBattleState::OnExit() {
    if (timer_) timer_->Stop();
    if (updateTimer_) updateTimer_->Stop();
    // Whatever waits for the end of this mission ends with the visit: the next visit is another battle.
    if (endMission_) endMission_->Stop();
    if (finishing_) finishing_->Stop();
    if (withoutTheRoom_) withoutTheRoom_->Stop();
    timer_.reset();
    updateTimer_.reset();
    endMission_.reset();
    finishing_.reset();
    withoutTheRoom_.reset();
    Reset();
    // Must come before the view is let go of on the next line: View() reads that handle, and once
    // it is empty the tutorial view would keep its pointer to this screen.
    if (auto* tutorialView = dynamic_cast<TutorialTacticalViewInstance*>(View())) tutorialView->Screen = nullptr;
    Tactical().TacticalViewInstance = {};
}

// The state can be left before its canvases have loaded, and asking for one then would fail, so
// there is nothing to do in that case.
void UiBattleState::OnExitForCanvases() {
    if (!IsCanvasesLoaded()) return;
    Canvas<UiBattleAdditionalInfoCanvas>().ExitFromState(*this);
    Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

// Without this the next battle would begin with the completed event and the finished marks of the
// last one.
void UiBattleState::Reset() {
    battleCompletedEvent_ = nullptr;
    battleCompleteEventIsCome_ = false;
    isMissionFinished_ = false;
}

// Before the canvases are loaded the time is logged and otherwise dropped.
void UiBattleState::UpdateEndTurnTimer(std::int32_t currentTurnTime, bool itsRealTime) {
    Log().DebugFormat("UpdateEndTurnTimer {0} {1}", currentTurnTime, itsRealTime);
    if (auto* hud = Hud()) {
        hud->UpdateEndTurnTimer(currentTurnTime, itsRealTime);
        hud->UpdateTimer();
    }
}

// Leaving

void UiBattleState::MoveToUiBattleLostState() { DriveTo<UiBattleLostState>(); }

// The event goes into StateParameters before the move, so that the reward screen finds it there
// when it opens.
void UiBattleState::MoveToUiBattleRewardState(Shared<BattleCompletedEvent> completedEvent) {
    StateParameters().BattleCompletedEvent.Set(std::move(completedEvent));
    DriveTo<UiBattleRewardState>();
}

// As with the reward, the name is stored before the move so that the comics state can read it.
void UiBattleState::MoveToComicsState(std::string comicsName) {
    StateParameters().ComicsName.Set(std::move(comicsName));
    DriveTo<UiComicsState>();
}

// The flag that the popup reports on closing is ignored. An empty onClosed is allowed, and the
// test is needed because calling an empty std::function throws.
void UiBattleState::ShowDialogue(std::string_view dialogueId, std::function<void()> onClosed) {
    UiHelper<UiPopUpHelper>().ShowCharacterDialogueTutorial(dialogueId, [onClosed = std::move(onClosed)](bool) {
        if (onClosed) onClosed();
    });
}

// Hides the battle's canvases while the state itself stays current. The canvases need a transition
// to run, so one towards the reward state is made up, or towards this state if no reward state is
// found. Nothing waits for the hiding to finish.
void UiBattleState::HideInterface() {
    if (!IsCanvasesLoaded()) return;
    UiState* rewards = StateMachine().FindState(NameOfClass<UiBattleRewardState>());
    const UiStateMoveTransition transition{.UiStateToMove = rewards ? rewards : this, .UiStateFromMove = this};
    Canvas<UiBattleStrategyCanvas>().RunTransition(transition, CanvasTransitionType::Hide, {}).Forget();
    Canvas<UiBattleAdditionalInfoCanvas>().RunTransition(transition, CanvasTransitionType::Hide, {}).Forget();
}

// The debug kill mode

engine::Task<> UiBattleState::CheatLoop() {
    // Has no end of its own: it runs until updateTimer_ is stopped, by OnExit or by the next
    // Subscribe.
    for (;;) {
        co_await engine::NextFrame();
        UpdateForCheat();
    }
}

// Works in the editor and in test builds only. Holding the left Alt key turns on killing by click,
// and releasing F2 kills every living opponent.
void UiBattleState::UpdateForCheat() {
    if (!Platform::IsEditor && !BuildParameters::IsTestBuild) return;
    const auto& input = engine::Input::Current();
    // Press and release are single-frame events, so the flag carries the held key over the frames
    // between them.
    if (input.WasPressed(engine::Key::LeftAlt)) {
        killCheatEnabled_ = true;
    } else if (input.WasReleased(engine::Key::LeftAlt)) {
        killCheatEnabled_ = false;
    }
    if (!input.WasReleased(engine::Key::F2)) return;
    // The action rule is taken off before the kills below are checked.
    Tactical().SetGameActionRule(std::nullopt);
    scorvex::GameWorld* world = BattleWorld();
    if (!world) return;
    std::vector<BattleEntityRef> opponents;
    // The targets are gathered first and killed afterwards, because a kill may change the list
    // that this loop is walking through.
    for (const auto& card : world->Tactical().Playcards.List()) {
        if (card.IsAlive() && card.Side() != Tactical().PlayerTeam) opponents.push_back(FindPlaycard(card.Id()));
    }
    for (const auto& card : opponents) {
        // Tested again at its turn, as the lookup by id can give an empty reference.
        if (card) KillCheatCmd(*card);
    }
}

// Two switches lead to the same mode, the held key and the cheat setting, and either one is
// enough.
bool UiBattleState::IsKillCheatEnabled() const {
    return killCheatEnabled_ || CheatsHelper::Current().KillOnClickModeActivated;
}

void UiBattleState::KillCheatCmd(const BattleEntity& card) {
    KillCommand command;
    command.StuffOrPlaycardId = card.Id();
    auto& service = Tactical();
    // The check comes first because a successful execution moves the command away. On the path
    // below it has not been moved and can still be asked for its condition.
    if (service.Check(command)) {
        service.TryExecute(std::move(command));
        return;
    }
    // Runs the condition again to learn which check refused the kill. The log names the first one
    // that failed, or just the command when the list comes back empty.
    const auto failed = command.GetCondition().Check(service);
    Log().Warn(failed.empty() ? std::string("KillCommand") : std::string(failed.front().CheckMethod));
}

}  // namespace scorvex
