// The presentations of the snares that a foe sets off.

#include "tests/client/battle/presentation_fixture.h"

namespace scorvex::test {
namespace {

/// A placed object that a foe sets off by stepping on it, and what shows it.
struct Snare {
    const char* name;
    // Used as both the ability and the granted item, so the user places the snare by an ordinary
    // use.
    const char* item;
    const char* ability;
    const char* presentation;
    DamageType damageType;
};

using ShippedSnares = ShippedBattle<::testing::TestWithParam<std::tuple<Snare, float>>>;

// Places the snare, walks the foe onto its cell, then checks that the shown figures match what the
// rules reported.
TEST_P(ShippedSnares, AFoeWhoStepsOnItSetsItOffAndItGoes) {
    const auto& [snare, frame] = GetParam();
    const Case set{.name = "Set",
                   .user = "Bishop",
                   .ability = snare.item,
                   .granted = snare.item,
                   .onTheCell = true,
                   .beyondTheFoe = true};
    const auto [userEntity, foeEntity] = Meet(set);
    Show(userEntity, Arms::Gun, false);
    StandInFighter& foe = Show(foeEntity, Arms::Gun, true);
    Use(set, userEntity, foeEntity);
    EXPECT_LT(fixture.PlayOut(frame, 200), 200);
    ASSERT_EQ(View().spawnedStuff.size(), 1u);
    const auto placed = battle.Services.Get<GameWorld>().Tactical().Stuff.Find(View().spawnedStuff[0]);
    ASSERT_TRUE(placed);
    StandInStuff& snared = ShowStuff(*placed);
    // Read once the placing has played out and before the walk, so the drop checked at the end
    // comes from what follows.
    const std::int32_t before = foe.model()->HitPoints;

    // Ends the placing side's turn so that the foe may walk. Both commands are run and published
    // in order, then played by the single PlayOut below: 400 frames are about 13 seconds at 1/30
    // and 100 seconds at 0.25.
    const EndTurnCommand end(battle.TeamOnTurn());
    battle.Run(end);
    Publish(std::make_shared<EndTurnCommand>(end));
    const MoveCommand walk(foeEntity.Id(), placed->Position()->ToPoint());
    ASSERT_EQ(battle.Refusals(walk), std::vector<std::string>());
    battle.Run(walk);
    // Exactly one use is required of the rules before its presentation is looked at.
    ASSERT_EQ(std::ranges::count(battle.Events<AbilityIsUsedEvent>(), Text(snare.ability),
                                 &AbilityIsUsedEvent::AbilityTemplateId),
              1);
    Publish(std::make_shared<MoveCommand>(walk));
    EXPECT_LT(fixture.PlayOut(frame, 400), 400);

    // The snare itself is the user of this ability, so the presentation is looked up on the placed
    // object, not on the foe.
    const BaseAbilityBehaviour* shown = PresentationOf(snared, {.ability = snare.ability});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TypeName(), snare.presentation);
    EXPECT_EQ(snared.deaths, 1);
    EXPECT_LT(foe.model()->HitPoints, before);
    EXPECT_TRUE(std::ranges::any_of(foe.blows, [&](const auto& blow) { return blow.damageType == snare.damageType; }));
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

const Snare Snares[] = {
    {"AMine", "ItemPlaceMine", "PersonnelMineExplosion", "MineActivationAbility", DamageType::Explode},
    {"ATrap", "ItemPlaceTrap", "SpringtrapSlamming", "TrapActivationAbility", DamageType::Trap},
};

std::string SnareName(const ::testing::TestParamInfo<std::tuple<Snare, float>>& info) {
    const auto& [snare, frame] = info.param;
    // Frames are 1/30 or 0.25, so 0.1 tells them apart: the mine at 0.25 becomes AMine_At4Fps.
    return std::string(snare.name) + (frame > 0.1f ? "_At4Fps" : "_At30Fps");
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSnares,
                         ::testing::Combine(::testing::ValuesIn(Snares), ::testing::Values(1.0f / 30, 0.25f)),
                         SnareName);

}  // namespace
}  // namespace scorvex::test
