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
namespace {

using ActionType = UiBattleStateModel::ActionType;
using PlaycardSelection = UiBattleStateModel::PlaycardSelection;

/// An offline tutorial battle waits a while after its screen opens before an opponent that moves first plays.
engine::Task<> StartTutorialTurns(engine::Handle<TutorialTacticalGameInstance> tutorial) {
    co_await engine::WaitSeconds(5);
    if (tutorial) tutorial->OnStartGame();
}

template <class T>
ReactiveProperty<T>* Find(const UiBattleStateModel::PropertyMap<T>& map, std::int32_t index) {
    const auto found = map.find(index);
    return found == map.end() ? nullptr : found->second.get();
}

/// Sets the entry, notifying even when the value is the same, or makes it with the value.
template <class T>
void PutForced(UiBattleStateModel::PropertyMap<T>& map, std::int32_t index, T value) {
    if (auto* entry = Find(map, index)) return entry->SetForced(std::move(value));
    map[index] = std::make_shared<ReactiveProperty<T>>(std::move(value));
}

/// Sets the entry, notifying when it changes, or makes it with the value.
template <class T>
void Put(UiBattleStateModel::PropertyMap<T>& map, std::int32_t index, T value) {
    if (auto* entry = Find(map, index)) return entry->Set(std::move(value));
    map[index] = std::make_shared<ReactiveProperty<T>>(std::move(value));
}

bool IsBasicAttack(const Ability& ability) {
    return ability.TemplateId == "RangedAttack" || ability.TemplateId == "MeleeAttack";
}

/// The card's own active ability, the ability of its utility item and its basic attack.
struct CardAbilities {
    Shared<Ability> attack;
    Shared<Ability> active;
    Shared<Ability> utility;
};

CardAbilities AbilitiesOf(const BattleEntity& card, const GameData& data) {
    CardAbilities found;
    const auto abilities = card.Abilities();
    if (!abilities) return found;
    for (const auto& ability : *abilities) {
        if (!ability) continue;
        const auto providerType = ability->ProvidedBy ? ability->ProvidedBy->Type : IdentityType::None;
        if (!found.active && providerType == IdentityType::Playcard) {
            const auto* abilityTemplate = data.FindAbilityTemplate(ability->TemplateId);
            if (abilityTemplate && !abilityTemplate->IsPassive()) found.active = ability;
        }
        if (!found.utility && providerType == IdentityType::UtilityItem) found.utility = ability;
        if (!found.attack && IsBasicAttack(*ability)) found.attack = ability;
    }
    return found;
}

/// The status effects that block actions, as bits.
constexpr auto Stunned = static_cast<std::uint32_t>(EffectStatus::Stunned);
constexpr auto Rooted = static_cast<std::uint32_t>(EffectStatus::Rooted);
constexpr auto Disarmed = static_cast<std::uint32_t>(EffectStatus::Disarmed);
constexpr auto Broken = static_cast<std::uint32_t>(EffectStatus::Broken);
constexpr auto Silenced = static_cast<std::uint32_t>(EffectStatus::Silenced);

bool HasStatus(const UiBattleStateModel::StatusList& list, std::uint32_t bits) {
    return std::ranges::any_of(
        list, [bits](EffectStatus status) { return (static_cast<std::uint32_t>(status) & bits) != 0; });
}

std::int32_t IndexOf(PlaycardSelection selection) { return static_cast<std::int32_t>(selection); }
PlaycardSelection SelectionOf(std::int32_t index) { return static_cast<PlaycardSelection>(index); }

}  // namespace

UiBattleState::UiBattleState(UiStateMachine& machine)
    : UiState(machine,
              Classes<UiBackgroundCanvas, UiBattleStrategyCanvas, UiBattlePlaycardInfoCanvas,
                      UiBattleAdditionalInfoCanvas, UiTopPanelCanvas>(),
              Classes<UiComicsState, UiBattleLostState, UiBattleRewardState, UiTutorialBattleCompleteState>()) {
    FreeActionPointCount.SetSilently(4);
    CurrentUiTeamId.SetSilently(TeamId::Neutral);
}

UiBattleState::~UiBattleState() = default;

// Reads

TacticalGameService& UiBattleState::Tactical() const { return CoreService().TacticalGameService; }

scorvex::GameWorld* UiBattleState::BattleWorld() const { return Tactical().GameWorld.get(); }

const GameData& UiBattleState::Data() const { return CoreService().GameData(); }

BattleSceneController* UiBattleState::View() const {
    return dynamic_cast<BattleSceneController*>(Tactical().TacticalViewInstance.Get());
}

UiBattleStrategyCanvas* UiBattleState::Hud() const {
    // The state is current from the moment the move to it is accepted, a few frames before its canvases exist.
    return IsCanvasesLoaded() ? &Canvas<UiBattleStrategyCanvas>() : nullptr;
}

bool UiBattleState::IsConnected() const { return CoreService().ConnectionService.IsConnected(); }

BattleEntityRef UiBattleState::FindPlaycard(std::int32_t id) const {
    scorvex::GameWorld* world = BattleWorld();
    return world ? world->Tactical().Playcards.Find(id) : BattleEntityRef();
}

std::optional<std::int32_t> UiBattleState::MyIndexOf(std::int32_t id) const {
    const auto found = myPlaycardIndexById_.find(id);
    return found == myPlaycardIndexById_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::int32_t> UiBattleState::OpponentIndexOf(std::int32_t id) const {
    const auto found = opponentBattlePlacardCardsById_.find(id);
    return found == opponentBattlePlacardCardsById_.end() ? std::nullopt : std::optional(found->second);
}

const Ability* UiBattleState::AbilityAt(const std::map<std::int32_t, Shared<Ability>>& abilities,
                                        std::int32_t index) const {
    const auto found = abilities.find(index);
    return found == abilities.end() ? nullptr : found->second.get();
}

const AbilityTemplate* UiBattleState::TemplateOf(const Ability* ability) const {
    return ability ? Data().FindAbilityTemplate(ability->TemplateId) : nullptr;
}

bool UiBattleState::IsSelfTargeted(const Ability* ability) const {
    const auto* abilityTemplate = TemplateOf(ability);
    return abilityTemplate &&
           (abilityTemplate->Type == AbilityType::Self || abilityTemplate->Type == AbilityType::None);
}

std::int32_t UiBattleState::TurnSeconds() const {
    return static_cast<std::int32_t>(Data().BattleSettings().TurnTime.TotalSeconds());
}

// Entering and leaving

void UiBattleState::Initialize() {
    const auto when = [this](auto handler) {
        return [this, handler](const auto& event) {
            if (IsCurrentState()) (this->*handler)(event);
        };
    };
    MessageBroker::Strategy.Receive<CampaignMissionCanceledEvent>().Subscribe(*this, [this](const auto&) {
        if (IsCurrentState()) OnMissionCanceled();
    });
    MessageBroker::Strategy.Receive<BattleCompletedEvent>().Subscribe(*this, when(&UiBattleState::OnBattleCompleted));
    MessageBroker::Tactical.Receive<api::BattleHeartbeatEvent>().Subscribe(*this, when(&UiBattleState::OnHeartbeat));
    MessageBroker::Tactical.Receive<TacticalGameWorldStateEvent>().Subscribe(*this, [this](const auto&) {
        if (IsCurrentState()) SetValuesFromData(false);
    });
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
        if (current && current->model()) {
            if (const auto index = MyIndexOf(current->model()->Id)) MyPlaycardSelection.SetForced(SelectionOf(*index));
        }
        SelectFirstAvailableActionForSelectedPlaycard();
    } else {
        TryToChangeActionType(ActionType::Spectator);
    }

    MessageBroker::Ui.Publish(UiGameActionRegisteredEvent{});
    if (auto* tutorial = dynamic_cast<TutorialTacticalGameInstance*>(Tactical().ServiceProvider())) {
        StartTutorialTurns(tutorial).Forget();
    }
    if (auto* tutorialView = dynamic_cast<TutorialTacticalViewInstance*>(View())) tutorialView->Screen = this;
}

void UiBattleState::Subscribe() {
    auto& parameters = StateParameters();
    // Each mirror compares before it acts: the values of the last battle replay here before the maps are rebuilt,
    // and the checks of a change of action type refuse them.
    DisposeOnExit += parameters.BattleSelectedActionType.Subscribe([this](BattleActionType value) {
        const auto type = static_cast<ActionType>(value);
        if (type != CurrentActionType.Value()) TryToChangeActionType(type);
    });
    DisposeOnExit += CurrentActionType.Subscribe([this](ActionType type) {
        auto& parameters = StateParameters();
        parameters.BattleSelectedActionType.Set(static_cast<BattleActionType>(type));
        parameters.BattleSelectedAbility.Set(std::string(EnumName(static_cast<BattleActionType>(type))));
    });
    DisposeOnExit += parameters.BattlePlaycardSelection.Subscribe([this](std::int32_t value) {
        if (value != SelectedIndex()) ChangePlaycardSelection(SelectionOf(value), true);
    });
    DisposeOnExit += MyPlaycardSelection.Subscribe(
        [this](PlaycardSelection selection) { StateParameters().BattlePlaycardSelection.Set(IndexOf(selection)); });

    WireHud(Canvas<UiBattleStrategyCanvas>());

    if (updateTimer_) updateTimer_->Stop();
    updateTimer_ = CheatLoop();
    UpdateEndTurnTimer(TurnSeconds(), true);
}

void UiBattleState::WireHud(UiBattleStrategyCanvas& hud) {
    const auto change = [this](ActionType type) { return [this, type] { TryToChangeActionType(type); }; };
    DisposeOnExit += hud.attackButtonReactiveCommand.Subscribe(change(ActionType::Attack));
    DisposeOnExit += hud.moveButtonReactiveCommand.Subscribe(change(ActionType::Move));
    DisposeOnExit += hud.abilityButtonReactiveCommand.Subscribe(change(ActionType::Ability));
    DisposeOnExit += hud.utilityButtonReactiveCommand.Subscribe(change(ActionType::Utility));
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
    DisposeOnExit += hud.opponentPlaycardPressedReactiveCommand.Subscribe([this](std::int32_t index) {
        if (!IsKillCheatEnabled()) return;
        if (const auto found = opponentBattleEntityByIndex_.find(index); found != opponentBattleEntityByIndex_.end()) {
            if (found->second) KillCheatCmd(*found->second);
        }
    });
}

void UiBattleState::ShowPlaycardInfo(std::int32_t index, bool isMine) {
    const auto& cards = isMine ? myBattleEntityByIndex_ : opponentBattleEntityByIndex_;
    const auto found = cards.find(index);
    if (found == cards.end() || !found->second) return;
    auto& canvas = Canvas<UiBattlePlaycardInfoCanvas>();
    canvas.SetData(*found->second);
    canvas.Show();
}

void UiBattleState::OnExit() {
    if (timer_) timer_->Stop();
    if (updateTimer_) updateTimer_->Stop();
    // Whatever waits for the end of this mission ends with the visit: the next visit is another battle.
    if (endMission_) endMission_->Stop();
    if (finishing_) finishing_->Stop();
    timer_.reset();
    updateTimer_.reset();
    endMission_.reset();
    finishing_.reset();
    Reset();
    if (auto* tutorialView = dynamic_cast<TutorialTacticalViewInstance*>(View())) tutorialView->Screen = nullptr;
    Tactical().TacticalViewInstance = {};
}

void UiBattleState::OnExitForCanvases() {
    if (!IsCanvasesLoaded()) return;
    Canvas<UiBattleAdditionalInfoCanvas>().ExitFromState(*this);
    Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

void UiBattleState::Reset() {
    battleCompletedEvent_ = nullptr;
    battleCompleteEventIsCome_ = false;
    isMissionFinished_ = false;
}

void UiBattleState::UpdateEndTurnTimer(std::int32_t currentTurnTime, bool itsRealTime) {
    Log().DebugFormat("UpdateEndTurnTimer {0} {1}", currentTurnTime, itsRealTime);
    if (auto* hud = Hud()) {
        hud->UpdateEndTurnTimer(currentTurnTime, itsRealTime);
        hud->UpdateTimer();
    }
}

// Leaving

void UiBattleState::MoveToUiBattleLostState() { DriveTo<UiBattleLostState>(); }

void UiBattleState::MoveToUiBattleRewardState(Shared<BattleCompletedEvent> completedEvent) {
    StateParameters().BattleCompletedEvent.Set(std::move(completedEvent));
    DriveTo<UiBattleRewardState>();
}

void UiBattleState::MoveToComicsState(std::string comicsName) {
    StateParameters().ComicsName.Set(std::move(comicsName));
    DriveTo<UiComicsState>();
}

void UiBattleState::ShowDialogue(std::string_view dialogueId, std::function<void()> onClosed) {
    UiHelper<UiPopUpHelper>().ShowCharacterDialogueTutorial(dialogueId, [onClosed = std::move(onClosed)](bool) {
        if (onClosed) onClosed();
    });
}

void UiBattleState::HideInterface() {
    if (!IsCanvasesLoaded()) return;
    UiState* rewards = StateMachine().FindState(NameOfClass<UiBattleRewardState>());
    const UiStateMoveTransition transition{.UiStateToMove = rewards ? rewards : this, .UiStateFromMove = this};
    Canvas<UiBattleStrategyCanvas>().RunTransition(transition, CanvasTransitionType::Hide, {}).Forget();
    Canvas<UiBattleAdditionalInfoCanvas>().RunTransition(transition, CanvasTransitionType::Hide, {}).Forget();
}

// The debug kill mode

engine::Task<> UiBattleState::CheatLoop() {
    for (;;) {
        co_await engine::NextFrame();
        UpdateForCheat();
    }
}

void UiBattleState::UpdateForCheat() {
    if (!Platform::IsEditor && !BuildParameters::IsTestBuild) return;
    const auto& input = engine::Input::Current();
    if (input.WasPressed(engine::Key::LeftAlt)) {
        killCheatEnabled_ = true;
    } else if (input.WasReleased(engine::Key::LeftAlt)) {
        killCheatEnabled_ = false;
    }
    if (!input.WasReleased(engine::Key::F2)) return;
    Tactical().SetGameActionRule(std::nullopt);
    scorvex::GameWorld* world = BattleWorld();
    if (!world) return;
    std::vector<BattleEntityRef> opponents;
    for (const auto& card : world->Tactical().Playcards.List()) {
        if (card.IsAlive() && card.Side() != Tactical().PlayerTeam) opponents.push_back(FindPlaycard(card.Id()));
    }
    for (const auto& card : opponents) {
        if (card) KillCheatCmd(*card);
    }
}

bool UiBattleState::IsKillCheatEnabled() const {
    return killCheatEnabled_ || CheatsHelper::Current().KillOnClickModeActivated;
}

void UiBattleState::KillCheatCmd(const BattleEntity& card) {
    KillCommand command;
    command.StuffOrPlaycardId = card.Id();
    auto& service = Tactical();
    if (service.Check(command)) {
        service.TryExecute(std::move(command));
        return;
    }
    const auto failed = command.GetCondition().Check(service);
    Log().Warn(failed.empty() ? std::string("KillCommand") : std::string(failed.front().CheckMethod));
}

// The choice of action

bool UiBattleState::CanChangeActionType(ActionType type) const {
    const std::int32_t index = SelectedIndex();
    const auto* statuses = Find(MyPlaycardEffectsStatus, index);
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
            return coolDown && coolDown->Value() <= 0 && !stunned && !disarmed && !broken && !used.AttackUsed;
        }
        case ActionType::Ability: {
            const auto* coolDown = Find(MyPlaycardAbilityCoolDown, index);
            const Ability* active = AbilityAt(activeAbilitiesBySquadIndex_, index);
            if (!active || !coolDown || coolDown->Value() >= 1 || stunned || used.AbilityUsed) return false;
            const auto* abilityTemplate = TemplateOf(active);
            const AbilityTemplate* base = abilityTemplate ? abilityTemplate->BaseAbility.Get() : nullptr;
            const bool isAttack = base && (base->Id == "RangedAttack" || base->Id == "MeleeAttack");
            return !(disarmed && isAttack);
        }
        case ActionType::Utility: {
            const auto* charges = Find(MyPlaycardUtilityCharges, index);
            return charges && charges->Value() > 0 && !stunned && !silenced && !used.UtilityUsed;
        }
        case ActionType::NothingSelected:
        case ActionType::Spectator: return true;
    }
    return true;
}

bool UiBattleState::TryToChangeActionType(ActionType type) {
    if (!CanChangeActionType(type)) return false;
    CancelWaitingForConfirmation();
    auto* view = View();
    if (view) view->SetMovementState(type == ActionType::Move);
    const std::int32_t index = SelectedIndex();
    indexOfPlaycardSelectedForAbilityAndWaitining_ = -1;
    CurrentActionType.SetForced(type);
    if (auto* hud = Hud(); hud && IsMineTurnNow.Value()) hud->ResetTargetMode();
    if (!IsMineTurnNow.Value()) return true;
    if (static_cast<std::int32_t>(type) > static_cast<std::int32_t>(ActionType::Utility)) {
        throw ArgumentOutOfRangeException("actionTypeToSet");
    }

    switch (type) {
        case ActionType::Attack: {
            const auto* playcardTemplate = GetSelectedMyPlaycardTemplate();
            const bool ranged = playcardTemplate && playcardTemplate->WeaponSpecialization != WeaponType::Melee &&
                                playcardTemplate->WeaponSpecialization != WeaponType::None;
            if (view) view->SetCurrentAbility(ranged ? "RangedAttack" : "MeleeAttack");
            UpdateCurrentSelectedAbility(nullptr);
            UpdateCurrentSelectedUtility(nullptr);
            break;
        }
        case ActionType::Ability: {
            const auto found = activeAbilitiesBySquadIndex_.find(index);
            if (found == activeAbilitiesBySquadIndex_.end() || !found->second) break;
            if (view) view->SetCurrentAbility(found->second->TemplateId);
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
    if (!IsConnected() || !IsMineTurnNow.Value() || IsWaitingForConfirm.Value() || MyPlaycardActions.empty()) return;
    for (const ActionType type : {ActionType::Move, ActionType::Attack, ActionType::Ability, ActionType::Utility}) {
        if (CanSelectActionTypeFromGameDataSettings(type) && TryToChangeActionType(type)) return;
    }
    if (FreeActionPointCount.Value() < 1) {
        TryEndTurn();
    } else {
        TryToChangeActionType(ActionType::NothingSelected);
    }
}

bool UiBattleState::CanSelectActionTypeFromGameDataSettings(ActionType type) const {
    const auto allowed = static_cast<std::uint32_t>(Data().UiBattleSettings().AutoSelectAvailableAction);
    const auto bits = static_cast<std::uint32_t>(ActionTypeConverter(type));
    return (allowed & bits) == bits;
}

scorvex::ActionType UiBattleState::ActionTypeConverter(ActionType type) {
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

// Cards

void UiBattleState::ChangePlaycardSelection(PlaycardSelection index, bool isMine) {
    if (!IsConnected() || !isMine) return;
    if (MyPlaycardSelection.Value() == index || !IsMineTurnNow.Value()) return;
    CancelWaitingForConfirmation();
    for (const auto& [id, cardIndex] : myPlaycardIndexById_) {
        if (cardIndex != IndexOf(index)) continue;
        if (auto* view = View()) view->NextCard(id);
        return;
    }
}

void UiBattleState::PlaycardSelectionChanged(PlaycardSelection index, bool isMine) {
    const std::int32_t i = IndexOf(index);
    if (isMine) {
        if (!IsMineTurnNow.Value()) return;
        MyPlaycardSelection.SetForced(index);
        std::int32_t id = -1;
        for (const auto& [cardId, cardIndex] : myPlaycardIndexById_) {
            if (cardIndex == i) {
                id = cardId;
                break;
            }
        }
        const BattleEntityRef card = FindPlaycard(id);
        StateParameters().BattleCurrentPlaycard.Set(card);
        UpdateMyAbilitiesParameters(index);
        CurrentSelectedBattleEntity.Set(card);
        SelectFirstAvailableActionForSelectedPlaycard();
        return;
    }
    std::int32_t id = -1;
    for (const auto& [cardId, cardIndex] : opponentBattlePlacardCardsById_) {
        if (cardIndex == i) {
            id = cardId;
            break;
        }
    }
    StateParameters().BattleCurrentPlaycard.Set(FindPlaycard(id));
    OpponentPlaycardSelection.SetForced(index);
    TryToChangeActionType(ActionType::Spectator);
}

void UiBattleState::ChangeOpponentSelection(PlaycardSelection index) { OpponentPlaycardSelection.SetForced(index); }

const PlaycardTemplate* UiBattleState::GetSelectedMyPlaycardTemplate() const {
    const auto found = myBattleEntityByIndex_.find(SelectedIndex());
    if (found == myBattleEntityByIndex_.end() || !found->second) return nullptr;
    return Data().FindPlaycardTemplate(found->second->TemplateId());
}

// Confirmation, the end of the turn and surrender

void UiBattleState::UpdateCurrentSelectedAbility(Shared<Ability> ability) {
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
    selectedTarget_ = target;
    StateParameters().BattleTargetSelected.Set(std::move(target));
}

void UiBattleState::CancelWaitingForConfirmation() {
    SetCurrentTarget(nullptr);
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
        if (view) view->OnConfirmed(true);
        return;
    }
    if (!view) return;
    const auto* abilityTemplate = TemplateOf(taken.get());
    if (!abilityTemplate || abilityTemplate->Type != AbilityType::Self) {
        view->OnConfirmed(true);
    } else {
        view->UseAbility(taken->TemplateId);
    }
}

bool UiBattleState::TryEndTurn() {
    Log().Debug("TryEndTurn");
    if (!IsMineTurnNow.Value() || CurrentActionType.Value() == ActionType::Spectator) return false;
    if (auto* view = View()) view->EndTurn(0);
    return true;
}

void UiBattleState::Surrender() {
    Log().Debug("Surrender executed");
    if (auto* view = View()) view->Surrender();
}

// The events

void UiBattleState::OnMissionCanceled() { MoveToUiBattleLostState(); }

void UiBattleState::OnCommandExecuted(const CommandExecutedEvent& event) {
    if (event.Command && dynamic_cast<const EndTurnCommand*>(event.Command.get())) {
        TryToChangeActionType(ActionType::Spectator);
    }
}

void UiBattleState::OnBattleCompleted(const BattleCompletedEvent& event) {
    battleCompletedEvent_ = std::make_shared<BattleCompletedEvent>(event);
    if (battleCompleteEventIsCome_) CompleteMission(battleCompletedEvent_);
    TryToChangeActionType(ActionType::Spectator);
}

void UiBattleState::OnUiBattleComplete() {
    battleCompleteEventIsCome_ = true;
    if (battleCompletedEvent_) {
        CompleteMission(battleCompletedEvent_);
    } else if (!endMission_ || endMission_->IsDone()) {
        endMission_ = EndMissionAnyway();
    }
    TryToChangeActionType(ActionType::Spectator);
}

void UiBattleState::CompleteMission(const Shared<BattleCompletedEvent>& completedEvent) {
    if (!completedEvent) throw ArgumentNullException("completedEvent");
    if (isMissionFinished_) return;
    battleCompleteEventIsCome_ = false;
    isMissionFinished_ = true;
    const bool longWait =
        (completedEvent->IsVictory() && completedEvent->VictoryType == MissionVictoryType::Surrender) ||
        completedEvent->VictoryType == MissionVictoryType::TechnicalVictory;
    finishing_ = WaitToEndMission(longWait ? 5.0f : 1.5f);
}

engine::Task<> UiBattleState::WaitToEndMission(float timeOut) {
    co_await engine::WaitSeconds(timeOut);
    MoveToUiBattleRewardState(battleCompletedEvent_);
}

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
    if (!world || OrEmpty(event.WorldRevision) != world->Revision()) return;
    const auto* view = View();
    const bool mine = view && view->CurrentTeamID == Tactical().PlayerTeam;
    const TimeSpan left = mine ? event.TimeTillEndOfTurn : event.TimeTillForcedEndOfTurn;
    UpdateEndTurnTimer(static_cast<std::int32_t>(left.TotalSeconds()), true);
    if (mine && std::exchange(isTurnLengthAwaited_, false)) AnnounceAShortTurn(left);
}

/// The server cuts the turns of a player who seems to be away, and its first heartbeat of a turn gives the whole of it:
/// a turn that starts no longer than the cut one is cut, and the player is told why the clock is so short.
void UiBattleState::AnnounceAShortTurn(TimeSpan turn) {
    const auto& settings = Data().BattleSettings();
    const TimeSpan cut = settings.DisconnectedTurnTime;
    if (cut <= TimeSpan::Zero || cut >= settings.TurnTime || turn > cut) return;
    Canvas<UiBattleAdditionalInfoCanvas>().AnnounceAShortTurn(static_cast<std::int32_t>(cut.TotalSeconds()));
}

void UiBattleState::OnEndTurn(const UiBattleEndTurnEvent& event) {
    CurrentUiTeamId.Set(event.nextTeam);
    const bool mine = event.nextTeam == Tactical().PlayerTeam;
    IsMineTurnNow.Set(mine);
    isTurnLengthAwaited_ = mine;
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
        Put(MyPlaycardEffectsStatus, *mine, UiEffectsHelper::GetStatusEffects(*card, Data()));
        UpdateMyPlaycardAction(card.get());
    } else if (const auto theirs = OpponentIndexOf(id)) {
        Put(OpponentEffectsStatus, *theirs, UiEffectsHelper::GetStatusEffects(*card, Data()));
    }
}

void UiBattleState::OnShootMarks(const UiBattleUpdateShootMarksEvent& event) {
    const IDynamicObject* object = event.dynamicObject.Get();
    if (!object || !object->model()) return;
    const std::int32_t id = object->model()->Id;
    bool isMine = false;
    std::int32_t index = 0;
    if (const auto mine = MyIndexOf(id)) {
        const std::int32_t selected = SelectedIndex();
        if (CurrentActionType.Value() == ActionType::Ability &&
            IsSelfTargeted(AbilityAt(activeAbilitiesBySquadIndex_, selected))) {
            return;
        }
        if (CurrentActionType.Value() == ActionType::Utility &&
            IsSelfTargeted(AbilityAt(utilityAbilitiesBySquadIndex_, selected))) {
            return;
        }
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
    if (event.isInteractable && IsMineTurnNow.Value()) {
        Log().DebugFormat("UiSetTemporaryInteractableEvent {0} {1}", event.isInteractable, event.timeInSeconds);
        UpdateMyPlaycardsForUi();
        SelectFirstAvailableActionForSelectedPlaycard();
    }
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
        SetCurrentTarget(target ? target : BattleEntityRef(event.BattleEntity));
        const std::int32_t id = event.BattleEntity->Id();
        if (const auto theirs = OpponentIndexOf(id)) {
            indexOfPlaycardSelectedForAbilityAndWaitining_ = -1;
            OpponentPlaycardSelection.SetForced(SelectionOf(*theirs));
        } else if (const auto mine = MyIndexOf(id)) {
            indexOfPlaycardSelectedForAbilityAndWaitining_ = *mine;
            if (auto* hud = Hud()) hud->UpdatePlaycardTargetMode(true, true, *mine);
        }
    }
    ChangeWaitingForConfirm(true);
}

void UiBattleState::OnActionPoints(const ActionPointsChangedEvent& event) {
    if (IsMineTurnNow.Value()) FreeActionPointCount.Set(event.ActionPoints);
}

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
    UpdateMyPlaycardAction(CurrentSelectedBattleEntity.Value().get());
    for (const Identity* link = event.Target.get(); link; link = link->Parent.get()) {
        if (link->Type != IdentityType::Playcard) continue;
        std::int32_t id = 0;
        const auto [end, failure] = std::from_chars(link->Id.data(), link->Id.data() + link->Id.size(), id);
        if (failure == std::errc() && end == link->Id.data() + link->Id.size()) {
            UpdateMyPlaycardAction(FindPlaycard(id).get());
        }
        break;
    }
}

// The values of the cards

void UiBattleState::SetValuesFromData(bool forceUpdate) {
    CancelWaitingForConfirmation();
    const auto* view = View();
    const TeamId current = view ? view->CurrentTeamID : TeamId::Neutral;
    IsMineTurnNow.Set(view && current == Tactical().PlayerTeam);
    ChangeWaitingForConfirm(false);
    CurrentUiTeamId.Set(current);
    SetMyPlaycards(forceUpdate);
    SetOpponentsPlaycards(forceUpdate);
    CalculateHpValuesForCards(forceUpdate);
    UpdateMyPlaycardsForUi();
    if (IsMineTurnNow.Value()) {
        const ICharacter* card = view ? view->CurrentPlaycard() : nullptr;
        if (card && card->model()) {
            if (const auto index = MyIndexOf(card->model()->Id)) {
                MyPlaycardSelection.SetForced(SelectionOf(*index));
                SelectFirstAvailableActionForSelectedPlaycard();
            }
        }
    }
    IsInteractable.Set(true);
}

Shared<PlaycardData> UiBattleState::ViewModelOf(const BattleEntity& card) const {
    const auto* playcardTemplate = Data().FindPlaycardTemplate(card.TemplateId());
    if (!playcardTemplate) return nullptr;
    auto data = std::make_shared<PlaycardData>(CoreService());
    data->SetPlaycardBattleEntity(card, *playcardTemplate);
    const auto playcard = card.Playcard();
    const std::string skinId = playcard ? OrEmpty(playcard->SkinTemplateId) : std::string();
    const PlaycardSkinTemplate* skin = skinId.empty() ? nullptr : Data().FindPlaycardSkinTemplate(skinId);
    data->PlaycardSkinTemplateExternal = skin ? skin : &UiPlaycardsHelper::GetDefaultSkin(*playcardTemplate);
    return data;
}

void UiBattleState::SetMyPlaycards(bool forceUpdate) {
    if (forceUpdate) {
        attackAbilitiesBySquadIndex_.clear();
        activeAbilitiesBySquadIndex_.clear();
        utilityAbilitiesBySquadIndex_.clear();
        MyPlaycardActions.clear();
        MyPlaycardEffectsStatus.clear();
        MyPlaycardAbilityCharges.clear();
        MyPlaycardUtilityCharges.clear();
        MyPlaycardAbilityCoolDown.clear();
        MyPlaycardUtilityCoolDown.clear();
        MyPlaycardAttackCoolDown.clear();
        myPlaycardIndexById_.clear();
        myBattleEntityByIndex_.clear();
    }
    scorvex::GameWorld* world = BattleWorld();
    if (!world) return;
    const auto& data = Data();
    std::vector<BattleEntityRef> cards;
    for (const auto& entity : world->Tactical().Playcards.List()) {
        if (entity.Side() == Tactical().PlayerTeam) cards.push_back(FindPlaycard(entity.Id()));
    }
    std::vector<Shared<PlaycardData>> viewModels(cards.size());
    MyPlaycardTemplates.resize(std::max(MyPlaycardTemplates.size(), cards.size()));
    if (forceUpdate) MyPlaycardTemplates.assign(cards.size(), std::string());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        const BattleEntity& card = *cards[i];
        const auto known = MyIndexOf(card.Id());
        const std::int32_t index = known ? *known : static_cast<std::int32_t>(i);
        const CardAbilities abilities = AbilitiesOf(card, data);
        attackAbilitiesBySquadIndex_[index] = abilities.attack;
        activeAbilitiesBySquadIndex_[index] = abilities.active;
        utilityAbilitiesBySquadIndex_[index] = abilities.utility;
        myPlaycardIndexById_[card.Id()] = index;
        myBattleEntityByIndex_[index] = cards[i];
        if (static_cast<std::size_t>(index) >= MyPlaycardTemplates.size()) {
            MyPlaycardTemplates.resize(static_cast<std::size_t>(index) + 1);
        }
        MyPlaycardTemplates[static_cast<std::size_t>(index)] = card.TemplateId();

        Put(MyPlaycardActions, index, ActionsOf(card, index));
        PutForced(MyPlaycardEffectsStatus, index, UiEffectsHelper::GetStatusEffects(card, data));
        const Ability* active = abilities.active.get();
        const Ability* utility = abilities.utility.get();
        const Ability* attack = abilities.attack.get();
        const auto limited = [](const Ability* ability) { return ability && ability->Charges.has_value(); };
        Put(MyPlaycardAbilityCharges, index, limited(active) ? *active->Charges : UnlimitedCharges);
        Put(MyPlaycardUtilityCharges, index, limited(utility) ? *utility->Charges : 0);
        Put(MyPlaycardAbilityCoolDown, index, limited(active) ? active->Cooldown : 0);
        Put(MyPlaycardUtilityCoolDown, index, limited(utility) ? utility->Cooldown : 0);
        Put(MyPlaycardAttackCoolDown, index, limited(attack) ? attack->Cooldown : 0);
        if (static_cast<std::size_t>(index) < viewModels.size())
            viewModels[static_cast<std::size_t>(index)] = ViewModelOf(card);
    }
    if (!forceUpdate) return;
    std::vector<Shared<Ability>> active;
    std::vector<Shared<Ability>> utility;
    for (const auto& [index, ability] : activeAbilitiesBySquadIndex_) active.push_back(ability);
    for (const auto& [index, ability] : utilityAbilitiesBySquadIndex_) utility.push_back(ability);
    if (auto* hud = Hud()) hud->SetPlaycards(viewModels, active, utility, true);
    PlaycardSelectionChanged(PlaycardSelection::First, true);
}

void UiBattleState::SetOpponentsPlaycards(bool forUpdate) {
    if (forUpdate) {
        OpponentEffectsStatus.clear();
        opponentBattlePlacardCardsById_.clear();
        opponentBattleEntityByIndex_.clear();
    }
    scorvex::GameWorld* world = BattleWorld();
    if (!world) return;
    std::vector<BattleEntityRef> cards;
    for (const auto& entity : world->Tactical().Playcards.List()) {
        if (entity.Side() != Tactical().PlayerTeam) cards.push_back(FindPlaycard(entity.Id()));
    }
    std::vector<Shared<PlaycardData>> viewModels(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        const BattleEntity& card = *cards[i];
        const auto known = OpponentIndexOf(card.Id());
        const std::int32_t index = known ? *known : static_cast<std::int32_t>(i);
        if (static_cast<std::size_t>(index) < viewModels.size())
            viewModels[static_cast<std::size_t>(index)] = ViewModelOf(card);
        Put(OpponentEffectsStatus, index, UiEffectsHelper::GetStatusEffects(card, Data()));
        opponentBattlePlacardCardsById_[card.Id()] = index;
        opponentBattleEntityByIndex_[index] = cards[i];
    }
    if (auto* hud = Hud(); hud && forUpdate) hud->SetPlaycards(viewModels, {}, {}, false);
}

void UiBattleState::CalculateHpValuesForCards(bool forceReset) {
    if (forceReset) {
        myPlaycardMaxHp.clear();
        opponentPlaycardMaxHp.clear();
        myHp.clear();
        opponentHp.clear();
        myArmor.clear();
        opponentArmor.clear();
    }
    scorvex::GameWorld* world = BattleWorld();
    if (!world) return;
    for (const auto& card : world->Tactical().Playcards.List()) {
        const auto mine = MyIndexOf(card.Id());
        const auto theirs = mine ? std::nullopt : OpponentIndexOf(card.Id());
        if (!mine && !theirs) continue;
        const auto health = card.Health();
        const auto armor = card.Armor();
        const std::int32_t maxHitPoints = health ? health->MaxHitPoints : 0;
        const std::int32_t hitPoints = health ? health->HitPoints : 0;
        const std::int32_t armorPoints = armor ? armor->ArmorPoints : 0;
        if (mine) {
            PutForced(myPlaycardMaxHp, *mine, maxHitPoints);
            PutForced(myHp, *mine, hitPoints);
            PutForced(myArmor, *mine, armorPoints);
        } else {
            PutForced(opponentPlaycardMaxHp, *theirs, maxHitPoints);
            PutForced(opponentHp, *theirs, hitPoints);
            PutForced(opponentArmor, *theirs, armorPoints);
        }
    }
}

void UiBattleState::UpdateMyPlaycardsForUi() {
    if (!IsConnected()) return;
    if (scorvex::GameWorld* world = BattleWorld()) {
        for (const auto& card : world->Tactical().Playcards.List()) {
            if (card.Side() != Tactical().PlayerTeam) continue;
            if (const auto index = MyIndexOf(card.Id())) {
                UpdateMyAbilitiesParameters(SelectionOf(*index));
                UpdateMyPlaycardAction(&card);
            } else {
                Log().Error("myPlaycardIndexById does not contains battleEntityPlaycard.Id with " +
                            std::to_string(card.Id()));
            }
        }
    }
    Log().DebugFormat("UpdateMyPlaycardsForUi IsMineTurnNow.Value {0}", IsMineTurnNow.Value());
    const auto* view = View();
    FreeActionPointCount.Set(IsMineTurnNow.Value() && view ? view->GetActionPoints(Tactical().PlayerTeam) : 0);
}

void UiBattleState::UpdateMyAbilitiesParameters(PlaycardSelection selection) {
    const std::int32_t index = IndexOf(selection);
    if (const Ability* active = AbilityAt(activeAbilitiesBySquadIndex_, index)) {
        const std::int32_t charges = active->Charges ? *active->Charges : UnlimitedCharges;
        PutForced(MyPlaycardAbilityCharges, index, charges);
        PutForced(MyPlaycardAbilityCoolDown, index, charges < 1 ? 0 : active->Cooldown);
    }
    if (utilityAbilitiesBySquadIndex_.contains(index)) {
        const Ability* utility = AbilityAt(utilityAbilitiesBySquadIndex_, index);
        const std::int32_t charges = utility && utility->Charges ? *utility->Charges : 0;
        PutForced(MyPlaycardUtilityCharges, index, charges);
        PutForced(MyPlaycardUtilityCoolDown, index, utility && charges > 0 ? utility->Cooldown : 0);
    }
    if (const Ability* attack = AbilityAt(attackAbilitiesBySquadIndex_, index)) {
        PutForced(MyPlaycardAttackCoolDown, index, attack->Cooldown);
    }
}

UiBattleStateModel::PlaycardActionState UiBattleState::ActionsOf(const BattleEntity& card, std::int32_t index) const {
    const bool dead = card.IsDead();
    const auto spent = [dead](const Ability* ability) {
        return dead || !ability || ability->IsOnCooldown() || !ability->HasCharges();
    };
    const Ability* attack = AbilityAt(attackAbilitiesBySquadIndex_, index);
    return {.MoveUsed = dead || card.HasMovedInThisTurn(),
            .AttackUsed = dead || !attack || attack->IsOnCooldown(),
            .AbilityUsed = spent(AbilityAt(activeAbilitiesBySquadIndex_, index)),
            .UtilityUsed = spent(AbilityAt(utilityAbilitiesBySquadIndex_, index))};
}

void UiBattleState::UpdateMyPlaycardAction(const BattleEntity* card) {
    if (!card) return;
    const auto index = MyIndexOf(card->Id());
    if (!index) return;
    Put(MyPlaycardActions, *index, ActionsOf(*card, *index));
}

}  // namespace scorvex
