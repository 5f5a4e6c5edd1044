#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/hash_set.h"
#include "engine/core/owner.h"
#include "shared/server_api/player_room_messages.h"

namespace scorvex {

class CoreService;
class ILog;

/// Reads the player's feed of notifications and handles each once. Battle, league and season results are held until
/// the city's main screen takes them. The account remembers the time up to which everything has been handled.
class Notifications final : public engine::Owner {
public:
    static constexpr std::int32_t NotificationRequestLimitCount = 100;

    explicit Notifications(CoreService& coreService);

    void Subscribe();
    /// Asks the server for what is new, if connected.
    void UpdateNotifications();
    /// Takes in an answer of the feed.
    void LoadNotifications(const std::vector<api::NotificationMessageInfo>& received);

    /// Hands out the next notification that is held, and marks it handled.
    std::optional<api::NotificationMessageInfo> TryGetUnhandledNotification();
    void MarkNotificationHandled(const api::NotificationMessageInfo& notification);

    /// For a new account, the server's time when this is first read.
    DateTime LastHandledNotificationTime() const;
    void SetLastHandledNotificationTime(DateTime time);

    Text LastBattleRoomId;

private:
    void OnPlayerNotificationAddedEvent(const api::PlayerNotificationAddedEvent& playerNotificationAddedEvent);
    void HandleNotification(api::NotificationMessageInfo notification);
    void Act(const api::NotificationMessageInfo& notification);
    void AdvanceHandledTime();

    ILog& log_;
    CoreService& coreService_;
    /// From the feed, in the order received.
    std::vector<api::NotificationMessageInfo> notifications_;
    /// Pushed by the room, and not yet seen in the feed.
    std::vector<api::NotificationMessageInfo> playerEventNotifications_;
    HashSet<std::string> unhandledNotifications_;
    HashSet<std::string> handledNotifications_;
    std::optional<DateTime> lastReceivedNotificationTime_;
};

}  // namespace scorvex
