/*
 * Drives the screens on which one part of a squad is changed: the fighter of a place, the car, or
 * the gear of one fighter. The constructors fix the routes out, and all but the multiplayer car's
 * also Provide the parameters their screen works with. The fighter screens build on the gang list
 * and add a memory of the fighter being replaced, while the car and gear screens tell the shared
 * item canvas on entry which kind of goods to load. Hooks that reach for a canvas ask
 * IsCanvasesLoaded first.
 */
#include "client/screens/battle/squad_select_states.h"

#include "client/net/bus/message_broker.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/items/item_select_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/playcard_data.h"
#include "shared/data/strategy/playcards.h"
#include "shared/events/item_events.h"

namespace scorvex {

// A fighter for a place

UiPlaycardSlotSelectState::UiPlaycardSlotSelectState(UiStateMachine& machine, UiClasses routes,
                                                     std::string_view preparationState)
    : UiGangListState(machine, std::move(routes)), preparationState_(preparationState) {}

// The fighter of the place is remembered while screens opened from the list come and go, and forgotten once the
// squad is shown again.
void UiPlaycardSlotSelectState::OnTransitionEnded(const UiStateMoveTransition& transition) {
    UiState::OnTransitionEnded(transition);
    const UiState* target = transition.UiStateToMove;
    // Arriving here, also on the way back from a screen opened from the list, reads the fighter
    // anew from the PlaycardData parameter. A place without a fighter gives an empty id.
    if (target == this) {
        const auto& playcard = StateParameters().PlaycardData.Value();
        lastSelectedTemplateId_ = playcard && playcard->PlaycardTemplate ? playcard->PlaycardTemplate->Id : "";
    } else if (target && target->Name() == preparationState_) {
        // A move to some other screen, such as the bank, takes neither branch and leaves the id as
        // it was.
        lastSelectedTemplateId_.clear();
    }
}

void UiPlaycardSlotSelectState::OnLoaded() {
    UiGangListState::OnLoaded();
    SubscribeToList();
}

// The place's number is read by the fighter's panel when it makes the choice.
UiSinglePlaycardSelectState::UiSinglePlaycardSelectState(UiStateMachine& machine)
    : UiPlaycardSlotSelectState(machine, Classes<UiBankState, UiPlaycardManagementState, UiSingleBattlePrepareState>(),
                                "UiSingleBattlePrepareState") {
    const auto& parameters = StateParameters();
    Provide(parameters.WeaponType, parameters.PlaycardData, parameters.CampaignMission, parameters.SquadData,
            parameters.GangScreenMode, parameters.SlotIndex);
}

// The preparation state is given by name and kept as a string_view, so the argument must outlive
// this state, as a string literal does. It must equal that state's Name(), or the remembered
// fighter is not cleared.
UiSquadPlaycardSelectState::UiSquadPlaycardSelectState(UiStateMachine& machine)
    : UiPlaycardSlotSelectState(machine, Classes<UiBankState, UiPlaycardManagementState, UiBattlePrepareState>(),
                                "UiBattlePrepareState") {
    const auto& parameters = StateParameters();
    // CampaignMission and SquadData are left out here, unlike in the campaign's list, because a
    // multiplayer choice goes to the player's world and not into a parameter.
    Provide(parameters.WeaponType, parameters.PlaycardData, parameters.GangScreenMode, parameters.SlotIndex);
}

// A car

void UiCarSelectState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

// The item canvas's own entry has set its single mode for this state already.
void UiCarSelectState::OnEnter() {
    UiState::OnEnter();
    if (!IsCanvasesLoaded()) return;
    auto& canvas = Canvas<UiItemSelectCanvas>();
    // The kind is set before the refresh, so that the refresh already works on cars.
    canvas.SetLoadType(ItemType::Car);
    canvas.NeedUpdateUi();
}

UiSingleCarSelectState::UiSingleCarSelectState(UiStateMachine& machine)
    : UiCarSelectState(machine, Classes<UiBackgroundCanvas, UiItemSelectCanvas, UiTopPanelCanvas>(),
                       Classes<UiBankState>()) {
    Provide(StateParameters().CampaignMission, StateParameters().SquadData);
}

UiSquadCarSelectState::UiSquadCarSelectState(UiStateMachine& machine)
    : UiCarSelectState(machine, Classes<UiBackgroundCanvas, UiItemSelectCanvas, UiTopPanelCanvas>(),
                       Classes<UiBankState>()) {}

// A utility item, armour or ammunition

UiUtilityItemSelectState::UiUtilityItemSelectState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiItemSelectCanvas, UiTopPanelCanvas>(),
              Classes<UiBankState, UiRewardState>()) {
    Provide(StateParameters().PlaycardData, StateParameters().ItemType);
}

ItemType UiUtilityItemSelectState::GetItemType() const { return StateParameters().ItemType.Value(); }

void UiUtilityItemSelectState::NeedUpdateUi() {
    if (IsCanvasesLoaded()) Canvas<UiItemSelectCanvas>().NeedUpdateUi();
}

void UiUtilityItemSelectState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

void UiUtilityItemSelectState::OnEnter() {
    UiState::OnEnter();
    // The kind comes from the ItemType parameter, which therefore has to be set before this screen
    // is entered.
    if (IsCanvasesLoaded()) Canvas<UiItemSelectCanvas>().SetLoadType(GetItemType());
}

// What is bought from the list is listed at once.
void UiUtilityItemSelectState::OnLoaded() {
    UiState::OnLoaded();
    // The exchange returns the old flag: the first load sees false and subscribes, a later one
    // sees true and stops. Subscribing again would make one purchase refresh the list twice.
    if (std::exchange(subscribed_, true)) return;
    const auto reload = [this](const auto&) {
        // The subscriptions are not tied to the screen being shown, so an event that comes while
        // another state is current is passed over.
        if (IsCurrentState()) NeedUpdateUi();
    };
    MessageBroker::Strategy.Receive<UtilityItemAddedEvent>().Subscribe(*this, reload);
    MessageBroker::Strategy.Receive<AmmoItemAddedEvent>().Subscribe(*this, reload);
    MessageBroker::Strategy.Receive<ArmorItemAddedEvent>().Subscribe(*this, reload);
}

}  // namespace scorvex
