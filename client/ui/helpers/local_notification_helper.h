#pragma once

#include <string>

#include "client/core/local_notifications.h"
#include "client/core/ui_helper.h"

namespace scorvex {

/// Schedules the reminders that call the player back when the game goes to the background, and cancels them when it
/// returns. They are off unless the preference "localNotificationsEnabled" is 1.
class LocalNotificationHelper final : public UiHelper {
public:
    explicit LocalNotificationHelper(scorvex::UiService& uiService);

    /// Replaces what is scheduled. Does nothing during the tutorial, without a connection, or while switched off.
    void AddNotificationsToShow();
    void CancelNotifications() { localNotificationController_.ClearNotifications(); }
    /// At most one of each type, as the world stands now.
    LocalNotifications PlanNotifications();

    bool CanAddNotifications() const;
    bool TurnedOnInGameData() const;

    void AddNotificationsToShowFormCheats() { AddNotificationsToShow(); }
    void Init() { CancelNotifications(); }
    void OnApplicationExit() { AddNotificationsToShow(); }
    void OnApplicationPause(bool isPause);

private:
    void NewSeasonAvailable();
    void SpecialOfferEndsSoon();
    void RaidsCheck();
    void PlaycardsUpgrade();
    void FreeCasinoRoll();
    void Plan(LocalNotificationType type, TimeSpan delay, std::string title);

    LocalNotifications localNotifications_;
    LocalNotificationController localNotificationController_;
};

}  // namespace scorvex
