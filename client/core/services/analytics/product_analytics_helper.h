#pragma once

#include <memory>
#include <vector>

#include "client/core/services/analytics/event_tracker.h"

namespace scorvex {

class GameLog;
class IProductAnalyticsService;

struct UserProperty {
    std::string Key;
    std::string Value;
    /// The service keeps the first value that it receives.
    bool SetOnce = false;
};

/// The way to the product-analytics service. What is sent before `Init` is lost.
class ProductAnalyticsHelper final : public EventTracker {
public:
    explicit ProductAnalyticsHelper(bool testState);

    void Init(const std::string& userId);
    void SetUserGroups(const std::vector<std::string>& userGroups);
    /// One without a key or a value is skipped.
    void SetUserProperty(const UserProperty& property);
    void SetUserProperties(const std::vector<UserProperty>& properties);

    void SendCustomEvent(const std::string& eventName, const ValueMap& eventData);
    void OtherEvents(const std::string& eventName, const ValueMap& data = {}) override;
    void TrackRevenue(const std::string& productId, float price) override;
    void TrackInApStart(const std::string& productId);
    void TrackInApFailed(const std::string& productId, const std::string& reason);

private:
    GameLog& log_;
    /// Absent in a test build, and on anything but a phone.
    std::shared_ptr<IProductAnalyticsService> serviceInstance_;
    bool isTestBuild_;
    bool isInited_ = false;
};

}  // namespace scorvex
