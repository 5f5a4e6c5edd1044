// The presentations of sprayers: the flame and the gas.

#include "tests/client/battle/presentation_fixture.h"

namespace scorvex::test {
namespace {

/// A sprayer's use, the damage it shows, and the seconds from the use before which its target shows nothing.
struct Spray {
    Case use;
    DamageType damage;
    // Compared with the start of the frame in which the blow appeared; 0 asks only that a blow is
    // shown.
    float notBefore;
};

const Spray Sprays[] = {
    {{.name = "Flame",
      .user = "Bishop",
      .ability = "ItemFlamethrower",
      .granted = "ItemFlamethrower",
      .onTheCell = true,
      .foeAt = {.X = 10, .Y = 12}},
     DamageType::Burn,
     0},
    {{.name = "Gas", .user = "Bishop", .ability = "Insecticide", .granted = "Insecticide", .targeted = false},
     DamageType::Smoke,
     InsecticideAbilityBehaviour::GasTime},
};

using ShippedSprayers = ShippedBattle<::testing::TestWithParam<std::tuple<Spray, float>>>;

TEST_P(ShippedSprayers, ShowEachTargetOnceByItsOwnDamageAndTheGasOnlyAfterItHasSpread) {
    const auto& [spray, frame] = GetParam();
    const auto [userEntity, foeEntity] = Meet(spray.use);
    StandInFighter& user = Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(spray.use, userEntity, foeEntity);
    // Negative means that no blow has been seen yet, since 0 is a valid time for the first frame.
    float shownAt = -1;
    // Goes on after the first blow until the queue is empty, so that a second blow during the use
    // would be counted and the user has time to become free. Ten seconds is the limit, 40 steps at
    // 0.25.
    for (float t = 0; t < 10 && !(shownAt >= 0 && Queue().ActionsInProcess().empty()); t += frame) {
        fixture.engine.Step(1, frame);
        // Takes the time before the step: a blow that comes in the third step of 0.25 is recorded
        // at 0.5.
        if (shownAt < 0 && !foe.blows.empty()) shownAt = t;
    }
    ASSERT_EQ(foe.blows.size(), 1u);
    EXPECT_EQ(foe.blows.front().damageType, spray.damage);
    EXPECT_GE(shownAt, spray.notBefore);
    EXPECT_FALSE(user.IsBusy());
    // The prop went with its animation.
    for (engine::Node* held : user.GetNode().Children()) {
        EXPECT_FALSE(held->GetComponent<FlameThrower>() || held->GetComponent<InsecticideThrower>());
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSprayers,
                         ::testing::Combine(::testing::ValuesIn(Sprays), ::testing::Values(1.0f / 30, 0.25f)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).use.name) +
                                    (std::get<1>(info.param) > 0.1f ? "_At4Fps" : "_At30Fps");
                         });

TEST(Sprayers, TheFlameRunsByItsCurveAndTheArcReachesAsFarAsItsTarget) {
    TestEngine engine;
    engine::Node& prop = engine::Node::Create("FlameThrower");
    auto& flamethrower = prop.AddComponent<FlameThrower>();
    engine::Node& flame = engine::Node::Create("Flame", &prop);
    flame.SetActive(false);
    flamethrower.flame = &flame;
    flamethrower.particles = {&flame.AddComponent<engine::ParticleSystem>()};
    flamethrower.playbackSpeed = {.Keys = {{0, 0.5f}, {1, 1.5f}}};
    // Time that passes before Fire must neither light the flame nor advance its curve.
    engine.Step(3, 0.25f);
    EXPECT_FALSE(flame.IsActiveSelf());
    flamethrower.Fire();
    engine.Step(2, 0.25f);
    EXPECT_TRUE(flame.IsActiveSelf());
    // Two steps of 0.25 put the curve at 0.5, midway between 0.5 and 1.5, hence 1. Counting the
    // three idle steps would put it at 1.25, past the last key.
    EXPECT_FLOAT_EQ(flamethrower.particles.front()->SimulationSpeed, 1);

    // The length is not proportional to the distance: it is negative below one unit, zero at one
    // and 3.6 at two.
    for (const auto [distance, length] : {std::pair{0.5f, -0.5f}, {1.0f, 0.0f}, {2.0f, 3.6f}}) {
        EXPECT_FLOAT_EQ(Shocker::ArcLength(distance), length) << distance;
    }
}

}  // namespace
}  // namespace scorvex::test
