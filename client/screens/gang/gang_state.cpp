/*
 * Stacks the six canvases of a gang list screen in a fixed order and passes filter results and two
 * kinds of world event on to the list. UiGangState runs the base entry first and then subscribes,
 * so the wiring is made on its first entry and kept afterwards. A confirmed filter goes to the
 * list whenever the canvases are loaded, while an event also needs this state to be the current
 * one.
 */
#include "client/screens/gang/gang_state.h"

#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/gang/filter_canvases.h"
#include "client/screens/gang/gang_list_canvas.h"
#include "client/screens/gang/playcard_info_canvas.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/framework/ui_canvas.h"
#include "shared/events/item_events.h"

namespace scorvex {

UiGangListState::UiGangListState(UiStateMachine& machine, UiClasses routes)
    : UiState(machine,
              Classes<UiBackgroundCanvas, UiGangListCanvas, UiGangPlaycardInfoCanvas, UiWeaponTypeFilterCanvas,
                      UiTribeFilterCanvas, UiTopPanelCanvas>(),
              std::move(routes)) {}

void UiGangListState::OnEnterForCanvases() {
    if (!IsCanvasesLoaded()) return;
    int order = 10;
    for (const std::string_view name : {"UiBackgroundCanvas", "UiGangListCanvas", "UiGangPlaycardInfoCanvas",
                                        "UiWeaponTypeFilterCanvas", "UiTribeFilterCanvas", "UiTopPanelCanvas"}) {
        UiCanvas& canvas = Canvas(name);
        canvas.IsPopUp = false;
        // The exchange hands out the old value and steps by ten: the background gets 10, the list
        // 20, and so on to 60 for the top panel. The order of the names above is therefore the
        // stacking order, and moving a name changes what covers what.
        canvas.SetSortingOrder(std::exchange(order, order + 10));
        // The list prepares itself when the move into the state starts; it only takes its order here.
        if (name != "UiGangListCanvas") canvas.EnterToState(*this);
    }
}

void UiGangListState::OnExitForCanvases() {
    if (!IsCanvasesLoaded()) return;
    Canvas<UiGangListCanvas>().ExitFromState(*this);
    Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

void UiGangListState::SubscribeToList() {
    // The exchange returns the old flag, so a second entry stops here. Without it, each entry
    // would add another set of handlers and one event would reach the list several times.
    if (std::exchange(subscribed_, true)) return;
    Keep(Canvas<UiWeaponTypeFilterCanvas>().weaponFilterChangedOnClosed.Subscribe(
        [this](const std::pair<bool, WeaponFilter>& result) { UiWeaponTypeFilterCanvasClosed(result); }));
    Keep(Canvas<UiTribeFilterCanvas>().weaponFilterChangedOnClosed.Subscribe(
        [this](const std::pair<bool, std::shared_ptr<TribeFilter>>& result) { TribeFilterUpdated(result); }));
    // Leaving the state does not end this subscription, so the check in the handler drops commands
    // executed while another screen is current.
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(*this, [this](const auto& event) {
        if (IsCurrentState()) Canvas<UiGangListCanvas>().OnCommandExecutedEvent(event);
    });
    MessageBroker::Strategy.Receive<ItemOccupationChangedEvent>().Subscribe(*this, [this](const auto& event) {
        if (IsCurrentState()) Canvas<UiGangListCanvas>().OnOccupationChanged(event);
    });
}

void UiGangListState::UiWeaponTypeFilterCanvasClosed(const std::pair<bool, WeaponFilter>& result) {
    // A false flag leaves the list with the filter it already had.
    if (result.first && IsCanvasesLoaded()) Canvas<UiGangListCanvas>().WeaponFilterUpdated(result.second);
}

void UiGangListState::TribeFilterUpdated(const std::pair<bool, std::shared_ptr<TribeFilter>>& result) {
    if (result.first && IsCanvasesLoaded()) Canvas<UiGangListCanvas>().TribeFilterUpdated(result.second);
}

UiGangState::UiGangState(UiStateMachine& machine)
    : UiGangListState(machine, Classes<UiBankState, UiPlaycardManagementState>()) {
    Provide(StateParameters().WeaponType, StateParameters().GangScreenMode, StateParameters().PlaycardData);
}

void UiGangState::OnEnter() {
    UiGangListState::OnEnter();
    SubscribeToList();
}

}  // namespace scorvex
