/*
 * Runs the mobile analytics helper against a recording service and checks which type each tracked
 * number has on arrival. The helper's calls end in LogEvent, which stores name and parameters in
 * call order, and the table of cases is matched to those records by index.
 */
#include <gmock/gmock.h>

#include "client/core/services/analytics/analytics_services.h"
#include "client/core/services/analytics/mobile_analytics_helper.h"
#include "engine/scene/node.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

// Reports its dependencies as available inside the call itself, so the helper can finish its
// start-up without a real service answering later.
struct RecordedMobileAnalytics final : IMobileAnalyticsService {
    void CheckAndFixDependencies(std::function<void(int)> completion) override { completion(DependenciesAvailable); }
    std::string DefaultAppName() const override { return "test"; }
    void SetUserId(const std::string&) override {}
    void SetCollectionEnabled(bool) override {}
    void LogEvent(const std::string& name, const ValueMap& parameters) override {
        Events.emplace_back(name, parameters);
    }

    std::vector<std::pair<std::string, ValueMap>> Events;
};

TEST(MobileAnalytics, AParametersTypeFollowsItsValueSoThatZeroGoesOutAsAnEmptyText) {
    test::TestEngine engine;
    auto& services = engine::Engine::Current().AddService<AnalyticsServices>([](const std::string&) {});
    const auto recorded = std::make_shared<RecordedMobileAnalytics>();
    // The recorder is in place before the helper's node exists and the engine steps, so start-up
    // already runs against it.
    services.Mobile = recorded;
    auto& mobile = engine::Node::Create("Startup").AddComponent<MobileAnalyticsHelper>();
    engine.Step();
    ASSERT_TRUE(mobile.Initialized.Value());

    mobile.TrackHardSpent("Chest", "Box", 0);
    mobile.TrackRevenue("GoldPinch", 0);
    mobile.SendTutorialStep("tutorial_1", 0);
    mobile.TrackRevenue("GoldPinch", 4);
    mobile.SendTutorialStep("tutorial_1", 2);
    // 0.0005 is not zero, yet it is expected to go out like one.
    mobile.SendCustomEvent("custom", {{"tiny", 0.0005}, {"", 3}, {"name", std::string("x")}});
    struct Case {
        const char* Key;
        Value Sent;
    };
    // One row for each call above, in the same order: a new call needs its row at the same index.
    const Case cases[] = {{"amount", std::string()},         {"price", std::string()},
                          {"tutorialStep", std::string()},   {"price", 4.0},
                          {"tutorialStep", std::int64_t{2}}, {"tiny", std::string()}};
    ASSERT_EQ(recorded->Events.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [name, parameters] = recorded->Events[i];
        const Value& sent = parameters.At(cases[i].Key);
        // The kind is compared besides the text, since a number and a text can print alike.
        EXPECT_EQ(sent.Kind(), cases[i].Sent.Kind()) << name << " " << cases[i].Key;
        EXPECT_EQ(sent.ToString(), cases[i].Sent.ToString()) << name << " " << cases[i].Key;
    }
    EXPECT_FALSE(recorded->Events[5].second.Contains("")) << "a parameter without a name is left out";
    EXPECT_EQ(recorded->Events[5].second.At("name").ToString(), "x");
}

}  // namespace
}  // namespace scorvex
