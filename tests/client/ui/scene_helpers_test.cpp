/*
 * Exercises small client helpers one by one: a paced ticker, cheat codes, the choice of local
 * notifications, delayed calls, and grid and spline geometry. Clock-based helpers run on a
 * ManualClock that the test moves by hand, while delayed calls advance with engine steps. Tests
 * that need an engine create their own before they touch a helper, because nodes, assets and
 * devices are reached through it.
 */
#include <gmock/gmock.h>

#include "client/core/cheats_helper.h"
#include "client/core/local_notifications.h"
#include "client/core/time_elapser.h"
#include "client/ui/scene/auto_destroy.h"
#include "client/ui/scene/bezier_spline.h"
#include "client/ui/scene/delayed_calls.h"
#include "client/ui/scene/geometry.h"
#include "engine/assets/assets.h"
#include "engine/device/device.h"
#include "tests/support/base/manual_clock.h"
#include "tests/support/engine/engine_fixture.h"

namespace scorvex {
namespace {

using engine::Vec3;
using testing::ElementsAre;

TEST(TimeElapser, KeepsPaceWithoutCatchingUpOrMindingTheDevicesClock) {
    ManualClock clock;
    TimeElapser elapser(false);
    const auto ticksIn = [&](int frames) {
        int ticks = 0;
        for (int i = 0; i < frames; ++i) {
            clock.Advance(TimeSpan::FromMilliseconds(300));
            ticks += elapser.TimeIsElapsed(1);
        }
        return ticks;
    };

    // The first call counts as elapsed, with no second having passed.
    EXPECT_TRUE(elapser.TimeIsElapsed(1));
    // 101 frames of 0.3 seconds make 30.3 seconds and 30 ticks, so the remainder is carried over.
    // Restarting from zero at each tick would need 4 frames per tick and give only 25.
    EXPECT_EQ(ticksIn(101), 30);
    clock.Advance(TimeSpan::FromSeconds(10));
    // The ten-second gap yields one tick on the first frame, not a backlog. The next three frames
    // add 0.9 seconds, short of another.
    EXPECT_EQ(ticksIn(4), 1);
    // One more frame makes 1.2 seconds since the last tick, which counts although the wall clock
    // went back an hour.
    clock.SetUtcNow(clock.UtcNow().AddHours(-1));
    EXPECT_EQ(ticksIn(1), 1);
}

TEST(CheatsHelper, OnlyTheConfiguredCodesSwitchAnything) {
    test::TestEngine engine;
    auto& cheats = CheatsHelper::Current();
    cheats.UseCheat(" ");
    EXPECT_FALSE(cheats.InfinityActionPointsModeActivated) << "an unset code matches nothing";

    cheats.Codes = {"run", "walk", "kill", "spare"};
    // Case and surrounding spaces are ignored, but the whole code must match: "walking" is not
    // "walk". The second mode ends switched off because "spare" follows "kill".
    for (const auto* code : {" RuN ", "kill", "spare", "walking"}) cheats.UseCheat(code);
    EXPECT_TRUE(cheats.InfinityActionPointsModeActivated);
    EXPECT_FALSE(cheats.KillOnClickModeActivated);
}

TEST(LocalNotificationController, SchedulesTheMostImportantOfThoseThatFallTogether) {
    using enum LocalNotificationType;
    struct Wish {
        LocalNotificationType Type;
        int Minutes;
    };
    ManualClock clock;
    test::ScratchFolder folder;
    test::TestEngine engine;
    auto& device = engine::Engine::Current().AddService<engine::Device>(engine::DeviceFolders::In(folder / "device"));
    const auto scheduledMinutes = [&](std::initializer_list<Wish> wishes) {
        LocalNotifications notifications;
        for (const auto& [type, minutes] : wishes) {
            notifications[type].push_back({type, Clock::Now().AddMinutes(minutes), "Come back"});
        }
        LocalNotificationController controller;
        // The device is shared by all the calls below, so what an earlier call scheduled has to go
        // first.
        controller.ClearNotifications();
        controller.AddNotifications(notifications);
        std::vector<double> minutes;
        for (const auto& scheduled : device.ScheduledNotifications()) minutes.push_back(scheduled.DelaySeconds / 60);
        return minutes;
    };

    // Ten minutes apart is still together: the more important one stays, in whichever order the
    // two were added.
    EXPECT_THAT(scheduledMinutes({{FreeCasinoRoll, 60}, {Away1Day, 70}}), ElementsAre(70));
    EXPECT_THAT(scheduledMinutes({{Away1Day, 70}, {FreeCasinoRoll, 60}}), ElementsAre(70));
    // 65 is dropped for being 5 minutes after 60. 71 is measured from 60, the last one kept, and
    // at 11 minutes it stays.
    EXPECT_THAT(scheduledMinutes({{RaidCompleted, 60}, {RaidCompleted, 65}, {RaidCompleted, 71}}), ElementsAre(60, 71));
    // The raid at 68 is 8 minutes from both others and loses to the one at 60. The one at 76 is 16
    // minutes from 60 and stays.
    EXPECT_THAT(scheduledMinutes({{Away1Day, 60}, {FreeCasinoRoll, 76}, {RaidCompleted, 68}}), ElementsAre(60, 76))
        << "one that is refused displaces nothing";
}

TEST(SceneHelpers, DelayedCallsComeInTimeAndEndWithTheirNode) {
    test::TestEngine engine;
    auto& effect = engine::Node::Create("Effect").AddComponent<AutoDestroy>();
    effect.LifeTime = 0.45f;
    // The handle turns false once the node is destroyed, whereas the effect reference must not be
    // used after that.
    const engine::Handle<engine::Node> node = effect.GetNode();
    std::string calls;
    ComponentExtend::WaitFrame(effect, [&] { calls += "now "; }, 0);
    // A condition that holds lets the call through at once; it does not hold the call back.
    ComponentExtend::WaitWhile(effect, [] { return true; }, [&] { calls += "true "; });
    EXPECT_EQ(calls, "now true ") << "within the calls";
    ComponentExtend::WaitFrame(effect, [&] { calls += "second "; }, 2);
    // Due after 2 seconds on a node that lives 0.45, so it has not run by the last check.
    ComponentExtend::WaitTime(effect, [&] { calls += "too late "; }, 2);

    engine.Step();
    EXPECT_EQ(calls, "now true ");
    engine.Step(2);
    EXPECT_TRUE(node);
    engine.Step(30);
    EXPECT_FALSE(node);
    EXPECT_EQ(calls, "now true second ");
}

TEST(SceneHelpers, GridAnglesAndSplines) {
    test::TestEngine engine;
    // A Point takes z first and x second, with fractions cut off. From puts them back in the same
    // swapped order.
    EXPECT_EQ(Vector3Extend::ToPoint({2.9f, 0, 5.2f}), (Point{5, 2}));
    EXPECT_EQ(Vector3Extend::From({5, 2}), (Vec3{2, 0, 5}));
    EXPECT_FLOAT_EQ(GetDeltaAngle({}, 270), -90);

    auto& node = engine::Node::Create("Path");
    node.SetLocalPosition({0, 10, 0});
    auto& spline = node.AddComponent<BezierSpline>();
    EXPECT_THROW(spline.GetPoint(0), InvalidOperationException);
    // Seven points make two cubic pieces that share the fourth point.
    spline.Points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 2}, {3, 0, 4}, {3, 0, 6}};
    // A parameter below 0 is held at the start, and the node's own position is added to the local
    // point.
    EXPECT_EQ(spline.GetPoint(-1), (Vec3{0, 10, 0}));
    // 0.75 falls halfway along the second piece, where z is (0 + 3*2 + 3*4 + 6) / 8 = 3.
    EXPECT_EQ(spline.GetPoint(0.75f), (Vec3{3, 10, 3}));
    EXPECT_EQ(spline.GetPoint(1), (Vec3{3, 10, 6}));
    // Velocity is taken per piece, three times the spacing of 1, and leaves out the node's
    // position.
    EXPECT_EQ(spline.GetVelocity(0.25f), (Vec3{3, 0, 0}));

    node.SetLocalRotation(engine::Quat::FromEuler({0, -30, 0}));
    EXPECT_NEAR(GetForwardAngle(node), -30, 0.01);
}

TEST(SceneHelpers, ASplineTakesItsPointsTheModeOfEachJointAndWhetherItLoopsFromItsTemplate) {
    test::TestEngine engine;
    // The type is registered before the template that names it is loaded.
    engine::Assets::Current().Registry.Add<BezierSpline>();
    engine.Mount({{"assets/ui/Path.prefab", R"(
BezierSpline:
  points: [[0, 0, 0], [1, 0, 0], [2, 0, 0], [3, 0, 0]]
  modes: [free, free]
  loop: true
)"}});
    const auto& spline =
        *engine::Instantiate(*engine::Assets::Current().LoadTemplate("UI/Path")).GetComponent<BezierSpline>();
    // Even with loop set, the end of the curve is the last point given, not the first.
    EXPECT_EQ(spline.GetPoint(1), (Vec3{3, 0, 0}));
    EXPECT_THAT(spline.Modes, ElementsAre(BezierControlPointMode::Free, BezierControlPointMode::Free));
    EXPECT_TRUE(spline.Loop);
}

}  // namespace
}  // namespace scorvex
