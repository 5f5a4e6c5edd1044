/*
 * Keeps the equipment list up to date while its state is current and leaves the screen some time
 * after a fitting has started. The messages are heard from OnLoaded on; one about an equipped item
 * reloads the canvas, and an executed fitting command starts the delayed return.
 */
#include "client/screens/items/item_select_states.h"

#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/items/item_select_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/events/item_events.h"

namespace scorvex {

UiItemEquipmentSelectState::UiItemEquipmentSelectState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiItemSelectCanvas, UiTopPanelCanvas>(),
              Classes<UiBankState, UiRewardState>()) {
    Provide(StateParameters().PlaycardData, StateParameters().ItemType, StateParameters().SlotId);
}

void UiItemEquipmentSelectState::NeedUpdateUi() {
    // An update can be asked for before the canvases exist; it is then dropped.
    if (IsCanvasesLoaded()) Canvas<UiItemSelectCanvas>().NeedUpdateUi();
}

void UiItemEquipmentSelectState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

void UiItemEquipmentSelectState::OnLoaded() {
    UiState::OnLoaded();
    MessageBroker::Strategy.Receive<ItemEquipedEvent>().Subscribe(*this, [this](const auto&) {
        // A state covered by another ignores the event and does not reload.
        if (IsCurrentState()) NeedUpdateUi();
    });
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(*this, [this](const auto& event) {
        if (!IsCurrentState() || !event.Command) return;
        // The stream carries every executed command, so the cast picks out fittings.
        if (dynamic_cast<const StartPlaycardEquippingCommand*>(event.Command.get())) WaitAndMoveBack().Forget();
    });
}

// Each fitting started goes back once, from whatever screen is current by then.
engine::Task<> UiItemEquipmentSelectState::WaitAndMoveBack() {
    co_await engine::WaitSeconds(BackDelaySeconds);
    StateMachine().MoveBack();
}

}  // namespace scorvex
