#include "client/core/services/analytics/mobile_analytics_helper.h"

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
    if (services.MobileHelper) {
        Destroy();
        return;
    }
    services.MobileHelper = this;
    services.Mobile->CheckAndFixDependencies(
        [mainThread = engine::Engine::Current().MainThread(), self = services.MobileHelper](int status) {
            mainThread->Post([self, status] {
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
    if (!CanSend()) return;
    IMobileAnalyticsService& service = *AnalyticsServices::Current().Mobile;
    service.SetUserId(userId);
    service.SetCollectionEnabled(true);
}

void MobileAnalyticsHelper::SendCustomEvent(const std::string& eventName, const ValueMap& eventData) {
    if (CanSend() && Platform::IsMobileDevice) AnalyticsServices::Current().Mobile->LogEvent(eventName, eventData);
}

void MobileAnalyticsHelper::TrackRevenue(const std::string& productId, float price) {
    SendCustomEvent("revenue", {{"productId", productId}, {"price", static_cast<double>(price)}, {"quantity", 1}});
}

}  // namespace scorvex
