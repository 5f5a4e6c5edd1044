#pragma once

#include "base/reactive.h"
#include "client/core/services/analytics/event_tracker.h"
#include "engine/scene/component.h"

namespace scorvex {

/// The way to the mobile analytics service, and a component of the start-up object. What is sent before the service is
/// ready is lost.
class MobileAnalyticsHelper final : public engine::Component, public EventTracker {
public:
    /// The first that was created, or null.
    static MobileAnalyticsHelper* Instance();

    MobileAnalyticsHelper();

    ReactiveProperty<bool> Initialized{false};

    void SetTestMode(bool testState) { testModeIsActive_ = testState; }
    void SetUserId(const std::string& userId);

    /// Each parameter goes out with the type it was given, so that a count or a price of 0 is not sent as an empty
    /// text.
    void SendCustomEvent(const std::string& eventName, const ValueMap& eventData);
    void OtherEvents(const std::string& eventName, const ValueMap& data = {}) override {
        SendCustomEvent(eventName, data);
    }
    void TrackRevenue(const std::string& productId, float price) override;
    void RaidFound(const std::string& raidType, const std::string& locationId) {
        TrackRaid("RaidSearch", raidType, locationId);
    }
    void RaidReset(const std::string& raidType, const std::string& locationId) {
        TrackRaid("RaidReset", raidType, locationId);
    }

private:
    void OnCreated() override;
    void OnDependenciesChecked(int status);
    bool CanSend() const { return !testModeIsActive_ && Initialized.Value(); }

    bool testModeIsActive_ = false;
};

}  // namespace scorvex
