/*
 * Offers a typed method for each event and one private `Send`, which takes the name and a map of
 * parameters.
 */
#pragma once

#include "client/core/services/analytics/analytics_events.h"
#include "client/core/services/analytics/analytics_services.h"

namespace scorvex {

/// The few events that go to the engine's own analytics service.
class EngineAnalyticsHelper {
public:
    explicit EngineAnalyticsHelper(bool testState) : testMode_(testState) {}

    // Off by default and public, so the owner can change it at any time, whereas `testMode_` comes
    // from the constructor and has no setter here.
    bool SendInTestMode = false;

    void SendApplicationStart(const std::string& platform);
    void SendDailyQuestChange(const AnalyticsEvents::DailyQuestChange& change, int userLevel);
    void SendDailyQuestCompleted(const AnalyticsEvents::DailyQuestCompleted& quest, int userLevel);
    void SendCasinoWheelReward(const std::string& betId, const AnalyticsEvents::CasinoWheelReward& reward,
                               int userLevel);
    void SendTutorialStep(const std::string& tutorialStep, int attempts);

private:
    void Send(const std::string& name, const ValueMap& parameters) const;

    bool testMode_;
};

}  // namespace scorvex
