/*
 * Sets up the states that show a single playcard. Each constructor lists the state's canvases, in
 * two cases also the states it can lead to, and provides the playcard data from the state's
 * parameters. On the way out each state tells one of its canvases, and the management state also
 * listens for executed commands to refresh its own.
 */
#include "client/ui/screens/playcard/playcard_states.h"

#include "client/bus/message_broker.h"
#include "client/bus/world_events.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/screens/background/background_canvas.h"
#include "client/ui/screens/hub/top_panel/top_panel_canvas.h"
#include "client/ui/screens/playcard/level_up_canvas.h"
#include "client/ui/screens/playcard/parameters_canvas.h"
#include "shared/commands/strategy/training_commands.h"

namespace scorvex {

UiPlaycardManagementState::UiPlaycardManagementState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiPlaycardParametersInfoCanvas, UiTopPanelCanvas>(),
              Classes<UiBankState, UiPlaycardSkinSelectState, UiPlaycardSrollState, UiPlaycardLevelUpState,
                      UiItemEquipmentSelectState>()) {
    Provide(StateParameters().PlaycardData);
}

const PlaycardTemplate* UiPlaycardManagementState::PlaycardTemplate() const {
    // The parameter may hold no playcard; the caller then gets null and must test for it.
    const auto& data = StateParameters().PlaycardData.Value();
    return data ? data->PlaycardTemplate : nullptr;
}

void UiPlaycardManagementState::OnExitForCanvases() {
    // A state can be left before its canvases have loaded, and then there is no canvas to tell.
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

void UiPlaycardManagementState::OnLoaded() {
    UiState::OnLoaded();
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(*this, [this](const auto& event) {
        // Commands can be executed while another state is current, so such events are dropped
        // here, as are events that carry no command.
        if (!IsCurrentState() || !event.Command) return;
        // The cast gives null for every other kind of command, so only a finished fitting marks
        // the canvas for an update.
        if (dynamic_cast<const FinishPlaycardEquippingCommand*>(event.Command.get())) {
            Canvas<UiPlaycardParametersInfoCanvas>().NeedUpdate();
        }
    });
}

UiPlaycardLevelUpState::UiPlaycardLevelUpState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiPlaycardLevelUp>()) {
    Provide(StateParameters().PlaycardData);
}

void UiPlaycardLevelUpState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas<UiPlaycardLevelUp>().ExitFromState(*this);
}

UiPlaycardUnlockedState::UiPlaycardUnlockedState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiPlaycardParametersInfoCanvas, UiTopPanelCanvas>(),
              Classes<UiBankState, UiPlaycardSkinSelectState, UiPlaycardLevelUpState, UiPlaycardSrollState>()) {
    Provide(StateParameters().PlaycardData);
}

const Shared<scorvex::PlaycardData>& UiPlaycardUnlockedState::PlaycardData() const {
    // Returns the parameter's own pointer by reference, which may be null. Unlike the template
    // getter of the management state, nothing is tested here.
    return StateParameters().PlaycardData.Value();
}

void UiPlaycardUnlockedState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

}  // namespace scorvex
