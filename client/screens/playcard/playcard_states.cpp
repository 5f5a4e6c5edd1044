/*
 * Defines the client states around a playcard: each names its canvases, the states linked to it
 * and the parameters it provides. The playcard travels through the shared StateParameters, where
 * states and canvases read it, so it has to be set before a state is entered. Subscriptions made
 * in OnLoaded stay in place after the state is left, and canvases are shared between states, so
 * handlers for commands and skip presses first test IsCurrentState. The level-up list state works
 * as a loop that uses up one token on each entry.
 */
#include "client/screens/playcard/playcard_states.h"

#include "client/core/core_service.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/world_events.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/items/item_select_canvas.h"
#include "client/screens/playcard/experience_canvas.h"
#include "client/screens/playcard/full_screen_canvas.h"
#include "client/screens/playcard/info_screens.h"
#include "client/screens/playcard/level_up_canvas.h"
#include "client/screens/playcard/management_canvas.h"
#include "client/screens/playcard/parameters_canvas.h"
#include "client/screens/rewards/reward_canvases.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "shared/commands/strategy/training_commands.h"
#include "shared/data/strategy/items.h"

namespace scorvex {

UiPlaycardManagementState::UiPlaycardManagementState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiPlaycardParametersInfoCanvas, UiTopPanelCanvas>(),
              Classes<UiBankState, UiPlaycardSkinSelectState, UiPlaycardSrollState, UiPlaycardLevelUpState,
                      UiItemEquipmentSelectState, UiPlaycardInfoState, UiWeaponInfoState>()) {
    Provide(StateParameters().PlaycardData);
}

// Null when no playcard has been set; otherwise the pointer belongs to the playcard's data.
const PlaycardTemplate* UiPlaycardManagementState::PlaycardTemplate() const {
    const auto& data = StateParameters().PlaycardData.Value();
    return data ? data->PlaycardTemplate : nullptr;
}

void UiPlaycardManagementState::OnExitForCanvases() {
    // A state can be left before its canvases have loaded, and then there is no top panel to tell.
    // The same guard stands in the other states here.
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

void UiPlaycardManagementState::OnLoaded() {
    UiState::OnLoaded();
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(*this, [this](const auto& event) {
        // The subscription also hears commands that finish while another state is shown. Those can
        // be ignored, because entering this state again redraws the canvas anyway.
        if (!IsCurrentState() || !event.Command) return;
        // Finished equipping changes both the slots and the bonuses in the labels, so the whole
        // canvas is redrawn; other commands are passed over.
        if (dynamic_cast<const FinishPlaycardEquippingCommand*>(event.Command.get())) {
            Canvas<UiPlaycardParametersInfoCanvas>().NeedUpdate();
        }
    });
    // The cards and the weapon of an owned playcard each tell what their next level brings.
    auto& parameters = Canvas<UiPlaycardParametersInfoCanvas>();
    // The playcard is read at the moment of the click, not captured here, since the parameter may
    // hold another one by then. Without an entity the press does nothing.
    parameters.PlaycardInfoButton().Clicked.Connect(*this, [this] {
        const auto& playcard = StateParameters().PlaycardData.Value();
        if (playcard && playcard->Entity) StateMachine().MoveToUiPlaycardInfoState(playcard, false);
    });
    parameters.WeaponInfoButton().Clicked.Connect(*this, [this] {
        const auto& playcard = StateParameters().PlaycardData.Value();
        // The weapon screen additionally needs weapon data, so a playcard without any stays where
        // it is.
        if (playcard && playcard->Entity && playcard->CurrentWeaponData()) {
            StateMachine().MoveToUiWeaponInfoState(playcard, false);
        }
    });
}

UiPlaycardLevelUpState::UiPlaycardLevelUpState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiPlaycardManagementCanvas, UiPlaycardLevelUp>()) {
    Provide(StateParameters().PlaycardData);
}

// Refers to the parameter's own value, so it follows later changes and may be null; OnEnter tests
// for that.
const Shared<scorvex::PlaycardData>& UiPlaycardLevelUpState::PlaycardData() const {
    return StateParameters().PlaycardData.Value();
}

// Takes the place of the usual entry of the canvases in order to fix their stacking. The names run
// from back to front and get the orders 10, 20 and 30, so the celebration lies over the playcard,
// and the playcard over the background.
void UiPlaycardLevelUpState::OnEnterForCanvases() {
    if (!IsCanvasesLoaded()) return;
    int order = 0;
    for (const std::string_view name : {"UiBackgroundCanvas", "UiPlaycardManagementCanvas", "UiPlaycardLevelUp"}) {
        UiCanvas& canvas = Canvas(name);
        canvas.IsPopUp = false;
        canvas.SetSortingOrder(order += 10);
        // The playcard behind the celebration is handed over below, not taken from the state.
        if (name != "UiPlaycardManagementCanvas") canvas.EnterToState(*this);
    }
}

void UiPlaycardLevelUpState::OnEnter() {
    UiState::OnEnter();
    // SetPlaycard fails on no playcard, hence the test. This is the only place where this state
    // gives the management canvas its playcard.
    if (const auto& playcard = PlaycardData()) Canvas<UiPlaycardManagementCanvas>().SetPlaycard(playcard);
}

void UiPlaycardLevelUpState::OnExitForCanvases() {
    // Only the celebration canvas is told of the exit; this state has no top panel.
    if (IsCanvasesLoaded()) Canvas<UiPlaycardLevelUp>().ExitFromState(*this);
}

UiPlaycardSrollState::UiPlaycardSrollState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiPlaycardFullScreenCanvas, UiTopPanelCanvas>(),
              Classes<UiPlaycardManagementState>()) {
    Provide(StateParameters().PlaycardData);
}

const Shared<scorvex::PlaycardData>& UiPlaycardSrollState::PlaycardData() const {
    return StateParameters().PlaycardData.Value();
}

void UiPlaycardSrollState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

UiPlaycardSkinSelectState::UiPlaycardSkinSelectState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiItemSelectCanvas, UiTopPanelCanvas>()) {
    Provide(StateParameters().PlaycardData);
}

void UiPlaycardSkinSelectState::OnEnter() {
    // The select canvas serves other item types too, so the outfit type is set again on every
    // entry.
    UiState::OnEnter();
    // Later reloads of the shared list reload outfits.
    Canvas<UiItemSelectCanvas>().SetLoadType(ItemType::PlaycardSkin);
}

void UiPlaycardSkinSelectState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

// Shows the pending upgrades one after another. With tokens A, B and C, the first entry celebrates
// C, the next ones B and A, and the fourth finds the list empty and moves back.
UiPlaycardLevelUpListState::UiPlaycardLevelUpListState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiPlaycardLevelUpListCanvas, UiPlaycardManagementCanvas>(),
              Classes<UiPlaycardLevelUpState>()) {
    Provide(StateParameters().PlaycardUpgradeEvents);
}

void UiPlaycardLevelUpListState::OnEnter() {
    UiState::OnEnter();
    auto& parameter = StateMachine().Parameters.PlaycardUpgradeEvents;
    SharedList<const UpgradeTokenTemplate*> tokens = parameter.Value();
    auto& list = Canvas<UiPlaycardLevelUpListCanvas>();
    auto& management = Canvas<UiPlaycardManagementCanvas>();
    // A missing list is treated like an empty one: the playcard is hidden, the list canvas is
    // cleared and the state leaves at once.
    if (!tokens || tokens->empty()) {
        management.Hide();
        list.SetEvents(tokens ? *tokens : std::vector<const UpgradeTokenTemplate*>{});
        StateMachine().MoveBack();
        return;
    }
    // The parameter's own list gets shorter, so that the next entry shows the token before.
    const UpgradeTokenTemplate* token = tokens->back();
    // The token is a pointer to the template, copied out of the list above, so it stays valid
    // after its entry is removed.
    tokens->pop_back();
    list.SetEvents(*tokens);
    // The pointer set here is the one the parameter already holds; only the list behind it has
    // changed, hence the forced set.
    parameter.SetForced(tokens);
    const std::string& playcardId = Dereference(token).UpgradedItem->Id;
    // The items cache holds every playcard of the game data, so a token of one that it lacks is a fault of the data.
    Shared<scorvex::PlaycardData> playcard = Dereference(CoreService().ItemsCache).PlaycardCardsData.At(playcardId);
    // Has to come before the move to the next state, which gives the local pointer away and leaves
    // it empty.
    management.SetPlaycard(playcard);
    StateMachine().MoveToUiPlaycardLevelUpState(std::move(playcard));
}

// Besides the playcard this state provides IsPremiumPayment, as the weapon state below does;
// whoever moves here supplies both.
UiPlaycardInfoState::UiPlaycardInfoState(UiStateMachine& machine)
    : UiState(
          machine,
          Classes<UiBackgroundCanvas, UiPlaycardParametersScreenCanvas, UiPlaycardInfoScreenCanvas, UiTopPanelCanvas>(),
          Classes<UiBankState>()) {
    Provide(StateParameters().PlaycardData, StateParameters().IsPremiumPayment);
}

void UiPlaycardInfoState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

UiWeaponInfoState::UiWeaponInfoState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiWeaponParametersScreenCanvas, UiTopPanelCanvas>(),
              Classes<UiBankState>()) {
    Provide(StateParameters().PlaycardData, StateParameters().IsPremiumPayment);
}

void UiWeaponInfoState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

// Shows the items received, taken from the parameters, and is closed by the skip canvas.
UiPlaycardExpState::UiPlaycardExpState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiPlaycardExperienceReceivedCanvas, UiSkipCanvas>(),
              Classes<UiMainState>()) {
    Provide(StateParameters().ItemsWithQuantity);
}

const Shared<scorvex::ItemsWithQuantity>& UiPlaycardExpState::ItemsWithQuantity() const {
    return StateParameters().ItemsWithQuantity.Value();
}

void UiPlaycardExpState::Close() { StateMachine().MoveBack(); }

void UiPlaycardExpState::OnLoaded() {
    UiState::OnLoaded();
    // The skip canvas is shared with the reward screens, which make their own subscriptions.
    auto& skip = Canvas<UiSkipCanvas>();
    // Next and skip both close the state. Without the test for the current state, a press on a
    // reward screen using the same canvas would also move back from here.
    skip.NextCommand.Connect(*this, [this] {
        if (IsCurrentState()) Close();
    });
    skip.SkipCommand.Connect(*this, [this] {
        if (IsCurrentState()) Close();
    });
}

// Tells the reward helper however the state was left, not only when Close was called.
void UiPlaycardExpState::OnExit() {
    UiState::OnExit();
    UiHelper<RewardHelper>().PlaycardExpShowed();
}

// Uses the same canvases as the management state, but its linked states leave out equipment
// selection and the playcard and weapon info screens.
UiPlaycardUnlockedState::UiPlaycardUnlockedState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiPlaycardParametersInfoCanvas, UiTopPanelCanvas>(),
              Classes<UiBankState, UiPlaycardSkinSelectState, UiPlaycardLevelUpState, UiPlaycardSrollState>()) {
    Provide(StateParameters().PlaycardData);
}

const Shared<scorvex::PlaycardData>& UiPlaycardUnlockedState::PlaycardData() const {
    return StateParameters().PlaycardData.Value();
}

void UiPlaycardUnlockedState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

}  // namespace scorvex
