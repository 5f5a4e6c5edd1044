#include <gmock/gmock.h>

#include "client/core/services/analytics/analytics_services.h"
#include "client/core/services/analytics/mobile_analytics_helper.h"
#include "engine/scene/node.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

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

TEST(MobileAnalytics, AParameterKeepsTheTypeItWasGivenEvenWhenItIsZero) {
    test::TestEngine engine;
    auto& services = engine::Engine::Current().AddService<AnalyticsServices>([](const std::string&) {});
    const auto recorded = std::make_shared<RecordedMobileAnalytics>();
    services.Mobile = recorded;
    auto& mobile = engine::Node::Create("Startup").AddComponent<MobileAnalyticsHelper>();
    engine.Step();
    ASSERT_TRUE(mobile.Initialized.Value());

    mobile.TrackHardSpent("Chest", "Box", 0);
    mobile.TrackRevenue("GoldPinch", 0);
    mobile.SendTutorialStep("tutorial_1", 0);
    mobile.TrackRevenue("GoldPinch", 4);
    struct Case {
        const char* Key;
        ValueKind Kind;
    };
    const Case cases[] = {{"amount", ValueKind::Int32},
                          {"price", ValueKind::Double},
                          {"tutorialStep", ValueKind::Int32},
                          {"price", ValueKind::Double}};
    ASSERT_EQ(recorded->Events.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [name, parameters] = recorded->Events[i];
        EXPECT_EQ(parameters.At(cases[i].Key).Kind(), cases[i].Kind) << name << " " << cases[i].Key;
    }
    EXPECT_EQ(recorded->Events[3].second.At("price").To<double>(), 4);
}

}  // namespace
}  // namespace scorvex
