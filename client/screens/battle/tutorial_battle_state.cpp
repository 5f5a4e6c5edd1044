/*
 * Leads into a tutorial battle and out of it again with two states. The first needs a campaign
 * mission in its parameters before it is entered; it waits a frame, adds a tactical game instance
 * for the mission's map to the strategy instance's node and starts it. The battle's initialization
 * event, not the start itself, then moves the client to the battle's loading state. The second
 * state waits a frame and goes on to the main loading state.
 */
#include "client/screens/battle/tutorial_battle_state.h"

#include "base/failures.h"
#include "client/core/core_service.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/core/session/tutorial_tactical_game_instance.h"
#include "client/core/ui_layer.h"
#include "client/core/ui_service.h"
#include "client/net/bus/message_broker.h"
#include "client/net/logging/game_log.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/battle/battle_loading_states.h"
#include "client/screens/battle/battle_prepare_screen_canvas.h"
#include "client/screens/battle/main_loading_state.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/loading/loading_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "engine/tasks/waits.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/campaign.h"
#include "shared/server_api/battle_room_messages.h"

namespace scorvex {

UiTutorialBattleState::UiTutorialBattleState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiBattlePrepareScreenCanvas, UiLoadingCanvas>(),
              Classes<UiBattleLoadingState>()) {
    Provide(StateParameters().CampaignMission);
}

const CampaignMission* UiTutorialBattleState::CampaignMission() const {
    return StateParameters().CampaignMission.Value();
}

void UiTutorialBattleState::SetCampaignMission(const scorvex::CampaignMission* campaignMission) {
    StateParameters().CampaignMission.Set(campaignMission);
}

void UiTutorialBattleState::Initialize() {
    UiState::Initialize();
    MessageBroker::Tactical.Receive<api::BattleInitializationEvent>().Subscribe(
        *this, [this](const api::BattleInitializationEvent& event) {
            // The subscription is made in Initialize, not on entry, so the event can arrive while
            // another state is current; such an event is dropped here.
            if (!IsCurrentState()) return;
            // The handler only borrows the event, so a shared copy goes into the parameters, and
            // it is set before the move so that the next state finds it there.
            StateParameters().BattleInitializationEvent.Set(std::make_shared<api::BattleInitializationEvent>(event));
            DriveTo<UiBattleLoadingState>();
        });
}

void UiTutorialBattleState::OnEnter() {
    UiState::OnEnter();
    // Once the client has the tutorial, only the tutorial plays its battles.
    if (UiService().UiTutorial && !UiService().Layer.IsTutorial()) {
        throw InvalidOperationException("Can't move to UiTutorialBattleState if UiTutorial.IsTutorial is false");
    }
    UiService().Layer.HideTutorialOverlay();
    // Forget lets OnEnter return without waiting for the battle to start.
    StartTutorialBattle().Forget();
}

engine::Task<> UiTutorialBattleState::StartTutorialBattle() {
    // Gives OnEnter a frame to finish before the battle is set up.
    co_await engine::WaitFrames(1);
    const auto* mission = CampaignMission();
    if (!mission) throw InvalidOperationException("UiTutorialBattleState has no campaign mission.");
    const auto& strategyHandle = CoreService().ConnectionService.StrategyGameInstance;
    if (!strategyHandle) throw ArgumentNullException("strategyGameInstance");
    auto& strategy = *strategyHandle;
    auto& instance = strategy.GetNode().AddComponent<TutorialTacticalGameInstance>();
    instance.Localization = GameData().LocalizationStrings();
    const auto& mapId = mission->Map->Id;
    if (Log().IsDebugEnabled()) Log().Debug("Tutorial battle on map " + mapId);
    // This is the id of the map, not of the campaign mission, so the mission must have a map.
    instance.MissionId = mapId;
    // Comes last, because the instance gets its texts and map id only after it is added to the
    // node.
    instance.StartFakeMission(strategy);
}

UiTutorialBattleCompleteState::UiTutorialBattleCompleteState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiTopPanelCanvas>(), Classes<UiMainLoadingState>()) {}

void UiTutorialBattleCompleteState::OnEnter() {
    UiState::OnEnter();
    // Stricter than the check of the first state: here a tutorial must be running in every case.
    if (!UiService().Layer.IsTutorial()) {
        throw InvalidOperationException("Can't use UiTutorialBattleCompleteState if UiTutorial is false");
    }
    MoveToCity().Forget();
}

engine::Task<> UiTutorialBattleCompleteState::MoveToCity() {
    // Puts the move to the next state after OnEnter has returned.
    co_await engine::WaitFrames(1);
    MoveToUiMainLoadingState();
}

void UiTutorialBattleCompleteState::MoveToUiMainLoadingState() { DriveTo<UiMainLoadingState>(); }

void RegisterTutorialBattleStates(UiStateTable& states) {
    states.Add<UiTutorialBattleState>();
    states.Add<UiTutorialBattleCompleteState>();
}

}  // namespace scorvex
