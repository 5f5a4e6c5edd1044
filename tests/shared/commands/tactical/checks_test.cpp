/*
 * Pins down what the tactical checks answer, including CannotTell, the third outcome beside true
 * and false for questions about things that are missing. The fixture builds a small board from
 * inline game data, and the checks read it through the services while tests change points,
 * cooldowns and lives between calls. The move check uses a walled map of its own.
 */
#include "shared/commands/tactical/checks.h"

#include <limits>

#include <gmock/gmock.h>

#include "tests/support/world/battle_fixture.h"

namespace scorvex {
namespace {

using namespace tactical::Check;
using enum TeamId;

// Near ends two cells away: from {1, 1}, Drop reaches {3, 3} but not {4, 4}. The selector also
// rules out cells that hold a playcard.
constexpr auto Abilities = R"(
EffectZone: {Id: Near, ZoneGenerator: 'shape.Square(1, 2)'}
AbilityTemplate:
  - {Id: Feat, Type: Self, UseCost: 4}
  - {Id: Drop, Type: Ground, UseZone: Near, UseZoneLayer: Air, TargetPointSelector: '!targetPoint.HasPlaycardsInCell'}
)";

/// Playcard 1 faces playcard 2 next to it and playcard 3 far away.
class ChecksTest : public testing::Test {
protected:
    ChecksTest() {
        battle.Spawn({.At = {1, 1}, .Abilities = {"Feat", "Drop"}});
        battle.Spawn({.Team = Team2, .At = {2, 1}});
        battle.Spawn({.Team = Team2, .At = {9, 9}});
        battle.Start();
    }

    // Must stay above services, which is bound to a member of battle during initialization.
    test::Battle battle{Abilities};
    const IServiceProvider& services = battle.Services;
};

TEST_F(ChecksTest, WhatIsMissingCannotBeTold) {
    const auto nobody = static_cast<TeamId>(7);
    EXPECT_FALSE(TeamIsExists(services, nobody));
    EXPECT_EQ(TeamHasTurn(services, nobody), CannotTell);
    EXPECT_EQ(EntityIsNotDead(services, 9), CannotTell);
    EXPECT_EQ(CarTemplateIsExists(services, {}), CannotTell);
    // Playcard 2 exists, so not having the ability is a plain false. Whether it could use that
    // ability is a question without an answer.
    EXPECT_EQ(HasAbility(services, 2, "Feat"), false);
    EXPECT_EQ(AbilityCanBeUsed(services, 2, "Feat"), CannotTell);
    EXPECT_THROW(AbilityCanBeUsed(services, 1, "Unheard"), ArgumentException);
}

TEST_F(ChecksTest, AnAbilityNeedsItsWholeCostAndMustBeReady) {
    EXPECT_EQ(AbilityCanBeUsed(services, 1, "Feat"), true);
    // One point short of Feat's cost of 4. Drop names no cost and still passes, until its cooldown
    // stops it.
    battle.ActionPoints(Team1) = 3;
    EXPECT_EQ(AbilityCanBeUsed(services, 1, "Feat"), false);
    EXPECT_EQ(AbilityCanBeUsed(services, 1, "Drop"), true);
    battle.Get(1).GetAbility("Drop")->Cooldown = 1;
    EXPECT_EQ(AbilityCanBeUsed(services, 1, "Drop"), false);
}

TEST_F(ChecksTest, TargetsAndCellsMustBeInReachAndPassTheSelector) {
    EXPECT_EQ(AbilityHasTarget(services, 1, "RangedAttack", 2), true);
    EXPECT_EQ(AbilityHasTarget(services, 1, "RangedAttack", 1), false);
    EXPECT_EQ(AbilityHasTarget(services, 1, "RangedAttack", 3), false);
    // Drop is a Ground ability and has no target to test, so even ids that do not exist pass.
    EXPECT_EQ(AbilityHasTarget(services, 9, "Drop", 9), true);

    EXPECT_EQ(AbilityTargetPointIsValid(services, 1, "Drop", {3, 3}), true);
    EXPECT_EQ(AbilityTargetPointIsValid(services, 1, "Drop", {4, 4}), false);
    EXPECT_EQ(AbilityTargetPointIsValid(services, 1, "Drop", {2, 1}), false);
    // The dead playcard no longer counts for the selector, so its cell becomes a valid target
    // point.
    battle.Run(KillCommand(2));
    EXPECT_EQ(AbilityTargetPointIsValid(services, 1, "Drop", {2, 1}), true);
}

TEST(MoveCheck, AFighterReachesTheCellsWithinItsStepsAlongTheRouteNotAsTheCrowFlies) {
    test::Battle battle("", "......\n......\n###...\n......\n......\n......");
    battle.Spawn({.At = {1, 1}, .Speed = 3});
    battle.Spawn({.Team = Team2, .At = {4, 2}});
    battle.Start();

    // The row with the numeric limits guards the distance arithmetic: subtracting such coordinates
    // as 32-bit integers would overflow, and the answer must still be false.
    const std::pair<Point, bool> cases[] = {
        {{4, 1}, true},
        {{4, 4}, false},  // three rows down, but no step of the first can get past the wall
        {{4, 0}, true},
        {{1, 3}, false},  // two rows away, behind the wall
        {{4, 2}, false},  // taken
        {{1, 1}, true},
        {{-1, 1}, false},
        {{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}, false},
    };
    for (const auto& [cell, canMove] : cases) {
        EXPECT_EQ(EntityCanMoveIntoCell(battle.Services, 1, cell), canMove) << cell.ToString();
    }
}

}  // namespace
}  // namespace scorvex
