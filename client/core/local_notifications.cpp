/*
 * Thins out a batch of reminders so that those close in time do not crowd each other, then hands
 * the rest to the device. The merge works on a list local to the call, so reminders from an
 * earlier call are not compared with the new ones. Only Android devices are asked to schedule or
 * cancel; elsewhere the calls leave just log lines.
 */
#include "client/core/local_notifications.h"

#include <algorithm>

#include "base/clock.h"
#include "client/core/platform.h"
#include "client/net/logging/game_log.h"
#include "engine/device/device.h"

namespace scorvex {
namespace {

ILog& Log() { return GameLogManager::Default().GetLogger<LocalNotificationController>(LogGroup::Plugins); }

// The limit itself counts as close: 12:00 and 12:10 are, 12:00 and 12:11 are not. The order of the
// two does not matter.
bool AreClose(const LocalNotificationData& a, const LocalNotificationData& b) {
    return (a.TimeToShow - b.TimeToShow).Duration() <= LocalNotificationController::MergeNotificationFactor;
}

// A lower type value wins, and on a tie the one accepted first stays. With RaidCompleted (6)
// accepted for 12:00, FreeCasinoRoll (10) at 12:08 is refused, while Away1Day (1) at 12:08 passes.
bool CanAddNotification(const LocalNotificationData& candidate, const std::vector<LocalNotificationData>& accepted) {
    const bool verdict = std::ranges::none_of(accepted, [&](const LocalNotificationData& other) {
        return AreClose(candidate, other) && other.NotificationType <= candidate.NotificationType;
    });
    Log().DebugFormat("CanAddNotification {0} data [{1}, {2}]", verdict, candidate.NotificationType, candidate);
    return verdict;
}

}  // namespace

std::string LocalNotificationData::ToString() const {
    return Format("Title: {0}, NotificationType: {1}, TimeToShow: {2} ", Title, NotificationType, TimeToShow);
}

void LocalNotificationController::AddNotifications(const LocalNotifications& notifications) {
    std::vector<LocalNotificationData> accepted;
    for (const auto& [type, candidates] : notifications) {
        for (const auto& candidate : candidates) {
            Log().DebugFormat("notification element values {0} value {1}", type, candidate);
            // A displaced one is gone at once, and a refused one displaces nothing: no reminder is lost to one that is
            // not shown either.
            if (!CanAddNotification(candidate, accepted)) continue;
            // No type check is needed here: a close one of equal or lower value would have refused
            // the candidate above.
            std::erase_if(accepted, [&](const LocalNotificationData& weaker) { return AreClose(candidate, weaker); });
            accepted.push_back(candidate);
        }
    }
    for (const auto& notification : accepted) AddNotification(notification);
}

void LocalNotificationController::AddNotification(const LocalNotificationData& data) {
    Log().DebugFormat("AddNotification {0}", data);
    if (!Platform::IsAndroidDevice) return;
    engine::Device::Current().ScheduleNotification({.DelaySeconds = (data.TimeToShow - Clock::Now()).TotalSeconds(),
                                                    .Title = "Scorvex",
                                                    .Message = data.Title,
                                                    .Icon = "alarm-symbolic"});
}

void LocalNotificationController::ClearNotifications() {
    Log().Debug("ClearNotifications ");
    if (Platform::IsAndroidDevice) engine::Device::Current().CancelScheduledNotifications();
}

}  // namespace scorvex
