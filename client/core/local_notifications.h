#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "base/enums.h"

namespace scorvex {

/// Of two notifications that fall close together, the lower value is shown.
enum class LocalNotificationType : std::uint8_t {
    Away1Day = 1,
    Away3Day,
    Away5Day,
    NewEventStarted,
    NewSeasonAvailable,
    RaidCompleted,
    SpecialOfferEndsSoon,
    RaidCanBeStarted,
    PlaycardCanBeUpgraded,
    FreeCasinoRoll,
};
SCORVEX_ENUM(LocalNotificationType, Away1Day, Away3Day, Away5Day, NewEventStarted, NewSeasonAvailable, RaidCompleted,
             SpecialOfferEndsSoon, RaidCanBeStarted, PlaycardCanBeUpgraded, FreeCasinoRoll)

struct LocalNotificationData {
    LocalNotificationType NotificationType{};
    /// In the device's local time.
    DateTime TimeToShow;
    /// The text of the message.
    std::string Title;

    std::string ToString() const;
};

using LocalNotifications = Dictionary<LocalNotificationType, std::vector<LocalNotificationData>>;

/// Schedules the reminders that the device shows while the player is away.
class LocalNotificationController {
public:
    static constexpr TimeSpan MergeNotificationFactor = TimeSpan::FromMinutes(10);

    /// Schedules those that are not within `MergeNotificationFactor` of a more important one.
    void AddNotifications(const LocalNotifications& notifications);
    void AddNotification(const LocalNotificationData& data);
    void ClearNotifications();
};

}  // namespace scorvex
