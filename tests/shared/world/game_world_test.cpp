/*
 * Checks the frame around a game world: its clock, the service containers that resolve by type,
 * the creation of a world with the helpers of its type, and the checks a helper makes before it
 * hands out a component. Creating a world through WorldServices also makes its time and helpers
 * available as services. The failure cases matter as much as the good ones, since a refused call
 * must leave the earlier state as it was.
 */
#include <gmock/gmock.h>

#include "shared/world/helper_base.h"
#include "shared/world/strategy/strategy_entities.h"
#include "shared/world/world_services.h"
#include "tests/support/base/recording_log.h"
#include "tests/support/world/failure_text.h"

namespace scorvex {
namespace {

using test::FailureText;

TEST(GameTime, NeverGoesNegative) {
    GameTime time(TimeSpan::FromSeconds(90));
    // A single tick below zero is refused, and the time keeps its 90 seconds.
    EXPECT_THROW(time.SetSpan(TimeSpan{-1}), ArgumentOutOfRangeException);
    EXPECT_EQ(time.ToString(), "Game Time: 00:01:30");
}

TEST(GameTime, SkippedCyclesKeepTheirPhase) {
    // Cycles start at 23 and last 10. For 58 three whole cycles have passed, so the current one
    // began at 23 + 3 * 10 = 53. At 33 a new cycle has just begun, 32 is still in the first, and 5
    // lies before the start, which is then kept.
    for (const auto& [now, cycleStart] : {std::pair{58, 53}, {33, 33}, {32, 23}, {5, 23}}) {
        EXPECT_EQ(GameTime(TimeSpan{now}).CompensateSkipedCycles(TimeSpan{23}, TimeSpan{10}).Ticks, cycleStart) << now;
    }
    EXPECT_THROW(GameTime().CompensateSkipedCycles(TimeSpan{23}, TimeSpan{0}), ArgumentOutOfRangeException);
}

TEST(ServiceProvider, AsksItsParentForWhatItLacks) {
    RecordingLog log;
    GameTime outerTime, innerTime;
    ServiceContainer outer;
    outer.Add<ILogManager>(log);
    outer.Add(outerTime);
    ServiceContainer inner(&outer);
    inner.Add(innerTime);

    // The inner container's own entry wins over the one of its parent, which is asked only for
    // what is lacking.
    EXPECT_EQ(&inner.Get<GameTime>(), &innerTime);
    EXPECT_EQ(&inner.Get<ILogManager>(), static_cast<ILogManager*>(&log));
    // Lookup goes by the type used in Add, and nothing was added as ILog. Find answers with null
    // where Get throws.
    EXPECT_EQ(inner.Find<ILog>(), nullptr);
    EXPECT_EQ(FailureText<InvalidOperationException>([&] { inner.Get<GameData>(); }),
              "Unable to resolve service of type 'scorvex::GameData' in 'ServiceContainer' service provider.");
}

TEST(GameWorld, HasTheHelpersOfItsTypeOnly) {
    WorldServices services;
    auto& world = services.Create({"w1", Version{1, 2}, "r1", TimeSpan::TicksPerSecond, "Tactical"});
    EXPECT_EQ(&services.Get<TacticalHelpers>(), &world.Tactical());
    EXPECT_EQ(&services.Get<GameTime>(), &world.Time);
    EXPECT_EQ(services.Find<StrategyHelpers>(), nullptr);
    EXPECT_EQ(FailureText([&] { world.Strategy(); }), "Strategy helper is called while world type is Tactical.");
    EXPECT_EQ(world.ToString(), "GameWorld, id: w1, rev: r1, time: 00:00:01, v: 1.2");
    // The info keeps time as raw ticks, so one second reads 10000000 here and 00:00:01 in the
    // world's own text.
    EXPECT_EQ(GameWorldInfo::Of(world).ToString(),
              "GameWorld, id: w1, rev: r1, time: 10000000, v: 1.2, type: Tactical");

    // Type names are matched with their case, so a lower-case first letter is enough to be
    // refused.
    EXPECT_EQ(FailureText([&] { services.Create({.WorldType = "strategy"}); }), "Invalid world type 'strategy'.");
    EXPECT_THROW(services.Create({.GameTime = -1, .WorldType = "Strategy"}), ArgumentOutOfRangeException);
    // Neither failed creation may disturb the world that is already in place.
    EXPECT_EQ(&services.World(), &world);
}

// Offers the group and component check of HelperBase through one public method, so the test can
// call it directly.
struct QuestHelper : HelperBase {
    using HelperBase::HelperBase;

    DailyQuestComponent& GetQuest(const Entity& entity) const {
        return GetComponentInGroup<DailyQuestComponent>(entity, EntityWorldUtils::Groups::DAILY_QUEST, "questEntity");
    }
};

TEST(HelperBase, ChecksTheGroupAndThenTheComponent) {
    WorldServices services;
    // Made before any world exists, so the helper must look the world up when it is asked and not
    // in its constructor.
    const QuestHelper helper(services);
    services.Create({.WorldType = "Strategy"});
    auto& store = helper.World();

    EXPECT_EQ(helper.GetQuest(EntityWorldUtils::CreateDailyQuest(store, "WinThree", 0)).Id, "WinThree");
    // This entity lacks the component as well. The complaint is about the group because that is
    // checked first.
    EXPECT_EQ(FailureText<ArgumentException>([&] { helper.GetQuest(store.CreateEntity("ITEM")); }),
              "Entity doesn't belong to required group 'DAILYQUEST'");
    EXPECT_THROW(helper.GetQuest(store.CreateEntity("DAILYQUEST")), EntityMissingComponentException);
}

}  // namespace
}  // namespace scorvex
