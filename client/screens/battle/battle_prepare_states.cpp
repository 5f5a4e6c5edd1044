/*
 * Runs the two states between the squad screen and a battle's loading. The first copies the
 * player's world into the shared SquadData parameter, corrects that record as item, car and
 * fighter events arrive, and has UiBattlePrepareCanvas redraw it; its battle button leads to the
 * second. That one starts a search on entry and then follows the matchmaker's status events, which
 * OnStatus turns into a new search, another view or an accepted match. A BattleInitializationEvent
 * is stored in the parameters before the move to loading. The last status decides whether leaving
 * cancels the search, and a visit counter ends the retries of earlier visits.
 */
#include "client/screens/battle/battle_prepare_states.h"

#include <memory>

#include "base/number_text.h"
#include "base/text.h"
#include "client/core/core_service.h"
#include "client/core/platform.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/session_events.h"
#include "client/net/bus/world_events.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/battle/battle_prepare_canvas.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/matchmaking/matchmaker_canvas.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcard_data.h"
#include "client/ui/models/playcards_helper.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/matchmaking.h"
#include "shared/events/battlefield_events.h"
#include "shared/events/item_events.h"
#include "shared/events/mission_events.h"
#include "shared/events/playcard_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/player_helper.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

using api::MatchmakingStatus;

/// The current squad record, or a new empty one.
Shared<SquadData> SquadOf(const StateParameters& parameters) {
    // The pointer is shared, so a caller that changes an existing record changes the one the
    // parameter already holds. A record made here is known to nobody until the caller sets it.
    const auto& squad = parameters.SquadData.Value();
    return squad ? squad : std::make_shared<SquadData>();
}

void Play(sound::SoundEventUi event) { NewSoundManager::Instance().PlaySound(event); }

}  // namespace

// The squad

UiBattlePrepareState::UiBattlePrepareState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiBattlePrepareCanvas, UiMatchmakerCanvas, UiTopPanelCanvas>(),
              Classes<UiBankState, UiBattleMatchmakingState, UiUtilityItemSelectState, UiSquadPlaycardSelectState,
                      UiSquadCarSelectState, UiPlaycardManagementState>()) {}

void UiBattlePrepareState::OnLoaded() {
    UiState::OnLoaded();
    // UpdateUi only sets the parameter and never calls the canvas, so this subscription is what
    // carries its result to the screen.
    Keep(StateParameters().SquadData.SubscribeToChanges([this](const auto&) {
        if (IsCurrentState()) Canvas<UiBattlePrepareCanvas>().SquadWasUpdated();
    }));
    auto& bus = MessageBroker::Strategy;
    // For events that can alter what the record holds: it is read again from the player's world.
    const auto rebuild = [this](const auto&) {
        if (IsCurrentState()) UpdateUi();
    };
    // For a fighter's gear, which leaves the record's places as they are: the same record is
    // announced again so that the cards are redrawn.
    const auto renotify = [this](const auto&) {
        if (IsCurrentState()) RenotifySquad();
    };
    bus.Receive<ItemEquipedEvent>().Subscribe(*this, rebuild);
    bus.Receive<ItemUnequipedEvent>().Subscribe(*this, rebuild);
    // Also while the car is being chosen, so that the squad shows it on the way back.
    bus.Receive<CarAddedToSquadEvent>().Subscribe(*this, [this](const CarAddedToSquadEvent& event) {
        auto squad = SquadOf(StateParameters());
        squad->CarTemplate = GameData().FindCarTemplate(event.CarTemplateId);
        StateParameters().SquadData.SetForced(squad);
        Canvas<UiBattlePrepareCanvas>().SquadWasUpdated();
    });
    bus.Receive<PlaycardAddedToSquadEvent>().Subscribe(*this, [this](const PlaycardAddedToSquadEvent& event) {
        if (IsCurrentState()) OnPlaycardAddedToSquad(event);
    });
    bus.Receive<UtilityItemIsEquipedEvent>().Subscribe(*this, renotify);
    bus.Receive<AmmoItemIsEquipedEvent>().Subscribe(*this, renotify);
    bus.Receive<ArmorItemIsEquipedEvent>().Subscribe(*this, renotify);
    bus.Receive<ItemEquipedEvent>().Subscribe(*this, renotify);
    bus.Receive<ItemUnequipedEvent>().Subscribe(*this, renotify);
}

void UiBattlePrepareState::OnEnter() {
    UiState::OnEnter();
    auto& matchmaker = Canvas<UiMatchmakerCanvas>();
    matchmaker.SetIdleView();
    // Both states of this file listen to the same button of the same canvas. Dropping the
    // subscription on exit keeps one press from running the handlers of both.
    DisposeOnExit.Add(matchmaker.BattleButton.Subscribe([this] { OnBattleButtonClicked(); }));
    UpdateUi();
}

void UiBattlePrepareState::OnBattleButtonClicked() {
    // During a server shutdown the press gets only the refusal sound and the state stays.
    if (CoreService().MatchmakerService.IsServerInShutdownState) return Play(sound::SoundEventUi::Click_BuyFail);
    Play(sound::SoundEventUi::Click_BoardClick_01);
    StateMachine().MoveToUiBattleMatchmakingState();
}

void UiBattlePrepareState::UpdateUi() {
    auto& preferences = engine::Device::Current().GetPreferences();
    // These two keys are reset on each rebuild, so also after an equip event and not just on
    // entry.
    preferences.SetInt("LastRound", -1);
    preferences.DeleteKey("lastStage");

    auto squad = SquadOf(StateParameters());
    // These ids are keys of the card cache. AcceptMatch uses GetSquadPlaycardsIds, a different
    // helper whose name differs by one letter, for what it sends to the matchmaker.
    const auto ids = UiPlaycardsHelper::GetSquadPlaycardIds(GameWorld());
    const auto& cards = CoreService().ItemsCache->PlaycardCardsData;
    for (std::size_t slot = 0; slot < SquadData::Size; ++slot) {
        // A place beyond the squad shows nobody, rather than whoever stood there before.
        const auto* card = slot < ids.size() ? cards.Find(ids[slot]) : nullptr;
        // An id that the cache does not know empties its place too. With two ids, places 0 and 1
        // are looked up and the rest become null.
        squad->Squad[slot] = card ? *card : nullptr;
    }
    const Text carId = UiCarsHelper::GetSquadCarTemplateId(GameWorld());
    // Without a car id the lookup is left out and the record has no car, which also clears the car
    // of an earlier squad.
    squad->CarTemplate = carId && !carId->empty() ? GameData().FindCarTemplate(*carId) : nullptr;
    // The record was changed in place, so the parameter usually gets the pointer it already holds.
    // The set is forced because comparing pointers would show no change.
    StateParameters().SquadData.SetForced(squad);
}

void UiBattlePrepareState::RenotifySquad() {
    StateParameters().SquadData.SetForced(StateParameters().SquadData.Value());
    Canvas<UiBattlePrepareCanvas>().SquadWasUpdated();
}

void UiBattlePrepareState::OnPlaycardAddedToSquad(const PlaycardAddedToSquadEvent& event) {
    auto squad = SquadOf(StateParameters());
    const std::int32_t ordinal = event.SquadOrdinalNumber;
    const auto& items = GameWorld().Strategy().Items;
    // An id of 0 or below is not looked up. From here each missing link, be it the entity, its
    // component or its cached card, leaves card null, and the squad then keeps its places.
    Entity* entity = event.PlaycardItemId > 0 ? items.Find(event.PlaycardItemId) : nullptr;
    const auto playcard = entity ? entity->GetComponent<strategy::PlaycardComponent>() : nullptr;
    const auto* card = playcard ? CoreService().ItemsCache->PlaycardCardsData.Find(playcard->TemplateId) : nullptr;
    if (ordinal < 1 || ordinal > static_cast<std::int32_t>(SquadData::Size)) {
        Log().Warn("A playcard cannot stand in the squad's place " + std::to_string(ordinal));
    } else if (card) {
        // Ordinals count from 1 and the array from 0: ordinal 1 fills index 0, and the last valid
        // ordinal, SquadData::Size, fills the last index.
        squad->Squad[static_cast<std::size_t>(ordinal - 1)] = *card;
        StateParameters().SquadData.SetForced(squad);
    }
    // Runs for a refused ordinal or an unknown card as well, so the canvas then shows the
    // unchanged squad again.
    Canvas<UiBattlePrepareCanvas>().SquadWasUpdated();
}

// The search

UiBattleMatchmakingState::UiBattleMatchmakingState(UiStateMachine& machine)
    : UiState(machine, Classes<UiBackgroundCanvas, UiBattlePrepareCanvas, UiMatchmakerCanvas, UiTopPanelCanvas>(),
              Classes<UiBattlePrepareState, UiBattleLoadingState>()) {}

// A bad piece costs only itself. From "1, 4, 40" bits 1 and 4 are set, while 40 is outside the 32
// bits, so it is logged and skipped. The range test has to come before the set, because
// bitset::set throws for a position out of range.
std::bitset<32> UiBattleMatchmakingState::ReadForcedBotBattles(std::string_view text, ILog& log) {
    std::bitset<32> flags;
    for (const auto& piece : SplitAny(text, ", ", SplitOptions::RemoveEmptyEntries)) {
        const auto number = TryParseNumber<std::int32_t>(piece);
        if (!number || *number < 0 || *number >= static_cast<std::int32_t>(flags.size())) {
            log.Warn("ForcedBotBattles: '" + std::string(piece) + "' is no battle number from 0 to 31");
            continue;
        }
        flags.set(static_cast<std::size_t>(*number));
    }
    return flags;
}

void UiBattleMatchmakingState::Initialize() {
    UiState::Initialize();
    // Read once here, so IsForcedBot only has to test a bit.
    forcedBotBattles_ = ReadForcedBotBattles(OrEmpty(GameData().MatchmakingSettings().ForcedBotBattles), Log());

    const auto lookForMissions = [this](const auto&) {
        if (IsCurrentState()) StrategyGameService().LookForStartedMissions();
    };
    MessageBroker::Strategy.Receive<CampaignMissionStartedEvent>().Subscribe(*this, lookForMissions);
    MessageBroker::Strategy.Receive<MultiplayerMatchStartedEvent>().Subscribe(*this, lookForMissions);
    MessageBroker::Strategy.Receive<StrategyGameWorldStateEvent>().Subscribe(*this, lookForMissions);
    MessageBroker::Tactical.Receive<api::BattleInitializationEvent>().Subscribe(
        *this, [this](const api::BattleInitializationEvent& event) {
            if (IsCurrentState()) MoveToUiBattleLoadingState(event);
        });
    // Only WebGL builds get this subscription. Losing the focus goes back to the squad, and
    // gaining it does nothing.
    if constexpr (Platform::IsWebGL) {
        MessageBroker::Ui.Receive<UiOnApplicationFocusEvent>().Subscribe(
            *this, [this](const UiOnApplicationFocusEvent& event) {
                if (!IsCurrentState() || event.isFocus) return;
                Log().Warn("Cancel search by losing focus");
                MoveToUiBattlePrepareState();
            });
    }
    // Not limited to the current state, unlike most handlers here: OnStatus has its own answer for
    // a status that comes after the state was left.
    MessageBroker::Matchmaker.Receive<api::MatchmakerStatusEvent>().Subscribe(
        *this, [this](const api::MatchmakerStatusEvent& event) { OnStatus(event); });
    MessageBroker::Ui.Receive<UiConnectionToRoomEstablishedEvent>().Subscribe(
        *this, [this](const UiConnectionToRoomEstablishedEvent& event) {
            // Only the room that the matchmaker service names counts; a connection to another
            // room, or one without an id, asks for nothing.
            if (event.RoomId && *event.RoomId == CoreService().MatchmakerService.RoomId) {
                CoreService().MatchmakerService.RequestStatus().Forget();
            }
        });
    // The player's room tells of its state on the interface's channel.
    MessageBroker::Ui.Receive<UiPlayRoomSyncStateChangedEvent>().Subscribe(
        *this, [this](const UiPlayRoomSyncStateChangedEvent& event) {
            if (!IsCurrentState() || event.SyncState != SyncState::Error) return;
            // Cleared before the move because IsLocked reads it: a status left at AcceptingMatch
            // or PreGame would keep the state locked. With None, OnExit also cancels the search.
            currentStatus_ = MatchmakingStatus::None;
            MoveToUiBattlePrepareState();
        });
}

bool UiBattleMatchmakingState::IsForcedBot() const {
    const auto& tracker = GameWorld().Strategy().Player.EventsTracker();
    const auto victories = static_cast<std::int32_t>(tracker.GetCounterValue("VictoryTracker"));
    const auto defeats = static_cast<std::int32_t>(tracker.GetCounterValue("DefeatTracker"));
    // Numbers the coming battle from 1: two victories and one defeat make it battle 4, which tests
    // bit 4. The sum is taken in 64 bits so that two large counters cannot overflow, and battles
    // from 32 on are never forced.
    const std::int64_t battle = std::int64_t{victories} + defeats + 1;
    return battle > 0 && battle < static_cast<std::int64_t>(forcedBotBattles_.size()) &&
           forcedBotBattles_.test(static_cast<std::size_t>(battle));
}

void UiBattleMatchmakingState::UpdateSearchView() {
    auto& matchmaker = Canvas<UiMatchmakerCanvas>();
    if (IsForcedBot()) {
        matchmaker.SetPreGameView();
    } else {
        matchmaker.SetSearchingView();
    }
}

void UiBattleMatchmakingState::OnEnter() {
    UiState::OnEnter();
    // What the last visit saw says nothing of this one.
    currentStatus_ = MatchmakingStatus::None;
    // Entry and exit both count up. The first visit runs as 1, its exit makes 2 and the next entry
    // 3, so a retry still waiting with 1 matches no later visit. It must precede StartSearch,
    // which passes the number on.
    ++visit_;
    UpdateSearchView();
    DisposeOnExit.Add(Canvas<UiMatchmakerCanvas>().BattleButton.Subscribe([this] { OnBattleButtonClicked(); }));
    CoreService().MatchmakerService.RequestStatus().Forget();
    StartSearch();
}

void UiBattleMatchmakingState::OnExit() {
    UiState::OnExit();
    ++visit_;
    // Once a match is being accepted or prepared, leaving must not call it off, since the move to
    // the battle's loading also passes through here.
    if (currentStatus_ == MatchmakingStatus::None || currentStatus_ == MatchmakingStatus::Searching) CancelSearch();
}

bool UiBattleMatchmakingState::IsLocked() const {
    if (currentStatus_ == MatchmakingStatus::None || currentStatus_ == MatchmakingStatus::Searching) return false;
    // In the remaining statuses the state is locked unless the next state is exactly the battle's
    // loading; having no next state counts as locked.
    return !NextAvailableState || !NextAvailableState->IsExactly<UiBattleLoadingState>();
}

void UiBattleMatchmakingState::StartSearch() { StartSearchAsync(visit_).Forget(); }

engine::Task<> UiBattleMatchmakingState::StartSearchAsync(std::int32_t visit) {
    auto& matchmaker = CoreService().MatchmakerService;
    // Success only asks for the status, and what follows comes back through OnStatus. A failure is
    // logged and tried again after a second as a new task, for as long as both the visit number
    // and the current state still fit.
    const auto found = co_await matchmaker.FindGame(api::MatchType::TwoPlayers);
    if (!found.HasErrors()) {
        co_await matchmaker.RequestStatus();
        co_return;
    }
    Log().ErrorFormat("FindGame promise failed with error {0}", DescribeFailure(found.Error()));
    co_await engine::WaitSeconds(1);
    // A search of a visit that has ended stays stopped.
    if (visit == visit_ && IsCurrentState()) StartSearch();
}

void UiBattleMatchmakingState::CancelSearch() { CoreService().MatchmakerService.StopSearchingMatch().Forget(); }

void UiBattleMatchmakingState::OnStatus(const api::MatchmakerStatusEvent& event) {
    if (!IsCurrentState()) {
        // A status that shows the matchmaker still busy after this state was left stops the search
        // there. None needs no answer.
        if (event.Status != MatchmakingStatus::None) CancelSearch();
        return;
    }
    // Stored before the switch, because the button, IsLocked and OnExit all judge by it.
    currentStatus_ = event.Status;
    switch (event.Status) {
        case MatchmakingStatus::None:
            // The matchmaker has no search for the player, so one is begun again under the current
            // visit.
            StartSearch();
            UpdateSearchView();
            break;
        case MatchmakingStatus::Searching: UpdateSearchView(); break;
        case MatchmakingStatus::AcceptingMatch: AcceptMatch(); break;
        case MatchmakingStatus::PreGame: Canvas<UiMatchmakerCanvas>().SetPreGameView(); break;
        default: throw ArgumentOutOfRangeException("Status");
    }
}

void UiBattleMatchmakingState::AcceptMatch() {
    std::int32_t carId = 0;
    try {
        // The car's item id must be known before anything is sent. If the helper throws, the
        // failure is logged, no acceptance goes out and the view stays as it was.
        carId = UiCarsHelper::GetSquadCarItemId(GameWorld());
    } catch (const Exception& failure) {
        Log().Error(failure.Message());
        return;
    }
    CoreService()
        .MatchmakerService.AcceptMatchRequest(true, UiPlaycardsHelper::GetSquadPlaycardsIds(GameWorld()), carId)
        .Forget();
    // The helper is optional here, and without it the match is accepted all the same.
    if (auto* analytics = UiService().FindUiHelper<AnalyticsHelper>())
        analytics->SetFirstBattleTypeOfPlayer("multyPlayer");
    Canvas<UiMatchmakerCanvas>().SetPreGameView();
}

void UiBattleMatchmakingState::OnBattleButtonClicked() {
    if (currentStatus_ == MatchmakingStatus::AcceptingMatch || currentStatus_ == MatchmakingStatus::PreGame) {
        return Play(sound::SoundEventUi::Click_BuyFail);
    }
    Play(sound::SoundEventUi::Click_BoardClick_01);
    Log().Debug("Cancel search by user click");
    // No cancel is called here: the status is None or Searching at this point, so OnExit does it
    // during the move.
    MoveToUiBattlePrepareState();
}

void UiBattleMatchmakingState::MoveToUiBattlePrepareState() { DriveTo<UiBattlePrepareState>(); }

void UiBattleMatchmakingState::MoveToUiBattleLoadingState(const api::BattleInitializationEvent& event) {
    // The event is copied because the reference belongs to the sender, and it is set before the
    // move so that the next state finds it on entry.
    StateParameters().BattleInitializationEvent.Set(std::make_shared<api::BattleInitializationEvent>(event));
    DriveTo<UiBattleLoadingState>();
}

}  // namespace scorvex
