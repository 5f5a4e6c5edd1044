/*
 * Forwards events, user properties and revenue to the product-analytics service. The constructor
 * takes the service only in a production build on a mobile device; elsewhere `serviceInstance_`
 * stays null, and the other methods check it before use. `Init` has to come before events and
 * properties, which are otherwise logged and dropped. Shared events arrive through `OtherEvents`
 * and continue to `SendCustomEvent`.
 */
#include "client/core/services/analytics/product_analytics_helper.h"

#include "client/core/platform.h"
#include "client/core/services/analytics/analytics_services.h"
#include "client/core/services/keys_container.h"
#include "client/net/logging/game_log.h"

namespace scorvex {

ProductAnalyticsHelper::ProductAnalyticsHelper(bool testState)
    : EventTracker({.MapId = "map_id",
                    .TurnsNumber = "turns_number",
                    .MissionId = "mission_id",
                    .ItemId = "item_Id",
                    .ItemType = "item_type",
                    .PlaycardTemplateId = "hero_id",
                    .TutorialAttempts = "attempts"}),
      log_(GameLogManager::Default().GetLogger<ProductAnalyticsHelper>(LogGroup::Analytic)),
      isTestBuild_(testState) {
    if (isTestBuild_ || !Platform::IsMobileDevice) return;
    // `Product` must already be filled in when this helper is constructed, since the next line
    // uses it at once.
    serviceInstance_ = AnalyticsServices::Current().Product;
    serviceInstance_->EnableLoggingAndSessions();
}

void ProductAnalyticsHelper::Init(const std::string& userId) {
    if (isInited_ || isTestBuild_) return;
    // Set even where there is no service, so that later calls pass the initialisation check and
    // end silently instead of logging. A second `Init` does nothing, even with another user id.
    isInited_ = true;
    if (serviceInstance_) serviceInstance_->Init(std::string(KeysContainer::ProductAnalyticsApiKey), userId);
}

void ProductAnalyticsHelper::SetUserGroups(const std::vector<std::string>& userGroups) {
    if (!serviceInstance_) return;
    // The position makes the key: groups "a" and "b" become `test_group_0` = "a" and
    // `test_group_1` = "b". Reordering the list therefore changes which property a group lands in,
    // and an empty group is skipped without shifting the numbers after it.
    for (std::size_t i = 0; i < userGroups.size(); ++i)
        SetUserProperty({"test_group_" + std::to_string(i), userGroups[i]});
}

void ProductAnalyticsHelper::SetUserProperty(const UserProperty& property) {
    if (isTestBuild_) {
        log_.Debug("Attempt to set a user property in a non-production build.");
    } else if (!isInited_) {
        log_.Debug("Attempt to set a user property before initialisation.");
    } else if (serviceInstance_ && !property.Key.empty() && !property.Value.empty()) {
        serviceInstance_->SetUserProperty(property.Key, property.Value, property.SetOnce);
    }
}

void ProductAnalyticsHelper::SetUserProperties(const std::vector<UserProperty>& properties) {
    for (const UserProperty& property : properties) SetUserProperty(property);
}

void ProductAnalyticsHelper::SendCustomEvent(const std::string& eventName, const ValueMap& eventData) {
    if (isTestBuild_) {
        log_.Error("Attempt to send an event in a non-production build.");
    } else if (!isInited_) {
        log_.Error("Attempt to send an event before initialisation.");
    } else if (serviceInstance_) {
        serviceInstance_->LogEvent(eventName, eventData);
    }
}

void ProductAnalyticsHelper::OtherEvents(const std::string& eventName, const ValueMap& data) {
    // Tests the build first, so shared events vanish quietly in a test build, whereas a direct
    // `SendCustomEvent` logs an error there.
    if (!isTestBuild_) SendCustomEvent(eventName, data);
}

void ProductAnalyticsHelper::TrackRevenue(const std::string& productId, float price) {
    if (serviceInstance_) serviceInstance_->LogRevenue(productId, 1, price);
}

void ProductAnalyticsHelper::TrackInApStart(const std::string& productId) {
    OtherEvents("in-app_start", {{"productId", productId}});
}

void ProductAnalyticsHelper::TrackInApFailed(const std::string& productId, const std::string& reason) {
    OtherEvents("in-app_failed", {{"productId", productId}, {"reason", reason}});
}

}  // namespace scorvex
