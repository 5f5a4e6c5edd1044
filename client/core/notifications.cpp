/*
 * Brings two streams together: the feed, requested from the server, and single notifications
 * pushed by the room. Both end in HandleNotification, which tells the UI, acts on the content, and
 * marks the notification handled unless it is held for the main screen. Ids sort the pending from
 * the handled, while a stored time moves forward along the feed up to the first one not yet
 * handled. Handling publishes events and can lead back into these methods, so the lists and sets
 * are updated before control is passed on.
 */
#include "client/core/notifications.h"

#include <algorithm>

#include "client/core/core_service.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/core/ui_layer.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/ui_events.h"
#include "client/net/logging/game_log.h"
#include "client/net/rooms/battle_room_client.h"
#include "client/net/rooms/player_room_client.h"

namespace scorvex {
namespace {

using api::NotificationMessageInfo;
using api::NotificationMessageType;

// A stored moment is its ticks, with its kind in the two top bits.
constexpr int KindShift = 62;

// Local time is turned into UTC first, since Unpack can give back only Unspecified or UTC.
std::int64_t Pack(DateTime time) {
    if (time.Kind == DateTimeKind::Local) time = time.ToUniversalTime();
    return time.Ticks | static_cast<std::int64_t>(time.Kind) << KindShift;
}

std::optional<DateTime> Unpack(std::int64_t packed) {
    const auto ticks = packed & ((std::int64_t{1} << KindShift) - 1);
    // Ticks past the last possible date mean that the number is not a stored moment;
    // LastHandledNotificationTime then uses the server's time.
    if (ticks > DateTime::MaxValue.Ticks) return std::nullopt;
    return DateTime{ticks, packed == ticks ? DateTimeKind::Unspecified : DateTimeKind::Utc};
}

bool IsHeldForMainScreen(NotificationMessageType type) {
    using enum NotificationMessageType;
    return type == BattleCompleted || type == LeagueChanged || type == SeasonCanceled || type == SeasonFinished;
}

bool Holds(const std::vector<NotificationMessageInfo>& list, const NotificationMessageInfo& notification) {
    return std::ranges::find(list, notification) != list.end();
}

template <class T>
const T& ContentOf(const NotificationMessageInfo& notification) {
    return notification.Content.Get<AnyRecord>().Get<T>();
}

template <class... Events>
void UpdateOn(Notifications& notifications) {
    const auto update = [&notifications](const auto&) { notifications.UpdateNotifications(); };
    (MessageBroker::Ui.Receive<Events>().Subscribe(notifications, update), ...);
}

}  // namespace

Notifications::Notifications(CoreService& coreService)
    : log_(GameLogManager::Default().GetLogger<Notifications>(LogGroup::GameHelpers)), coreService_(coreService) {}

void Notifications::Subscribe() {
    auto& ui = MessageBroker::Ui;
    UpdateOn<UiGameInitializedEvent, UiConnectionToRoomEstablishedEvent, UiBattleCompleteEvent>(*this);
    ui.Receive<UiConnectionStateChangedEvent>().Subscribe(*this, [this](const auto& event) {
        if (event.ConnectionState == ConnectionState::Connected) UpdateNotifications();
    });
    ui.Receive<UiConnectionToRoomLostEvent>().Subscribe(*this, [this](const auto& event) {
        if (event.IsClosed && event.RoomId == LastBattleRoomId) UpdateNotifications();
    });
    ui.Receive<UiJoinedToBattleRoomEvent>().Subscribe(
        *this, [this](const auto& event) { LastBattleRoomId = event.battleRoom->RoomId; });
    MessageBroker::Strategy.Receive<api::PlayerNotificationAddedEvent>().Subscribe(
        *this, [this](const auto& event) { OnPlayerNotificationAddedEvent(event); });
}

DateTime Notifications::LastHandledNotificationTime() const {
    const auto now = coreService_.ConnectionService.ServerTime;
    const auto packed = coreService_.CustomState.GetLong(CustomStateKey::LastHandledNotificationTime, Pack(now));
    return Unpack(packed).value_or(now);
}

void Notifications::SetLastHandledNotificationTime(DateTime time) {
    coreService_.CustomState.SetCustomState(CustomStateKey::LastHandledNotificationTime, Pack(time), false);
}

void Notifications::UpdateNotifications() {
    const auto& connection = coreService_.ConnectionService;
    if (connection.IsDisconnected()) return;

    // Within a session the feed is read on from the last one received, which can lie beyond the
    // handled time while a held notification keeps that back. The stored time serves just for the
    // start.
    const auto from = lastReceivedNotificationTime_ ? *lastReceivedNotificationTime_ : LastHandledNotificationTime();
    connection.StrategyGameInstance->Player
        ->RequestNotifications(from, DateTime::MaxValue, NotificationRequestLimitCount)
        .LogErrors()
        .ContinueWith(*this,
                      [this](const Promise<api::NotificationFeedResponse>& feed) {
                          // A failed answer changes nothing, so the next update asks from the same
                          // time again.
                          if (!feed.HasErrors() && feed.GetResult().Messages) {
                              LoadNotifications(*feed.GetResult().Messages);
                          }
                      })
        .LogErrors();
}

void Notifications::LoadNotifications(const std::vector<NotificationMessageInfo>& received) {
    log_.DebugFormat("NotificationMessageInfo received: notifications count is {0}", received.size());
    if (received.empty()) return;

    for (const auto& notification : received) {
        if (Holds(notifications_, notification)) continue;
        notifications_.push_back(notification);
        log_.DebugFormat("new NotificationMessageInfo received: {0}", notification);
        // One that the room pushed before was handled then; it now just moves from the pushed list
        // to the feed list, where it can move the handled time.
        const bool wasPushed = std::erase(playerEventNotifications_, notification) > 0;
        if (!wasPushed) HandleNotification(notification);
    }
    // The feed must come oldest first, because the last entry is taken for the newest and the next
    // request starts from it.
    lastReceivedNotificationTime_ = received.back().CreationDate;
    MessageBroker::Ui.Publish(UiNotificationsChangedEvent{.count = static_cast<std::int32_t>(received.size())});
    // Needed for those handled when they were pushed: they were not in the feed list then, so
    // their handling could not move the time past them.
    AdvanceHandledTime();
}

void Notifications::OnPlayerNotificationAddedEvent(
    const api::PlayerNotificationAddedEvent& playerNotificationAddedEvent) {
    const auto& notification = *playerNotificationAddedEvent.message;
    if (Holds(notifications_, notification)) return;
    // Stored before it is handled, because TryGetUnhandledNotification looks up the content in
    // this list and a listener may ask for it at once.
    if (!Holds(playerEventNotifications_, notification)) playerEventNotifications_.push_back(notification);
    HandleNotification(notification);
}

// Taken by value, so that changes to the lists while listeners run cannot invalidate it.
void Notifications::HandleNotification(NotificationMessageInfo notification) {
    const auto& id = OrEmpty(notification.Id);
    if (unhandledNotifications_.Contains(id)) {
        return log_.DebugFormat("HandleNotification unhandledNotifications already contains {0} id {1}", notification,
                                id);
    }
    if (handledNotifications_.Contains(id)) {
        return log_.DebugFormat("HandleNotification handledNotifications already contains {0} id {1}", notification,
                                id);
    }

    // Added before the event goes out, so that a second call for the same id made by a listener
    // ends at the checks above.
    unhandledNotifications_.Add(id);
    MessageBroker::Ui.Publish(UiNotificationGettedEvent{.notification = notification});
    Act(notification);
    if (!IsHeldForMainScreen(notification.Type)) MarkNotificationHandled(notification);
}

void Notifications::Act(const NotificationMessageInfo& notification) {
    using enum NotificationMessageType;
    switch (notification.Type) {
        case JoinedToClan:
            return MessageBroker::Ui.Publish(
                UiJoinedClanEvent{.clanId = ContentOf<api::PlayerJoinedToClanEvent>(notification).ClanId});
        case ServerMessage: return MessageBroker::Strategy.Publish(ContentOf<api::ServerMessageEvent>(notification));
        case ServerShutdownMessage: {
            const auto& content = ContentOf<api::ServerMessageEvent>(notification);
            // The server's own time goes along, as MatchmakerService needs it to tell whether the
            // countdown is still running.
            return MessageBroker::Ui.Publish(UiServerShutdownMessageEvent{
                .message = content.Message, .countDown = content.Countdown, .messageServerTime = content.ServerTime});
        }
        case RewardAwarded: return coreService_.UiService.Layer.RequestPendingRewards();
        default:
            // Types from BattleCompleted to SeasonFinished need no action here, which relies on
            // their order in the enum. For a type outside that range the exception skips the
            // marking in HandleNotification.
            if (notification.Type < BattleCompleted || notification.Type > SeasonFinished) {
                throw ArgumentOutOfRangeException("notification");
            }
    }
}

void Notifications::MarkNotificationHandled(const NotificationMessageInfo& notification) {
    unhandledNotifications_.Remove(OrEmpty(notification.Id));
    handledNotifications_.Add(OrEmpty(notification.Id));
    AdvanceHandledTime();
}

// Moves the stored time along the feed and stops at the first one not handled. With entries at
// 10:00, 10:05 and 10:10 and the second held, the time stays at 10:00 although the third is
// handled; once the second is taken, it goes to 10:10.
void Notifications::AdvanceHandledTime() {
    const auto before = LastHandledNotificationTime();
    for (std::size_t i = 0; i < notifications_.size(); ++i) {
        // Indexed and copied, because handling may bring new entries into the list, which would
        // invalidate an iterator or a reference.
        const auto notification = notifications_[i];
        if (notification.CreationDate <= before) continue;
        if (!handledNotifications_.Contains(OrEmpty(notification.Id))) {
            HandleNotification(notification);
            break;
        }
        SetLastHandledNotificationTime(notification.CreationDate);
    }

    const auto after = LastHandledNotificationTime();
    if (after == before) return UpdateNotifications();

    if (lastReceivedNotificationTime_ == after) {
        handledNotifications_.clear();
        unhandledNotifications_.clear();
    }
    // This also sends the handled time to the server.
    coreService_.CustomState.SetCustomState(CustomStateKey::HandledNotifications, Join(",", handledNotifications_));
}

std::optional<NotificationMessageInfo> Notifications::TryGetUnhandledNotification() {
    for (const auto* list : {&notifications_, &playerEventNotifications_}) {
        const auto found = std::ranges::find_if(
            *list, [this](const auto& one) { return unhandledNotifications_.Contains(OrEmpty(one.Id)); });
        if (found == list->end()) continue;
        // Copied, as marking it can change the list that it was found in.
        auto notification = *found;
        MarkNotificationHandled(notification);
        return notification;
    }
    return std::nullopt;
}

}  // namespace scorvex
