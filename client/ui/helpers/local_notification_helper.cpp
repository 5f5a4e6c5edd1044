/*
 * Plans reminders from the state of the game world and hands them to the notification controller
 * when the application pauses or quits. AddNotificationsToShow checks that reminders are possible
 * and allowed, clears the old ones and schedules the result of PlanNotifications. That method
 * empties localNotifications_ and runs the separate checks, each of which adds its reminder
 * through Plan or leaves it out. Coming back from a pause, or finishing initialization, cancels
 * what was scheduled.
 */
#include "client/ui/helpers/local_notification_helper.h"

#include <algorithm>
#include <optional>

#include "base/clock.h"
#include "client/core/core_service.h"
#include "client/net/bus/session_events.h"
#include "client/ui/helpers/helpers_log.h"
#include "client/ui/helpers/location_helper.h"
#include "client/ui/helpers/process_helper.h"
#include "client/ui/models/items_cache.h"
#include "client/ui/models/playcards_helper.h"
#include "engine/device/device.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/global_settings.h"
#include "shared/data/strategy/leagues.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

using Type = LocalNotificationType;

constexpr std::string_view EnabledKey = "localNotificationsEnabled";
constexpr TimeSpan Minute = TimeSpan::FromMinutes(1);
constexpr TimeSpan Hour = TimeSpan::FromHours(1);

ILog& Log() { return LogOf<LocalNotificationHelper>(); }

}  // namespace

// Pause and quit may both arrive in one session; the second replaces the reminders of the first,
// as scheduling clears them beforehand. Initialization clears those left from an earlier run.
LocalNotificationHelper::LocalNotificationHelper(scorvex::UiService& uiService) : UiHelper(uiService) {
    auto& ui = MessageBroker::Ui;
    ui.Receive<UiOnApplicationQuitEvent>().Subscribe(*this, [this](const auto&) { OnApplicationExit(); });
    ui.Receive<UiOnApplicationPauseEvent>().Subscribe(*this,
                                                      [this](const auto& event) { OnApplicationPause(event.isPause); });
    ui.Receive<UiGameInitializedEvent>().Subscribe(*this, [this](const auto&) { Init(); });
}

void LocalNotificationHelper::OnApplicationPause(bool isPause) {
    if (isPause) {
        AddNotificationsToShow();
    } else {
        CancelNotifications();
    }
}

bool LocalNotificationHelper::TurnedOnInGameData() const {
    return GameData().GameFunctionalToggles().LocalNotificationsToggle;
}

// Both the player's preference and the toggle in the game data must be on. A missing key gives an
// empty optional, which never equals 1, so it counts as off.
bool LocalNotificationHelper::CanAddNotifications() const {
    const auto& preferences = engine::Device::Current().GetPreferences();
    const auto stored = preferences.HasKey(EnabledKey) ? std::optional(preferences.GetInt(EnabledKey)) : std::nullopt;
    const bool canAdd = stored == 1 && TurnedOnInGameData();
    Log().DebugFormat("CanAddNotifications canAdd {0} TurnedOnInGameData {1} has key {2} key Value {3}", canAdd,
                      TurnedOnInGameData(), stored.has_value(), stored);
    return canAdd;
}

void LocalNotificationHelper::AddNotificationsToShow() {
    // The world is tested before anything that reads it, since the application can pause before a
    // world exists.
    const auto& world = StrategyGameService().GameWorld;
    if (!world || !world->Strategy().Player.IsTutorialCompleted()) return;
    if (CoreService.ConnectionService.IsDisconnected() || !CanAddNotifications()) return;
    // Reached only after all the checks, so a call that is turned away leaves earlier reminders
    // scheduled.
    CancelNotifications();
    localNotificationController_.AddNotifications(PlanNotifications());
}

LocalNotifications LocalNotificationHelper::PlanNotifications() {
    // Without this, a reminder whose condition no longer holds would survive from the previous
    // plan, because the checks below only set entries and never remove them.
    localNotifications_.clear();
    const auto texts = GameData().LocalizationStrings();
    // The texts are numbered by reminder, not by day.
    Plan(Type::Away1Day, TimeSpan::FromDays(1), texts.Away1DayLocalNotification());
    Plan(Type::Away3Day, TimeSpan::FromDays(3), texts.Away2DayLocalNotification());
    Plan(Type::Away5Day, TimeSpan::FromDays(5), texts.Away3DayLocalNotification());
    NewSeasonAvailable();
    SpecialOfferEndsSoon();
    RaidsCheck();
    PlaycardsUpgrade();
    FreeCasinoRoll();
    return localNotifications_;
}

// Takes the first listed season that starts after the server's present time; one starting at this
// very moment no longer counts. With no such season there is no reminder.
void LocalNotificationHelper::NewSeasonAvailable() {
    const DateTime now = CoreService.ConnectionService.ServerTime;
    const Season* next = GameData().GetSeasons().Find([&](const Season& season) { return season.Start() > now; });
    if (!next) return;
    Plan(Type::NewSeasonAvailable, next->Start() - now,
         GameData().LocalizationStrings().NewSeasonAvailableLocalNotification());
}

void LocalNotificationHelper::SpecialOfferEndsSoon() {
    const Entity* shopEntity = GameWorld().World.TagManager.GetEntity(ShopHelper::SHOP_TAG);
    const auto shop = shopEntity ? shopEntity->GetComponent<ShopComponent>() : nullptr;
    // The empty check must come before begin() is dereferenced below. Only the first active offer
    // is considered, even if several are running.
    if (!shop || shop->ActiveSpecialOffers.empty()) return;
    // The offer's own end: the shop's single-offer expiry belongs to old worlds, and their conversion empties it.
    const auto& [offerId, expiration] = *shop->ActiveSpecialOffers.begin();
    // An offer that the game data doesn't know gets no reminder.
    if (!GameData().HasSpecialOffer(offerId)) return;

    // An hour before the end, and a minute for the clocks to agree; with less left the reminder would come after the
    // offer has gone.
    const TimeSpan left = TimeSpan{expiration} - GameWorld().Time.Span();
    if (left <= Hour + Minute) return;
    // With 3 hours left the delay is 2 hours and 1 minute, which falls 59 minutes before the end.
    // With 61 minutes left the check above has already returned.
    Plan(Type::SpecialOfferEndsSoon, left - Hour + Minute,
         GameData().LocalizationStrings().SpecialOfferEndsSoonLocalNotification());
}

// Looks for the started raid that ends first. Raids with 10 and 25 minutes left give a reminder in
// 11 minutes; one that is already over counts as zero and gives 1 minute.
void LocalNotificationHelper::RaidsCheck() {
    const auto& processes = UiService.UiHelper<ProcessHelper>();
    std::optional<TimeSpan> soonest;
    for (const Entity& entity : processes.Processes().List(ProcessType::Raid)) {
        const auto& raid = entity.RequireComponent<ProcessComponent>();
        if (!processes.ProcessIsStarted(raid.Id)) continue;
        // Clamped so that a raid past its end can't produce a negative delay.
        const TimeSpan left = std::max(TimeSpan{raid.EndTime} - GameWorld().Time.Span(), TimeSpan::Zero);
        // For the first raid value_or supplies its own time, so the minimum is taken against
        // itself.
        soonest = std::min(left, soonest.value_or(left));
    }
    // No started raid means neither reminder, so the one for starting a raid also depends on
    // another raid being under way.
    if (!soonest) return;

    const auto texts = GameData().LocalizationStrings();
    Plan(Type::RaidCompleted, *soonest + Minute, texts.RaidCompletedLocalNotification());
    const auto& locations = UiService.UiHelper<LocationHelper>();
    if (locations.CanUseDroneOnAnyLocation() && locations.HasFreeGang()) {
        Plan(Type::RaidCanBeStarted, Minute, texts.RaidCanBeStartedLocalNotification());
    }
}

// The first playcard that can be upgraded is enough, and the search ends there. Playcards that the
// player doesn't own or has maxed are passed over.
void LocalNotificationHelper::PlaycardsUpgrade() {
    const auto& items = GameWorld().Strategy().Items;
    for (const auto& [id, playcard] : CoreService.ItemsCache->PlaycardCardsData) {
        const auto& owned = playcard->PlaycardComponent;
        if (!owned || UiPlaycardsHelper::IsPlaycardMaxed(*owned, GameData())) continue;
        const auto* level = GameData().FindPlaycardLevelTemplate(owned->Level);
        if (!level) throw NullReferenceException("currentPlaycardLevel is null");

        const auto& cost = level->CostOfUpgrade;
        // Both the cards and the price must be at hand: with 20 cards needed, 19 are too few
        // however much of the cost item the player holds.
        if (playcard->CardQuantity() >= level->PlaycardsForUpgrade &&
            items.GetQuantity(cost->Item->Id) >= cost->Quantity) {
            return Plan(Type::PlaycardCanBeUpgraded, TimeSpan::FromMinutes(15),
                        GameData().LocalizationStrings().PlaycardCanBeUpgradedLocalNotification());
        }
    }
}

void LocalNotificationHelper::FreeCasinoRoll() {
    const auto& player = GameWorld().Strategy().Player;
    // A roll that is already waiting is announced after a minute; otherwise the delay is the time
    // until free rolls are next updated.
    const TimeSpan delay = player.GetRouletteFreeRolls() > 0 ? Minute : player.GetNextRouletteFreeRollsUpdateTime();
    Plan(Type::FreeCasinoRoll, delay, GameData().LocalizationStrings().FreeCasinoRollLocalNotification());
}

// The checks pass a delay instead of a moment, and only here is it added to the device's clock. A
// difference between server and device time therefore doesn't shift the reminder. Set stores a
// single entry for the type.
void LocalNotificationHelper::Plan(LocalNotificationType type, TimeSpan delay, std::string title) {
    const LocalNotificationData data{type, Clock::Now() + delay, std::move(title)};
    localNotifications_.Set(type, {data});
    Log().DebugFormat("{0} {1}", type, data);
}

}  // namespace scorvex
