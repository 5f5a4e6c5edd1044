/*
 * Prepares a single battle: it opens four canvases and keeps the squad held in the state
 * parameters in step with what the player equips or adds. The event handlers are attached once,
 * when the state is first loaded, and most of them act only while this state is current. They
 * change the squad in place or leave it as it is, then publish it again, and the subscription to
 * the squad's value refreshes the prepare canvas. Canvases are touched only once they are loaded.
 */
#include "client/screens/battle/single_battle_prepare_state.h"

#include "client/core/core_service.h"
#include "client/net/bus/message_broker.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/battle/battle_prepare_canvas.h"
#include "client/screens/battle/start_single_battle_canvas.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "engine/device/device.h"
#include "shared/data/game_data.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/item_events.h"
#include "shared/events/playcard_events.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {

UiSingleBattlePrepareState::UiSingleBattlePrepareState(UiStateMachine& machine)
    : UiState(machine,
              Classes<UiBackgroundCanvas, UiBattlePrepareCanvas, UiStartSingleBattleCanvas, UiTopPanelCanvas>(),
              Classes<UiBankState, UiSinglePlaycardSelectState, UiSingleCarSelectState, UiUtilityItemSelectState,
                      UiWaitBattleState, UiPlaycardManagementState, UiTutorialBattleState>()) {
    Provide(StateParameters().CampaignMission, StateParameters().SquadData);
}

void UiSingleBattlePrepareState::OnEnterForCanvases() {
    if (!IsCanvasesLoaded()) return;
    int order = 10;
    // These names must match the canvases listed in the constructor. Their order here is the
    // stacking order: the exchange below gives them 10, 20, 30 and 40.
    for (const std::string_view name :
         {"UiBackgroundCanvas", "UiBattlePrepareCanvas", "UiStartSingleBattleCanvas", "UiTopPanelCanvas"}) {
        UiCanvas& canvas = Canvas(name);
        canvas.IsPopUp = false;
        canvas.SetSortingOrder(std::exchange(order, order + 10));
        if (name == "UiBattlePrepareCanvas") {
            // With the mission, the squad's places follow the campaign's rules.
            Canvas<UiBattlePrepareCanvas>().EnterToState(*this, StateParameters().CampaignMission.Value());
        } else {
            canvas.EnterToState(*this);
        }
    }
}

// Of the four canvases, only the top panel is told here that the state is left.
void UiSingleBattlePrepareState::OnExitForCanvases() {
    if (IsCanvasesLoaded()) Canvas<UiTopPanelCanvas>().ExitFromState(*this);
}

void UiSingleBattlePrepareState::OnEnter() {
    UiState::OnEnter();
    UpdateUi();
}

// A start that still waits for the connection belongs to this visit only.
void UiSingleBattlePrepareState::OnExit() {
    UiState::OnExit();
    if (IsCanvasesLoaded()) Canvas<UiStartSingleBattleCanvas>().StopStart();
}

// Runs on entry and again after an item is equipped or unequipped while this state is current, so
// the two preferences are reset each time.
void UiSingleBattlePrepareState::UpdateUi() {
    auto& preferences = engine::Device::Current().GetPreferences();
    preferences.SetInt("LastRound", -1);
    preferences.DeleteKey("lastStage");
    RepublishSquad();
}

void UiSingleBattlePrepareState::RepublishSquad() {
    // The squad is edited behind the same shared pointer, so the value looks unchanged when it is
    // set again. The forced set is there to announce it all the same.
    StateParameters().SquadData.SetForced(StateParameters().SquadData.Value());
}

void UiSingleBattlePrepareState::OnLoaded() {
    UiState::OnLoaded();
    // Loading may happen more than once, and a second round of subscriptions would make each event
    // act twice.
    if (std::exchange(subscribed_, true)) return;
    const auto squadWasUpdated = [this] {
        if (IsCanvasesLoaded()) Canvas<UiBattlePrepareCanvas>().SquadWasUpdated();
    };
    // Wraps a reaction so that it asks whether this state is current when the event arrives, not
    // when the subscription is made.
    const auto whileCurrent = [this](auto reaction) {
        return [this, reaction](const auto& event) {
            if (IsCurrentState()) reaction(event);
        };
    };
    const auto republish = [this, squadWasUpdated](const auto&) {
        RepublishSquad();
        squadWasUpdated();
    };
    const auto update = [this](const auto&) { UpdateUi(); };

    Keep(StateParameters().SquadData.Subscribe(whileCurrent([squadWasUpdated](const auto&) { squadWasUpdated(); })));
    auto& strategy = MessageBroker::Strategy;
    strategy.Receive<ItemEquipedEvent>().Subscribe(*this, whileCurrent(update));
    strategy.Receive<ItemUnequipedEvent>().Subscribe(*this, whileCurrent(update));
    // Whatever screen is current: the car is chosen on another.
    strategy.Receive<CarAddedToSquadEvent>().Subscribe(*this, [this](const auto& event) { OnCarAddedToSquad(event); });
    strategy.Receive<PlaycardAddedToSquadEvent>().Subscribe(
        *this, whileCurrent([this](const auto& event) { OnPlaycardAddedToSquad(event); }));
    strategy.Receive<UtilityItemIsEquipedEvent>().Subscribe(*this, whileCurrent(republish));
    strategy.Receive<AmmoItemIsEquipedEvent>().Subscribe(*this, whileCurrent(republish));
    strategy.Receive<ArmorItemIsEquipedEvent>().Subscribe(*this, whileCurrent(republish));
    // These two events already have the update reaction above, which resets the preferences; this
    // second one also refreshes the prepare canvas directly.
    strategy.Receive<ItemEquipedEvent>().Subscribe(*this, whileCurrent(republish));
    strategy.Receive<ItemUnequipedEvent>().Subscribe(*this, whileCurrent(republish));
}

void UiSingleBattlePrepareState::OnCarAddedToSquad(const CarAddedToSquadEvent& event) {
    const Shared<SquadData>& squad = StateParameters().SquadData.Value();
    // Without a squad there is nowhere to put the car, and none is created here. With one, the car
    // is set before the squad is published, so that subscribers see the new car.
    if (squad) {
        squad->CarTemplate = GameData().FindCarTemplate(OrEmpty(event.CarTemplateId));
        RepublishSquad();
    }
    if (IsCanvasesLoaded()) Canvas<UiBattlePrepareCanvas>().SquadWasUpdated();
}

// The place is checked: an event names any number, and only four places exist.
void UiSingleBattlePrepareState::OnPlaycardAddedToSquad(const PlaycardAddedToSquadEvent& event) {
    Shared<SquadData> squad = StateParameters().SquadData.Value();
    // A squad made here reaches the state parameters only if the card is placed below; otherwise
    // it is dropped.
    if (!squad) squad = std::make_shared<SquadData>();
    const std::int32_t place = event.SquadOrdinalNumber;
    // The card is reached step by step: item id, entity, playcard component, template id, cached
    // card. A break at any step leaves cached null, and the squad stays as it was.
    const Entity* playcard =
        event.PlaycardItemId > 0 ? GameWorld().Strategy().Items.Find(event.PlaycardItemId) : nullptr;
    const auto* component = playcard ? playcard->GetComponent<strategy::PlaycardComponent>().get() : nullptr;
    const auto* cached = component ? CoreService().ItemsCache->PlaycardCardsData.Find(component->TemplateId) : nullptr;
    if (cached && place >= 1 && place <= static_cast<std::int32_t>(SquadData::Size)) {
        // Places count from 1 and the array from 0, so place 3 is written to index 2, while 0 and
        // 5 are turned away by the check above. The card is copied from the cache into the squad.
        squad->Squad[static_cast<std::size_t>(place - 1)] = *cached;
        StateParameters().SquadData.SetForced(squad);
    }
    // Reached even when no card was placed, so the canvas is refreshed after each such event.
    if (IsCanvasesLoaded()) Canvas<UiBattlePrepareCanvas>().SquadWasUpdated();
}

}  // namespace scorvex
