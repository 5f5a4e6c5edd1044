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

    /// A parameter's type follows from its value: a double beyond 0.001 either way, else a non-zero integer (as 64
    /// bits), else a text, so that a count or a price of 0 goes out as a text without text. A nameless one is left out.
    void SendCustomEvent(const std::string& eventName, const ValueMap& eventData);
    static ValueMap TypedParameters(const ValueMap& eventData);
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
