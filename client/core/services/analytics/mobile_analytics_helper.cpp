/*
 * Registers one component as the way to the mobile analytics service and forwards events once that
 * service is usable. `OnCreated` starts a dependency check, whose status reaches
 * `OnDependenciesChecked` on the main thread and sets `Initialized`. Until that is true, `CanSend`
 * holds back events and the user id alike. Events of the base class come in through `OtherEvents`,
 * pass `SendCustomEvent` and get their types in `TypedParameters`.
 */
#include "client/core/services/analytics/mobile_analytics_helper.h"

#include <cmath>

#include "client/core/platform.h"
#include "client/core/services/analytics/analytics_services.h"
#include "client/net/logging/game_log.h"
#include "engine/core/engine.h"

namespace scorvex {

MobileAnalyticsHelper* MobileAnalyticsHelper::Instance() { return AnalyticsServices::Current().MobileHelper.Get(); }

MobileAnalyticsHelper::MobileAnalyticsHelper()
    : EventTracker({.MapId = "mapId",
                    .TurnsNumber = "turnsNumber",
                    .MissionId = "missionId",
                    .ItemId = "itemId",
                    .ItemType = "itemType",
                    .PlaycardTemplateId = "playcardTemplateId",
                    .TutorialAttempts = "tutorialStep"}) {}

void MobileAnalyticsHelper::OnCreated() {
    AnalyticsServices& services = AnalyticsServices::Current();
    // A later component removes itself and returns before the check, so the first keeps its place
    // and the check is not started twice.
    if (services.MobileHelper) {
        Destroy();
        return;
    }
    // Must come before the check, because the callback copies its handle from this slot.
    services.MobileHelper = this;
    // The callback may arrive on another thread, so it only posts to the main thread, which is
    // looked up now and not inside the callback.
    services.Mobile->CheckAndFixDependencies(
        [mainThread = engine::Engine::Current().MainThread(), self = services.MobileHelper](int status) {
            mainThread->Post([self, status] {
                // Guards against a component that is gone by the time the posted call runs.
                if (self) self->OnDependenciesChecked(status);
            });
        });
}

void MobileAnalyticsHelper::OnDependenciesChecked(int status) {
    GameLog& log = GameLogManager::Default().GetLogger<MobileAnalyticsHelper>(LogGroup::Analytic);
    const bool isAvailable = status == IMobileAnalyticsService::DependenciesAvailable;
    if (isAvailable) {
        log.Debug("Mobile analytics initialised: " + AnalyticsServices::Current().Mobile->DefaultAppName());
    } else {
        log.ErrorFormat("Could not resolve all dependencies of mobile analytics: {0}", status);
    }
    Initialized.Set(isAvailable);
}

void MobileAnalyticsHelper::SetUserId(const std::string& userId) {
    // An id that comes too early is dropped and not kept, so the caller has to set it again once
    // `Initialized` is true.
    if (!CanSend()) return;
    IMobileAnalyticsService& service = *AnalyticsServices::Current().Mobile;
    service.SetUserId(userId);
    service.SetCollectionEnabled(true);
}

ValueMap MobileAnalyticsHelper::TypedParameters(const ValueMap& eventData) {
    ValueMap typed;
    for (const auto& [key, value] : eventData) {
        if (key.empty()) continue;
        // Fractions are picked out before the general number test, so that 0.99 stays a double and
        // is not converted to an integer below.
        if (value.Kind() == ValueKind::Double || value.Kind() == ValueKind::Float) {
            const auto number = value.To<double>();
            // A double whose value is nearly 0 has no integer value either: it goes out as a text without text.
            typed.Set(key, std::abs(number) > 0.001 ? Value(number) : Value(std::string()));
        } else if (value.IsNumber()) {
            const auto number = value.To<std::int64_t>();
            typed.Set(key, number != 0 ? Value(number) : Value(std::string()));
        } else {
            typed.Set(key, value);
        }
    }
    return typed;
}

void MobileAnalyticsHelper::SendCustomEvent(const std::string& eventName, const ValueMap& eventData) {
    if (!CanSend() || !Platform::IsMobileDevice) return;
    AnalyticsServices::Current().Mobile->LogEvent(eventName, TypedParameters(eventData));
}

void MobileAnalyticsHelper::TrackRevenue(const std::string& productId, float price) {
    SendCustomEvent("revenue", {{"productId", productId}, {"price", static_cast<double>(price)}, {"quantity", 1}});
}

}  // namespace scorvex
