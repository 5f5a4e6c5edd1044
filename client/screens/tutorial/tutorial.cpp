/*
 * Guides a new player through scripted battles and through the city screens. In a battle, an
 * executed command makes ChooseBattleStep pick the matching script step, set its action as the
 * rule and call ShowAction, which points at the next button or cell. In the city, screen and
 * command events reach OnEvent, which lets the current step end, picks the next one and has it
 * draw on the overlay. Init must run before the city steps can be built, and StartTutorial adds
 * the subscriptions that feed both paths. That list doubles as a switch: while it is empty,
 * OnEvent does nothing.
 */
#include "client/screens/tutorial/tutorial.h"

#include <fmt/format.h>

#include "base/failures.h"
#include "base/text.h"
#include "client/battle/scene/camera_control.h"
#include "client/battle/scene/map_3d.h"
#include "client/battle/view/event_queue_handler.h"
#include "client/battle/view/tutorial_tactical_view.h"
#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/core/platform.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/ui_service.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/net/bus/world_events.h"
#include "client/net/logging/game_log.h"
#include "client/screens/battle/battle_state.h"
#include "client/screens/battle/main_loading_state.h"
#include "client/screens/hub/initializing_state.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/tutorial/tutorial_steps.h"
#include "client/screens/tutorial/tutorial_ui.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/game_action_marker.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "engine/core/time.h"
#include "engine/tasks/waits.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/data/battle/battle_settings.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/battle_entity.h"

namespace scorvex {
namespace {

constexpr const char* PointParameter = "BattlePointSelectedStateParameter";
constexpr const char* TargetParameter = "BattleTargetSelectedStateParameter";
constexpr const char* AbilityParameter = "BattleSelectedAbilityStateParameter";
/// Where the camera looks for a step whose camera point names no cell.
constexpr Point DefaultFocusCell{10, 10};
/// The longest that a step waits for the camera to arrive where the view sent it before it sends it on.
constexpr double CameraArrivalSeconds = 2;

}  // namespace

UiTutorial::UiTutorial(UiService& uiService) : uiService_(uiService), coreService_(uiService.CoreService) {}

UiTutorial::~UiTutorial() = default;

GameLog& UiTutorial::Log() const { return GameLogManager::Default().GetLogger("UiTutorial", LogGroup::Tutorial); }

UiStateMachine& UiTutorial::Machine() const { return Dereference(uiService_.UiStateMachine); }

UiBattleState* UiTutorial::BattleState() const {
    auto* state = Machine().FindState(NameOfClass<UiBattleState>());
    return state ? state->As<UiBattleState>() : nullptr;
}

bool UiTutorial::IsTutorial() const { return isTutorial_ && Machine().IsBattleState(); }

// Throws on a null world. Init, StartTutorial and OnEvent pass the current world here, so it must
// be loaded by then.
bool UiTutorial::IsTutorialCompleted(const GameWorld* gameWorld) {
    if (!gameWorld) throw ArgumentNullException("gameWorld");
    return gameWorld->Strategy().Player.IsTutorialCompleted();
}

bool UiTutorial::IsFirstBattleFinished(const CoreService* coreService) {
    if (!coreService) throw ArgumentNullException("coreService");
    const auto completed = coreService->UiService.UiHelper<SingleCampaignHelper>().GetCompletedMissions();
    return std::ranges::any_of(completed, [](const CampaignMission* mission) { return mission->Id == FirstMission; });
}

void UiTutorial::SetTutorialUi(std::unique_ptr<UiTutorialUi> tutorialUi) {
    // The steps draw on the overlay that they were made with: a new overlay comes with new steps.
    SetCurrentStep(nullptr);
    // The step pointer was cleared above because it points into this list, and the list goes
    // before the overlay because the steps draw on it.
    steps_.clear();
    tutorialUi_ = std::move(tutorialUi);
    if (tutorialUi_) TryBuildOverlay();
}

bool UiTutorial::IsBlocked() const { return tutorialUi_ && tutorialUi_->IsBlocked(); }

// True means that an overlay exists on return, whether it was just made or was there already. The
// steps are made in the same call once Init has run, so an overlay that was set earlier gets its
// steps from the call in Init.
bool UiTutorial::TryBuildOverlay() {
    if (!tutorialUi_) {
        auto* topPanel = uiService_.UiCanvasHelper->FindCanvas<UiTopPanelCanvas>();
        if (!topPanel) return false;
        tutorialUi_ = std::make_unique<UiTutorialUi>(topPanel, &coreService_);
    }
    // The steps come with the overlay: without the top panel at the start they wait for the first screen that has it.
    if (isInited_ && steps_.empty()) {
        steps_ = CityTutorialSteps(coreService_, *tutorialUi_);
        SetCurrentStep(StartNextStep());
    }
    return true;
}

void UiTutorial::SetCurrentStep(UiTutorialStep* step) {
    currentStep_ = step;
    Log().Info(step ? "UiTutorial CurrentStep is " + step->Name() : std::string("UiTutorial CurrentStep is null"));
}

// CheckStartRestriction starts the step that it accepts and reports it to analytics, so the search
// stops at the first yes. The list order is therefore the priority: a later step gets its turn
// when the earlier ones refuse, because they have already started or because their own condition
// fails.
UiTutorialStep* UiTutorial::StartNextStep() {
    for (const auto& step : steps_) {
        if (step->CheckStartRestriction()) return step.get();
    }
    return nullptr;
}

void UiTutorial::HideOverlay() {
    if (tutorialUi_) tutorialUi_->HideAll();
}

void UiTutorial::Init() {
    if (isInited_ || IsTutorialCompleted(coreService_.StrategyGameService.GameWorld.get())) return;
    isInited_ = true;
    // The starting screen is recorded by hand, since OnEvent ignores state changes until
    // StartTutorial has subscribed. UpdateTutorialUi draws nothing while it is the current one,
    // and StartTutorialMission recognises a launch from it by comparing with this pointer.
    currentState_ = Machine().FindState(NameOfClass<UiInitializingState>());
    if (!IsFirstBattleFinished(&coreService_)) {
        if (auto* analytics = uiService_.FindUiHelper<AnalyticsHelper>())
            analytics->TutorialStepStarted("TutorialStarted");
    }
    // Without the top panel there is no overlay yet; the first state change that finds the panel builds it, and the
    // steps with it.
    TryBuildOverlay();
}

// Loads the battle script, subscribes to what can move the tutorial on, and then enters the city
// or the first mission. The subscriptions come before the move, so that the state events it causes
// are heard.
void UiTutorial::StartTutorial() {
    isTutorial_ = !IsTutorialCompleted(coreService_.StrategyGameService.GameWorld.get());
    SetTutorialSteps();
    // The setting is turned round here. With DisableBattleUi on, ShowArrowUi leaves the shade
    // alone and ShowAction puts it up while the battle takes no input.
    hideBlockerInBattle_ = !coreService_.GameData().TutorialSettings().DisableBattleUi;

    auto& parameters = Machine().Parameters;
    if (auto* battle = BattleState()) {
        subscribers_.push_back(battle->IsInteractable.Subscribe([this](bool interactable) {
            if (interactable) ShowAction();
        }));
    }
    subscribers_.push_back(parameters.PlaycardData.Subscribe([this](const auto& value) {
        if (value) UpdateTutorialUi();
    }));
    const auto add = [this](Subscription subscription) { subscribers_.push_back(std::move(subscription)); };
    add(MessageBroker::Ui.Receive<UiPopupIsOpenedEvent>().Subscribe([this](const auto&) { UpdateTutorialUi(); }));
    add(MessageBroker::Ui.Receive<UiPopupIsClosedEvent>().Subscribe([this](const auto&) { UpdateTutorialUi(); }));
    add(MessageBroker::Ui.Receive<UiCharacterDialogueClosedEvent>().Subscribe(
        [this](const auto&) { UpdateTutorialUi(); }));
    add(MessageBroker::Ui.Receive<UiGameActionRegisteredEvent>().Subscribe([this](const auto&) { ShowAction(); }));
    using Kind = UiTutorialEvent::Kind;
    add(MessageBroker::Ui.Receive<UiTutorialInfoClosedEvent>().Subscribe(
        [this](const auto&) { OnEvent({.Type = Kind::InfoClosed}); }));
    add(MessageBroker::Ui.Receive<UiTutorialRaidCreatedEvent>().Subscribe(
        [this](const auto&) { OnEvent({.Type = Kind::RaidCreated}); }));
    add(MessageBroker::Ui.Receive<UiStateIsChangedEvent>().Subscribe([this](const UiStateIsChangedEvent& event) {
        OnEvent({.Type = Kind::StateChanged, .State = event.newState.Get()});
    }));
    add(MessageBroker::Ui.Receive<UiStateIsFinallyChangedEvent>().Subscribe(
        [this](const UiStateIsFinallyChangedEvent& event) {
            OnEvent({.Type = Kind::StateFinallyChanged, .State = event.newState.Get()});
        }));
    add(MessageBroker::Ui.Receive<UiStateIsEnteredEvent>().Subscribe([this](const UiStateIsEnteredEvent& event) {
        OnEvent({.Type = Kind::StateEntered, .State = event.state.Get()});
    }));
    add(MessageBroker::Ui.Receive<UiStateParameterIsChangedEvent>().Subscribe([this](const auto&) { ShowAction(); }));
    // An upgrade, whichever playcard it names, ends the tutorial through its own handler. That
    // handler passes the command to the current step itself, since OnEvent returns early once the
    // subscriptions are gone.
    add(MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(
        [this](const CommandExecutedEvent& event) {
            if (event.CommandTypeIs<UpgradePlaycardCommand>()) OnUpgradePlaycardCommandEvent(event);
        }));
    // The command event is passed by address and is good for the length of this call: a step may
    // read it in CheckEndRestriction but must not keep it.
    add(MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(
        [this](const CommandExecutedEvent& event) { OnEvent({.Type = Kind::Command, .Command = &event}); }));
    add(MessageBroker::TacticalCommand.Receive<CommandExecutedEvent>().Subscribe(
        [this](const CommandExecutedEvent& event) { OnTacticalCommandExecutedEvent(event); }));

    if (IsFirstBattleFinished(&coreService_)) {
        Machine().GetState<UiInitializingState>().MoveToUiMainState();
    } else {
        StartTutorialMission(FirstMission);
    }
}

// From the starting screen the move goes through that state, which takes the mission's id; from
// elsewhere the machine is given the mission's data. An empty id throws before either.
void UiTutorial::StartTutorialMission(std::string_view mapId) {
    if (mapId.empty()) throw ArgumentNullException("mapId");
    auto* initializing = Machine().FindState(NameOfClass<UiInitializingState>());
    if (initializing && currentState_ == initializing) {
        initializing->As<UiInitializingState>()->MoveToTutorialBattle(mapId);
    } else {
        Machine().MoveToUiTutorialBattleState(&coreService_.GameData().GetCampaignMission(mapId));
    }
    if (tutorialUi_) tutorialUi_->HideArrow();
}

void UiTutorial::SkipTutorial() {
    isTutorial_ = false;
    auto& service = coreService_.StrategyGameService;
    // The list is read once, before the first command. A mission in it skips the completion
    // command, but the reward is requested for both: with just the first one completed, one
    // completion and two rewards are sent.
    const auto completed = uiService_.UiHelper<SingleCampaignHelper>().GetCompletedMissions();
    for (const auto missionId : {FirstMission, SecondMission}) {
        const bool isCompleted =
            std::ranges::any_of(completed, [&](const CampaignMission* mission) { return mission->Id == missionId; });
        if (!isCompleted) {
            CompleteCampaignMissionCheatCommand complete;
            complete.CampaignMissionId = Text(missionId);
            service.TryExecute(std::move(complete));
        }
        GetCampaignMissionRewardCommand reward;
        reward.CampaignMissionId = Text(missionId);
        service.TryExecute(std::move(reward));
    }
    AddItemCheatCommand gift;
    gift.ItemTemplateId = Text("Ivan");
    gift.Count = 1;
    service.TryExecute(std::move(gift));
    const auto& items = service.GameWorld->Strategy().Items;
    // The gift may have been refused: then there is nothing to upgrade.
    if (Entity* ivan = UiPlaycardsHelper::FindPlaycardEntity(items, "Ivan")) {
        UpgradePlaycardCommand upgrade;
        upgrade.PlaycardItemId = items.GetItem(*ivan).Id;
        service.TryExecute(std::move(upgrade));
    } else {
        Log().Warn("SkipTutorial: the player has no playcard Ivan to upgrade");
    }
}

// Picks a new step when there is none or the last has ended, then has it draw for currentState_.
// The step is chosen even when the screen has no loaded canvases to draw on, so the next state
// event finds it waiting.
void UiTutorial::UpdateTutorialUi() {
    if (!tutorialUi_) return;
    if (!currentStep_ || currentStep_->IsCompleted()) SetCurrentStep(StartNextStep());
    if (!currentState_ || currentState_->IsExactly<UiInitializingState>() || !currentState_->IsCanvasesLoaded()) return;
    if (currentStep_) {
        currentStep_->UpdateTutorial(currentState_);
    } else {
        tutorialUi_->HideAll();
    }
}

// The current step gets the event before the check for a battle, so that a command run in a battle
// can end it. CompleteTutorialMissionCommand, for example, can end StartMission3 while the battle
// is still up; this method then returns, as ShowAction does the drawing there, and a later event
// outside the battle picks the next step.
void UiTutorial::OnEvent(const UiTutorialEvent& event) {
    using Kind = UiTutorialEvent::Kind;
    // After the first upgrade nothing reacts, not even to the event that ended the tutorial.
    if (subscribers_.empty()) return;
    if (IsTutorialCompleted(coreService_.StrategyGameService.GameWorld.get())) {
        HideOverlay();
        SetCurrentStep(nullptr);
        return;
    }
    const bool isStateEvent =
        event.Type == Kind::StateChanged || event.Type == Kind::StateEntered || event.Type == Kind::StateFinallyChanged;
    // A start without the top panel built no overlay and no steps: the first screen that has the panel builds both.
    if (isStateEvent && !tutorialUi_ && !Machine().IsBattleState()) TryBuildOverlay();
    if (currentStep_) currentStep_->CheckEndRestriction(event);
    if (Machine().IsBattleState()) return;
    if (!currentStep_) {
        // The screen is still the one that a step found later draws on.
        if (isStateEvent) currentState_ = event.State;
        return HideOverlay();
    }
    // CheckEndRestriction has already redrawn the step for a closed message.
    if (event.Type == Kind::InfoClosed) return;
    if (currentStep_->IsCompleted()) {
        SetCurrentStep(StartNextStep());
        if (!currentStep_) {
            if (isStateEvent) currentState_ = event.State;
            return HideOverlay();
        }
        UpdateTutorialUi();
    }
    // A successor drawn just above still saw the previous screen; a state event now stores the new
    // one and draws for it.
    switch (event.Type) {
        case Kind::RaidCreated: UpdateTutorialUi(); break;
        case Kind::StateChanged:
            // A change that is not yet entered gets the bare shade, which keeps the player from
            // pressing controls while the screens change over.
            currentState_ = event.State;
            TutorialUiBlockOnly();
            break;
        case Kind::StateEntered:
        case Kind::StateFinallyChanged:
            currentState_ = event.State;
            OnStateChanged();
            break;
        case Kind::InfoClosed:
        case Kind::Command: break;
    }
}

void UiTutorial::TutorialUiBlockOnly() {
    if (IsTutorial()) return;
    if (!TryBuildOverlay()) return;
    tutorialUi_->HideAll();
    tutorialUi_->ShowDarkBlocker();
}

// A new screen voids the battle pointer, so the step's action and dialogues are dropped. Without
// loaded canvases just the shade goes up, and the drawing waits for a later state event.
void UiTutorial::OnStateChanged() {
    currentBattleAction_ = nullptr;
    currentBattleStep_ = {};
    if (!currentState_ || !currentState_->IsCanvasesLoaded()) return TutorialUiBlockOnly();
    if (currentState_->IsExactly<UiMainLoadingState>()) return;
    if (Machine().IsBattleState()) return ShowAction();
    UpdateTutorialUi();
}

void UiTutorial::OnTacticalCommandExecutedEvent(const CommandExecutedEvent&) { ChooseBattleStep(); }

// Works from the battle's present state and not from a count of steps played. The first script
// step whose IsCurrentStep holds is taken; with none, or with one that names no action, the rule
// is set to nullopt and ShowAction hides the overlay.
void UiTutorial::ChooseBattleStep() {
    if (Machine().IsCityState()) return;
    // Set before the dialogue task is made, as that task waits on IsBattleAtRest, which measures
    // from this frame.
    commandFrame_ = engine::Time::Frame();
    // At this point currentBattleStep_ is still the step that has just been played, so its closing
    // dialogue is queued before the new step overwrites it.
    if (!currentBattleStep_.DialogAfter.empty()) {
        afterMessage_ = ShowAfterMessage(currentBattleStep_.DialogAfter);
        afterMessage_.Forget();
    }
    const auto& service = coreService_.TacticalGameService;
    const auto current = std::ranges::find_if(
        battleSteps_, [&](const UiTutorialBattleStep& step) { return step.IsCurrentStep(&service); });
    // The step is copied, so that clearing its dialogues once they are shown leaves the script in
    // battleSteps_ untouched.
    UiTutorialBattleStep step = current == battleSteps_.end() ? UiTutorialBattleStep{} : *current;
    const bool hasRule = !step.GameAction.empty();
    currentBattleAction_ =
        hasRule ? coreService_.GameActions.FindActionByCommandName(step.GameAction.front()) : nullptr;
    currentBattleStep_ = hasRule ? std::move(step) : UiTutorialBattleStep{};
    if (Log().IsDebugEnabled()) {
        Log().Debug(fmt::format("Current BattleStep is:[{}] stepsCount:{}", Join(";", currentBattleStep_.GameAction),
                                battleSteps_.size()));
    }
    coreService_.TacticalGameService.SetGameActionRule(
        currentBattleStep_.GameAction.empty() ? std::nullopt : std::optional(currentBattleStep_.GameAction));
    ShowAction();
}

void UiTutorial::HideTutorialPoint() {
    if (auto* view =
            dynamic_cast<TutorialTacticalViewInstance*>(coreService_.TacticalGameService.TacticalViewInstance.Get())) {
        if (auto* point = view->TutorialPoint()) point->SetActive(false);
    }
}

// Passes over elements whose canvas does not belong to the current state. With check set, the
// element must also match the value, which tells the Move button from those of other abilities.
// Null when none fits.
const UiGameAction* UiTutorial::FirstElementOf(const GameAction& action, std::string_view checkValue,
                                               bool check) const {
    for (const auto& element : coreService_.GameActions.UiGameActions(action)) {
        const auto* canvas = element->FindCanvas();
        if (!canvas || !Machine().IsCurrentStateContainsCanvas(*canvas)) continue;
        if (!check || element->CheckStateParameter(checkValue)) return element.Get();
    }
    return nullptr;
}

void UiTutorial::ShowAction() {
    if (Machine().IsCityState()) {
        if (Log().IsDebugEnabled()) Log().Debug("try to show tutorial action while IsCityUiState");
        return;
    }
    if (!currentBattleAction_) {
        HideOverlay();
        HideTutorialPoint();
        if (Log().IsDebugEnabled()) Log().Debug("try to show tutorial action while currentBattleAction is not defined");
        return;
    }
    if (dialogIsActive_) {
        if (Log().IsDebugEnabled()) Log().Debug("try to show tutorial action while tutorialPopup is active");
        return;
    }
    auto* battle = BattleState();
    if (!battle || !battle->IsInteractable.Value() ||
        Machine().Parameters.BattleSelectedActionType.Value() == BattleActionType::Spectator) {
        HideOverlay();
        if (!hideBlockerInBattle_ && tutorialUi_) tutorialUi_->ShowDarkBlocker();
        if (Log().IsDebugEnabled()) Log().Debug("try to show tutorial action while ui IsInteractable is not defined");
        return;
    }
    if (!currentBattleStep_.DialogBefore.empty()) {
        // What the last step pointed at is done with: its arrow, hint and lifted control do not stay over the
        // dialogue, nor its marker on the grid.
        if (tutorialUi_) {
            tutorialUi_->HideArrow();
            tutorialUi_->HideHint();
            tutorialUi_->UnwrapCanvasElement();
        }
        HideTutorialPoint();
        // The dialogue darkens the battle: what the last command does, a grenade's blast or the opponent's moves,
        // plays out first.
        if (!IsBattleAtRest()) return engine::ReplaceTask(actionAtRest_, ShowActionOnceAtRest());
        // Closing the dialogue empties DialogBefore, so the next call of ShowAction gets past this
        // block to the pointer.
        return ShowDialogue(currentBattleStep_.DialogBefore, false);
    }

    const GameAction* action = currentBattleAction_;
    const auto& rule = currentBattleStep_.GameAction;
    const UiGameAction* element = nullptr;
    const auto& actions = coreService_.GameActions;
    // When the player's choices meet the rule, the command's own button is next; otherwise the
    // action that sets the unmet parameter is. Take a move whose cell is unmet while another
    // ability is selected: the Move button is shown first, choosing it raises the parameter event
    // that calls this method again, and now the cell is marked. Once the rule is met, the
    // command's button follows.
    if (action->CheckRule(rule)) {
        if (Log().IsDebugEnabled()) Log().Debug("gameAction.CheckRule(rule)");
        if (actions.UiGameActions(*action).empty()) {
            Log().Warn("Can't find UiGameAction by gameAction: " + action->Name);
            return;
        }
        element = FirstElementOf(*action, {}, false);
    } else {
        const auto breaks = action->GetRuleBreaksParameterType(rule);
        const GameAction* setter = breaks ? actions.FindActionByStateParameterType(breaks->ParameterType) : nullptr;
        if (!setter) return;
        if (!actions.UiGameActions(*setter).empty()) {
            action = setter;
            element = FirstElementOf(*setter, breaks->ExpectedText, true);
        } else if (breaks->ParameterType == PointParameter) {
            const auto& parameters = Machine().Parameters;
            const auto* abilitySetter = actions.FindActionByStateParameterType(AbilityParameter);
            if (currentBattleAction_->Name == "GameActionMoveCommand" &&
                parameters.BattleSelectedAbility.LinkString != "Move" && abilitySetter) {
                // The move button comes before the cell.
                action = abilitySetter;
                element = FirstElementOf(*abilitySetter, "Move", true);
            } else {
                Point cell;
                // The rule holds the expected cell as text, which the parameter itself decodes; if
                // that fails, nothing is marked.
                if (parameters.BattlePointSelected.TryDecode(breaks->ExpectedText, coreService_, cell)) {
                    ShowGridAction(*setter, cell);
                }
                return;
            }
        } else if (breaks->ParameterType == TargetParameter) {
            BattleEntityRef target;
            if (Machine().Parameters.BattleTargetSelected.TryDecode(breaks->ExpectedText, coreService_, target) &&
                target) {
                ShowGridAction(*setter, target->Position()->ToPoint());
            }
            return;
        } else {
            Log().Warn("Can't find UiGameAction by gameAction: " + setter->Name);
            return;
        }
    }
    if (element) return ShowArrowUi(*action, *element);
    Log().Error(fmt::format("ShowAction => uiGameActionElement == null {}",
                            Machine().IsCurrentState<UiBattleState>() ? "True" : "False"));
}

// The hint is looked up under the action pointed at, not under the step's command, so a step can
// carry one text for choosing the ability and another for the command. A hint without an id counts
// as none, and the arrow then takes the upper side.
void UiTutorial::ShowArrowUi(const GameAction& action, const UiGameAction& element) {
    if (!tutorialUi_) return;
    const auto hint = currentBattleStep_.Hints.find(action.Name);
    const bool hasHint = hint != currentBattleStep_.Hints.end() && !hint->second.HintId.empty();
    const auto side = hasHint ? hint->second.Position : PopUpPosition::Up;
    auto& control = element.GetNode();
    // The arrow first, so that the hint stands beyond it.
    tutorialUi_->ShowArrow(control, side);
    if (hasHint) {
        tutorialUi_->ShowGameHintBeyondArrow(hint->second.HintId, control);
    } else {
        tutorialUi_->HideHint();
    }
    if (hideBlockerInBattle_) tutorialUi_->HideBlocker();
    HideTutorialPoint();
    if (!currentBattleStep_.CameraBehaviour.empty()) {
        // A step with a camera entry that names no cell looks at cell 10, 10; a step with no entry
        // leaves the camera where it is.
        FocusCamera(currentBattleStep_.CameraBehaviour.front().cameraFocusPoint.value_or(DefaultFocusCell));
    }
}

// The counterpart of ShowArrowUi for a place on the map: the overlay is cleared and the view's
// marker is moved to the cell. The hint hangs on the view's own helper, as there is no control to
// stand beside.
void UiTutorial::ShowGridAction(const GameAction& action, Point cell) {
    HideOverlay();
    auto* view =
        dynamic_cast<TutorialTacticalViewInstance*>(coreService_.TacticalGameService.TacticalViewInstance.Get());
    if (!view) return;
    if (auto* point = view->TutorialPoint(); point && view->mapGrid) {
        point->SetActive(true);
        point->SetLocalPosition(view->mapGrid->Tiles.PointToUnit(cell));
    }
    const auto hint = currentBattleStep_.Hints.find(action.Name);
    if (hint != currentBattleStep_.Hints.end() && tutorialUi_) {
        tutorialUi_->ShowGameHint(hint->second.HintId, view->HintHelper(), PopUpPosition::Up);
        tutorialUi_->HideBlocker();
    }
    // The cell to press comes first: the step's own focus may leave it at the screen's edge, under the controls.
    if (!currentBattleStep_.CameraBehaviour.empty()) FocusCamera(cell);
}

void UiTutorial::FocusCamera(Point cell) { engine::ReplaceTask(cameraFocus_, FocusCameraSoon(cell)); }

// Waits a frame, then until the camera is within 0.05 of its goal or the time limit passes, and
// focuses on the cell. A camera that settles after 0.4 seconds is sent on then; one still moving
// after 2 seconds is sent on regardless. The view is fetched afresh after each wait, since the
// battle may have closed in between.
engine::Task<> UiTutorial::FocusCameraSoon(Point cell) {
    // A step is often chosen while the view makes a fighter current and the camera turns to the fighter: the step's
    // focus comes once the camera has arrived, since a focus on what is in view already leaves the camera going.
    const auto camera = [this]() -> CameraControl* {
        auto* view =
            dynamic_cast<TutorialTacticalViewInstance*>(coreService_.TacticalGameService.TacticalViewInstance.Get());
        return view ? view->cameraController.Get() : nullptr;
    };
    co_await engine::NextFrame();
    const double until = engine::Time::Now() + CameraArrivalSeconds;
    co_await engine::WaitUntil([&] {
        const CameraControl* rig = camera();
        return !rig || engine::Time::Now() >= until || (rig->HolderPosition() - rig->desired()).Length() < 0.05f;
    });
    auto* view =
        dynamic_cast<TutorialTacticalViewInstance*>(coreService_.TacticalGameService.TacticalViewInstance.Get());
    CameraControl* rig = view ? view->cameraController.Get() : nullptr;
    if (rig) rig->Focus(std::vector<Point>{cell});
}

// While dialogIsActive_ is set, ShowAction holds back and leaves the overlay as it is. The
// callback checks the lifetime token first because the popup may outlast this object, and its
// members must not be touched then.
void UiTutorial::ShowDialogue(std::string dialogueId, bool isAfter) {
    dialogIsActive_ = true;
    engine::Lifetime alive = GetLifetime();
    uiService_.UiHelper<UiPopUpHelper>().ShowCharacterDialogueTutorial(dialogueId, [this, alive, isAfter](bool) {
        if (!alive.IsAlive()) return;
        dialogIsActive_ = false;
        (isAfter ? currentBattleStep_.DialogAfter : currentBattleStep_.DialogBefore).clear();
        ShowAction();
    });
}

// The id is taken by value because ChooseBattleStep replaces currentBattleStep_ while this task is
// still waiting.
engine::Task<> UiTutorial::ShowAfterMessage(std::string message) {
    co_await engine::WaitSeconds(0.001f);
    co_await WaitForTheBattleToRest();
    ShowDialogue(std::move(message), true);
}

// Being at rest takes a battle that accepts input, a queue with nothing waiting or in progress,
// and more than one frame since the last command. A command run in frame 100 rules out frames 100
// and 101, whatever the queue says, because its events may not be there yet; the queue is first
// consulted in frame 102. A missing view or queue counts as quiet.
bool UiTutorial::IsBattleAtRest() const {
    const auto* battle = BattleState();
    if (!battle || !battle->IsInteractable.Value() || engine::Time::Frame() <= commandFrame_ + 1) return false;
    const auto* view = coreService_.TacticalGameService.TacticalViewInstance.Get();
    const auto* queue = view ? view->EventsQueue() : nullptr;
    return !queue || (queue->events.empty() && queue->ActionsInProcess().empty());
}

engine::Task<> UiTutorial::WaitForTheBattleToRest() const {
    co_await engine::WaitUntil([this] { return IsBattleAtRest(); });
}

// ShowAction starts over after the wait, so if the step has changed meanwhile, the new one is
// shown.
engine::Task<> UiTutorial::ShowActionOnceAtRest() {
    co_await WaitForTheBattleToRest();
    ShowAction();
}

void UiTutorial::OnUpgradePlaycardCommandEvent(const CommandExecutedEvent& commandExecutedEvent) {
    if (currentStep_)
        currentStep_->CheckEndRestriction({.Type = UiTutorialEvent::Kind::Command, .Command = &commandExecutedEvent});
    HideOverlay();
    // The tutorial is over: from now on nothing reacts to the screens.
    auto subscriptions = std::move(subscribers_);
    // The list is moved out and emptied before the handlers are disposed of, so an event that
    // arrives during the loop already finds OnEvent switched off. This method itself runs inside
    // one of those handlers.
    subscribers_.clear();
    for (auto& subscription : subscriptions) subscription.Dispose();
    finalDialogue_ = DownloadBundlesAsync();
    finalDialogue_.Forget();
}

// Only a build in a web browser loads the rest of its bundles after the tutorial, and this build runs in none: what is
// left is the last word of the tutorial, once the level-up of the fighter has been shown.
engine::Task<> UiTutorial::DownloadBundlesAsync() {
    static_assert(!Platform::IsWebGLBrowser);
    // The level-up screen may need a few frames to become current. Without this pause the wait
    // below could pass at once, and the dialogue would come before that screen.
    co_await engine::WaitFrames(5);
    co_await engine::WaitUntil([this] { return !Machine().IsCurrentState<UiPlaycardLevelUpState>(); });
    uiService_.UiHelper<UiPopUpHelper>().ShowCharacterDialogue("TutorialFinal");
}

}  // namespace scorvex
