/*
 * Runs the hub while it is the current state: it connects the buttons of UiMainCanvas to moves
 * between states and decides what the player is shown on arrival. OnLoaded connects the hub's
 * buttons, while OnEnter connects the battle button for that visit alone. On entry a dynamic link
 * goes first; without one, HandleNotifications shows at most one thing, by a fixed priority. What
 * the next state needs travels in the state machine's Parameters or as an argument of the move, so
 * it is set before moving.
 */
#include "client/screens/hub/hub_state.h"

#include "client/core/core_service.h"
#include "client/core/services/sound/sound_manager.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/background/background_canvas.h"
#include "client/screens/hub/hub_canvas.h"
#include "client/screens/hub/location_map/location_map_canvas.h"
#include "client/screens/hub/offers/one_time_offer_canvas.h"
#include "client/screens/hub/top_panel/top_panel_canvas.h"
#include "client/screens/matchmaking/matchmaker_canvas.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/dynamic_links_helper.h"
#include "client/ui/helpers/league_helper.h"
#include "client/ui/helpers/location_helper.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/helpers/reward_helper.h"
#include "client/ui/helpers/special_offers_helper.h"
#include "client/ui/helpers/tournament_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcards_helper.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/scene/render_texture_camera_helper.h"
#include "shared/commands/strategy/checks/checks.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/model/localization_string.h"
#include "shared/data/strategy/campaign.h"
#include "shared/data/strategy/cars.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/playcards.h"
#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/raids.h"
#include "shared/data/strategy/training.h"
#include "shared/events/player_events.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

/// The record that a notification of that type must carry, or the failure that names both.
template <class T>
const T& ContentOf(const api::NotificationMessageInfo& notification, std::string_view failureText) {
    const auto* record = notification.Content.If<AnyRecord>();
    const T* content = record ? record->As<T>() : nullptr;
    // Thrown both when the content is not a record and when it is a record of another type.
    // Otherwise the result refers to the record that the notification carries, so callers read it
    // while the notification is still in scope.
    if (!content) throw NullReferenceException(std::string(failureText));
    return *content;
}

}  // namespace

// The first list names the canvases that this state works with, the second names other states.
// Every state that the methods below move to is in the second list, so a new move needs its state
// added there.
UiMainState::UiMainState(UiStateMachine& machine)
    : UiState(machine,
              Classes<UiBackgroundCanvas, UiLocationMapCanvas, UiMainCanvas, UiMatchmakerCanvas, UiTopPanelCanvas,
                      UiSpecialOffersOneTimeShowCanvas>(),
              Classes<UiBankState, UiRewardState, UiCarRewardState, UiSettingsState, UiCasinoWheelState,
                      UiDailyQuestState, UiTournamentState, UiLeagueChangedState, UiLeagueRewardState, UiRatingsState,
                      UiCheatsState, UiGangState, UiBattlePrepareState, UiWaitBattleState, UiSingleSelectState,
                      UiGlobalMapState, UiAchievementsState, UiPlaycardUnlockedState, UiTrainingState, UiComicsState,
                      UiPlaycardLevelUpListState, UiPlaycardManagementState>()) {}

void UiMainState::Initialize() {
    UiState::Initialize();
    MessageBroker::Strategy.Receive<api::PlayerNotificationAddedEvent>().Subscribe(*this, [this](const auto&) {
        // On any other screen the event is passed over here, and OnEnter looks for notifications
        // when the player comes back.
        if (IsCurrentState()) HandleNotifications();
    });
}

void UiMainState::OnLoaded() {
    UiState::OnLoaded();
    auto& hub = Canvas<UiMainCanvas>();
    // Every connection is tied to this state as its owner.
    const auto on = [this](engine::Button& button, auto action) { button.Clicked.Connect(*this, std::move(action)); };
    on(hub.GlobalMapButton(), [this] { StateMachine().MoveToUiGlobalMapState(nullptr); });
    on(hub.BankButton(), [this] { OpenBank(); });
    on(hub.SocialButton(), [this] { OnSocialButtonClicked(); });
    on(hub.PromoButton(), [this] { OnPromoClicked(); });
    on(hub.ArmoryButton(),
       [this] { StateMachine().MoveToUiGangState(WeaponType::None, GangScreenMode::Gang, nullptr); });
    on(hub.TrainingButton(), [this] { OnTrainingClicked(); });
    on(hub.CasinoButton(), [this] { StateMachine().MoveToUiCasinoWheelState(); });
    on(hub.SettingsButton(), [this] { OpenSettings(); });
    on(hub.QuestsButton(), [this] { StateMachine().MoveToUiDailyQuestState(); });
    on(hub.AchievementsButton(), [this] { StateMachine().MoveToUiAchievementsState(); });
    on(hub.LeaguesButton(), [this] { OnLeaguesClicked(); });
    on(hub.TournamentsButton(), [this] { OnTournamentsClicked(); });
    // There is no test here, since UpdateLockStatuses shows clans as locked in every case.
    on(hub.ClanButton(), [this, &hub] {
        ExplainLocked(Localization().ClanLockedPopUp(), PopUpPosition::Right, hub.ClanButton(), {100, 0, 0});
    });
    on(hub.OpenLeftPanelButton(), [this] { OpenLeftPanel(); });
}

void UiMainState::OnEnter() {
    UiState::OnEnter();
    StateMachine().Parameters.LocationMap.SetSilently(UiHelper<LocationHelper>().GetLastUsedLocationMap());
    // This subscription is made anew at each entry and disposed of on exit. If it were kept, every
    // visit would add one more handler to a single press.
    DisposeOnExit.Add(Canvas<UiMatchmakerCanvas>().BattleButton.Subscribe([this] { OnBattleButtonClicked(); }));
    // A failure to play the music is logged and goes no further, so the hub still opens.
    try {
        NewSoundManager::Instance().PlaySound(sound::SoundEventMusic::CityMusic);
    } catch (const std::exception& failure) {
        Log().Error(failure.what());
    }

    auto& links = UiHelper<DynamicLinksHelper>();
    // A link takes the place of the notifications on this entry, so that the two do not compete
    // for the screen.
    if (links.HaveDynamicLink()) {
        links.MainStateOpened();
    } else {
        HandleNotifications();
    }
    Canvas<UiMatchmakerCanvas>().SetIdleView();
    UiHelper<UiSpecialOffersHelper>().CheckForSpecialOffer();
    // Skin cards subscribe to this render type for their effects. All such subscriptions end here,
    // so a card shown on the hub has to subscribe after this point.
    RenderTextureCameraHelper::Instance().UnSubscribeAll(RenderType::ValentineMiddleCard);
}

void UiMainState::OnExit() {
    UiState::OnExit();
    StrategyGameService().TryRefreshDailyQuests();
}

// The checks run from most to least urgent, and the first that finds something ends the call, so
// that screens do not pile up. During the tutorial none of them runs.
void UiMainState::HandleNotifications() {
    if (UiService().Layer.IsTutorial()) return;
    if (StrategyGameService().CheckStartedMissions()) return;

    // A notification of any type ends the call, even one that is only logged; league events,
    // advice and offers then wait for a later call.
    if (auto notification = CoreService().Notifications.TryGetUnhandledNotification()) {
        using enum api::NotificationMessageType;
        switch (notification->Type) {
            // A completed battle shows nothing here, so all the checks start again from the top.
            // This relies on the same notification not being handed out a second time.
            case BattleCompleted: HandleNotifications(); break;
            case LeagueChanged: {
                const auto& changed = ContentOf<PlayerLeagueChangedEvent>(
                    *notification, "NotificationMessageType.LeagueChanged PlayerLeagueChangedEvent");
                // This event and the cancelled season are only published. A finished season is the
                // one case here that also moves to another state.
                MessageBroker::Ui.Publish(UiLeagueChangedEvent{.seasonId = changed.SeasonId,
                                                               .leagueId = changed.LeagueId,
                                                               .previousLeagueId = changed.PreviousLeagueId});
                break;
            }
            case SeasonCanceled: {
                const auto& canceled = ContentOf<PlayerSeasonCanceledEvent>(
                    *notification, "NotificationMessageType.SeasonCanceled PlayerSeasonCanceledEvent");
                MessageBroker::Ui.Publish(UiSeasonCanceledEvent{.seasonId = canceled.SeasonId});
                break;
            }
            case SeasonFinished: {
                const auto& finished = ContentOf<PlayerSeasonFinishedEvent>(
                    *notification, "NotificationMessageType.SeasonFinished PlayerSeasonFinishedEvent");
                // The event is shared because it is used twice: the bus gets it first, then the
                // reward state gets the pointer and can hold it after this call ends.
                auto event = std::make_shared<UiSeasonFinishedEvent>(UiSeasonFinishedEvent{
                    .seasonId = finished.SeasonId,
                    .leagueId = finished.LeagueId,
                    .place = finished.Place,
                    .reward = finished.Reward,
                });
                MessageBroker::Ui.Publish(*event);
                StateMachine().MoveToUiLeagueRewardState(event);
                break;
            }
            default:
                // Tested first, so that the type's name is not looked up when the line would not
                // be written.
                if (Log().IsInfoEnabled()) {
                    Log().InfoFormat("NotificationMessageType {0} is unhandled", EnumName(notification->Type));
                }
                break;
        }
        return;
    }

    if (UiHelper<UiLeagueHelper>().CheckEventsOnMainStateOpen()) return;
    if (UiHelper<UiMarkerHelper>().MoveToStateFromBattleLostAdvice()) return;

    auto offers = UiHelper<UiSpecialOffersHelper>().HaveSpecialOfferToShowOnMain();
    // Reached only when nothing above had anything to show. The canvas runs by itself and this
    // method does not wait for it.
    if (!offers.empty()) Canvas<UiSpecialOffersOneTimeShowCanvas>().ShowSpecialOffers(std::move(offers)).Forget();
}

void UiMainState::OnTrainingClicked() { StateMachine().MoveToUiTrainingState(GangScreenMode::Training, nullptr); }

// A press leads to the battle screen only if no tournament reward is waiting and the squad has
// both cards and a car. Each of these cases is settled in turn, and the press ends at the first
// that fails.
void UiMainState::OnBattleButtonClicked() {
    auto& tournaments = UiHelper<TournamentHelper>();
    if (tournaments.EventIsActive() && UiHelper<RewardHelper>().IsTournamentPendingRewardAvailable()) {
        ShowTournamentRewardNotification();
        return;
    }

    auto squad = std::make_shared<SquadData>();
    const auto ids = UiPlaycardsHelper::GetSquadPlaycardIds(GameWorld());
    if (ids.empty()) {
        Log().Error("For some reason we had a user with empty squad, trying to fill it");
        return;
    }
    const auto& cards = Dereference(CoreService().ItemsCache).PlaycardCardsData;
    // Slot i belongs to id i: a card missing from the cache leaves an empty slot and does not
    // shift the others. Ids beyond the squad's size are ignored.
    for (std::size_t i = 0; i < ids.size() && i < SquadData::Size; ++i) {
        const auto* card = cards.Find(ids[i]);
        squad->Squad[i] = card ? *card : nullptr;
    }

    const Text carId = UiCarsHelper::GetSquadCarTemplateId(GameWorld());
    if (carId && !carId->empty()) {
        squad->CarTemplate = GameData().FindCarTemplate(*carId);
        // Stored before the move, so that the squad is in place when the next state is entered.
        StateMachine().Parameters.SquadData.SetSilently(squad);
        StateMachine().MoveToUiBattlePrepareState();
        return;
    }
    // Without a squad car, the first car that has both its entity and its component is put in the
    // squad, and the loop stops there. This press does not go on to battle; once the squad has its
    // car, another press can.
    for (const auto& [id, car] : CoreService().ItemsCache->CarCardsData) {
        if (!car->Entity || !car->CarComponent) continue;
        SetCarToSquadCommand command;
        command.CarItemId = car->CarComponent->Id;
        StrategyGameService().TryExecute(std::move(command));
        break;
    }
    Log().Error("For some reason we had a user with empty squad car, trying to fill it");
}

void UiMainState::ShowTournamentRewardNotification() { ShowTournamentReward().Forget(); }

// The move waits for the notification to finish, so the player reads it before the screen changes.
engine::Task<> UiMainState::ShowTournamentReward() {
    auto strings = Localization();
    co_await UiHelper<UiPopUpHelper>()
        .ShowNotification(strings.TournamentEventTab(), strings.TournamentReceivePendingReward(),
                          strings.TournamentPendingRewardButton())
        .AsTask();
    TryToMoveToTournamentState();
}

void UiMainState::TryToMoveToTournamentState() {
    // Asked again although the press already checked it, because the event may end while the
    // notification is open.
    if (UiHelper<TournamentHelper>().EventIsActive()) StateMachine().MoveToUiTournamentState();
}

void UiMainState::ShowUiBlocker() { Canvas<UiTopPanelCanvas>().ShowUiBlockerForLeftPanel(); }

void UiMainState::OpenLeftPanel() {
    // The blocker goes up before the panel starts to slide in. CloseLeftPanel plays the closing
    // animation and leaves the blocker alone.
    ShowUiBlocker();
    Canvas<UiMainCanvas>().OpenLeftPanel();
}

void UiMainState::CloseLeftPanel() { Canvas<UiMainCanvas>().CloseLeftPanel(); }

// Opens on the special offers only if there is a new one. A press on the promo button goes to the
// offer on show instead.
void UiMainState::OpenBank() {
    StateMachine().MoveToUiBankState(UiHelper<UiMarkerHelper>().HaveNewSpecialOffer() ? BankMode::SpecialOffer
                                                                                      : BankMode::Gold);
}

void UiMainState::OnPromoClicked() {
    const SpecialOffer* offer = Canvas<UiMainCanvas>().CurrentSpecialOffer();
    // The offer goes both into the shared parameters and into the move itself.
    StateMachine().Parameters.SpecialOffer.SetSilently(offer);
    StateMachine().MoveToUiBankState(BankMode::SpecialOffer, offer);
}

void UiMainState::OpenSettings() { StateMachine().MoveToUiSettingsState(); }

void UiMainState::OnLeaguesClicked() {
    // Asked anew at the press, since the lock on the icon shows how things stood at its last
    // update. The tournaments button below works the same way.
    if (strategy::Check::IsSeasonsUnlocked(StrategyGameService())) return StateMachine().MoveToUiRatingsState();
    ExplainLocked(Localization().SeasonLocked(), PopUpPosition::Right, Canvas<UiMainCanvas>().LeaguesButton(),
                  {100, 0, 0});
}

void UiMainState::OnTournamentsClicked() {
    if (UiHelper<TournamentHelper>().GetCurrentTournamentWithShopOpened()) {
        return StateMachine().MoveToUiTournamentState();
    }
    ExplainLocked(Localization().TournamentLocked(), PopUpPosition::Up, Canvas<UiMainCanvas>().TournamentsButton(),
                  {0, 100, 0});
}

// The offset pushes the pop-up further towards the side it opens on: callers pass 100 along x for
// Right and 100 along y for Up.
void UiMainState::ExplainLocked(const std::string& text, PopUpPosition side, engine::Button& button,
                                engine::Vec3 offset) {
    UiHelper<UiPopUpHelper>().ShowBlobPopUp(text, side, button.GetNode(), offset);
}

}  // namespace scorvex
