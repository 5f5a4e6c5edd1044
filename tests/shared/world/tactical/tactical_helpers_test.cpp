/*
 * Checks the battle-side helpers on one small street: lists and lookups of playcards and stuff,
 * spawn points, and where abilities can be aimed and what they hit. The fixture gives each test a
 * fresh battle with the same records and map; a test spawns fighters on chosen cells and then asks
 * `helpers` or `playcards`. Expected cells follow from the map's obstacles, so moving one can
 * change several tests.
 */
#include "shared/world/tactical/tactical_helpers.h"

#include <gmock/gmock.h>

#include "tests/support/world/battle_fixture.h"
#include "tests/support/world/failure_text.h"

namespace scorvex {
namespace {

using enum TeamId;
using test::FailureText;
using testing::ElementsAre;
using testing::IsEmpty;

// Typeless has no `Type`, so it reads as None, which a test below relies on. Lob and Peek share
// one zone but use it through different layers.
constexpr auto Game = R"(
StuffTemplate: {Id: Crate, HitPoints: 5}
EffectZone:
  - {Id: Beam, ZoneGenerator: 'shape.Line(1, 2)'}
  - {Id: Wide, ZoneGenerator: 'shape.Circle(1, 4)'}
AbilityTemplate:
  - {Id: Shout, Type: Self, ImpactZone: Beam, ImpactZoneLayer: Air}
  - {Id: Lob, Type: Ground, UseZone: Wide, UseZoneLayer: Air}
  - {Id: Peek, Type: Targeted, UseZone: Wide, UseZoneLayer: Cover}
  - {Id: Typeless}
)";

// The obstacles lie at (1, 0), (2, 2) and (3, 4), with x counted to the right and y down from the
// first row of marks.
constexpr auto Street = R"(
    .+......
    ........
    ..#.....
    ........
    ...+....
    ........
    ........
    ........)";

class TacticalHelpersTest : public testing::Test {
protected:
    // Has to be declared before the two references: members are initialised in declaration order,
    // and both reach into it.
    test::Battle battle{Game, Street};
    const TacticalHelpers& helpers = battle.Helpers();
    const PlaycardsHelper& playcards = helpers.Playcards;
};

TEST_F(TacticalHelpersTest, ListsSeeWhatTheirOwnWalkChanges) {
    for (std::int32_t x = 0; x < 3; ++x) battle.Spawn({.At = {x, 7}});
    std::vector<std::int32_t> seen;
    // The filter is applied as the loop goes, not beforehand: fighter 2, killed during the first
    // pass, is skipped, and fighter 4, spawned in that pass, is still visited.
    for (const auto& playcard : playcards.List({tactical::PlaycardsFilter::IsNotDead})) {
        seen.push_back(playcard.Id());
        if (playcard.Id() != 1) continue;
        battle.Get(2).Health()->HitPoints = 0;
        battle.Spawn({.At = {5, 7}});
    }
    EXPECT_THAT(seen, ElementsAre(1, 3, 4));
}

TEST_F(TacticalHelpersTest, AnEntityQueuedForDeletionIsNotFoundButKeepsItsId) {
    const auto hero = battle.Spawn({.At = {0, 7}});
    battle.SpawnStuff("Crate", {1, 7}).Entity().Delete();

    // Playcards and stuff draw their ids from one sequence, and the crate queued for deletion
    // still holds id 2, so the next is 3.
    EXPECT_EQ(playcards.GetNextId(), 3);
    EXPECT_FALSE(helpers.Stuff.List().Any());
    // For an id that is not found, the team comes back empty while the position throws. An entity
    // of another group is refused.
    EXPECT_FALSE(helpers.Stuff.GetTeam(2));
    EXPECT_EQ(FailureText([&] { helpers.Stuff.GetPosition(2); }), "Unable to find stuff with id 2.");
    EXPECT_THROW(helpers.Stuff.GetTeam(hero.Entity()), EntityNotInGroupArgumentException);
}

TEST_F(TacticalHelpersTest, EachTeamSpawnsAndLinesUpOnItsOwnSide) {
    EXPECT_EQ(helpers.Grid.GetSpawnPoint(Team1), (Point{6, 1}));
    EXPECT_EQ(helpers.Grid.GetSpawnPoint(Neutral), (Point{4, 4}));
    EXPECT_EQ(helpers.Grid.GetStartingPoint(Team1), (Point{7, 1}));
    // Occupies (0, 6), the cell opposite (7, 1) on this 8 by 8 grid, and Team2 then starts at (2,
    // 6).
    battle.Spawn({.At = {0, 6}});
    EXPECT_EQ(helpers.Grid.GetStartingPoint(Team2), (Point{2, 6}));
}

TEST_F(TacticalHelpersTest, AWeaponReachesWhatItSeesAndCoverShelters) {
    const auto hero = battle.Spawn({.At = {0, 2}, .Abilities = {"MeleeAttack", "Typeless"}});
    battle.Spawn({.Team = Team2, .At = {3, 2}});
    const auto exposed = battle.Spawn({.Team = Team2, .At = {0, 5}});
    battle.Spawn({.At = {1, 1}});
    const auto shot = hero.GetAbility("RangedAttack");

    // The large obstacle at (2, 2) hides the enemy at (3, 2), and the fighter at (1, 1) is on the
    // hero's own side.
    EXPECT_THAT(playcards.GetAbilityTargets(hero, shot), ElementsAre(exposed));
    // For a shot from (7, 4), the small obstacle at (3, 4) shelters the cell behind it, (2, 4),
    // but not the one in front, (4, 4).
    EXPECT_TRUE(playcards.GetAbilityShelterPoint(*shot, Point{7, 4}).Contains({2, 4}));
    EXPECT_FALSE(playcards.GetAbilityShelterPoint(*shot, Point{7, 4}).Contains({4, 4}));
    EXPECT_THAT(playcards.GetAbilityUsePoints(*hero.GetAbility("MeleeAttack"), hero), IsEmpty());
    EXPECT_EQ(FailureText([&] { playcards.GetAbilityUsePoints(*hero.GetAbility("Typeless"), hero); }),
              "Unknown AbilityType value 'None'.");
}

TEST_F(TacticalHelpersTest, AimingAtOneCellAgreesWithTheWholeReach) {
    const auto hero = battle.Spawn({.At = {0, 2}, .Abilities = {"MeleeAttack", "Shout", "Lob", "Peek"}});
    battle.Spawn({.Team = Team2, .At = {3, 2}});
    battle.Spawn({.At = {1, 1}});
    battle.SpawnStuff("Crate", {4, 3});
    int aimable = 0;
    for (const auto* id : {"RangedAttack", "MeleeAttack", "Shout", "Lob", "Peek"}) {
        const auto& ability = *hero.GetAbility(id);
        // Positions and cells off the grid are included, since both methods must agree there too.
        // In all, 5 × 36 × 100 = 18,000 answers are compared.
        for (const std::int32_t x : {-1, 0, 2, 3, 5, 8}) {
            for (const std::int32_t y : {-1, 1, 2, 4, 6, 8}) {
                const Point position{x, y};
                const auto reach = playcards.GetAbilityUsePointsFromPosition(ability, position);
                aimable += static_cast<int>(reach.size());
                for (std::int32_t cellX = -1; cellX <= 8; ++cellX) {
                    for (std::int32_t cellY = -1; cellY <= 8; ++cellY) {
                        const Point cell{cellX, cellY};
                        ASSERT_EQ(playcards.CanAimFromPosition(ability, position, cell), reach.Contains(cell))
                            << id << " from " << position.ToString() << " at " << cell.ToString();
                    }
                }
            }
        }
    }
    // If no ability reached any cell, every comparison above would pass without showing anything.
    EXPECT_GT(aimable, 0);
}

TEST_F(TacticalHelpersTest, AnImpactTurnsWithTheDirectionOfUse) {
    const auto shout = battle.Spawn({.At = {0, 7}, .Abilities = {"Shout"}}).GetAbility("Shout");
    // Used from (4, 5) towards (5, 5), the beam covers the two cells beyond the aimed one. With
    // both points equal there is no direction and it runs down; its second cell, (5, 8), is off
    // the grid and drops out.
    EXPECT_THAT(playcards.GetAbilityImpactPoints(*shout, {4, 5}, {5, 5}), ElementsAre(Point{6, 5}, Point{7, 5}));
    EXPECT_THAT(playcards.GetAbilityImpactPoints(*shout, {5, 6}, {5, 6}), ElementsAre(Point{5, 7}));
    EXPECT_THAT(playcards.GetAbilityUseImpactPoints(*shout, {5, 5}), ElementsAre(Point{5, 5}));
}

TEST_F(TacticalHelpersTest, AnAttackStartsBeyondLowCoverAndFliesToTheEndOfItsRange) {
    const auto hero = battle.Spawn({.At = {0, 0}, .Abilities = {"MeleeAttack"}});
    const auto& shot = *hero.GetAbility("RangedAttack");
    // Filled in by `GetAttackLine` and overwritten by the next call, so each start is checked
    // straight after its line.
    Point from;

    // The small obstacle at (1, 0) stands next to the hero, so the shot starts beyond it, at (2,
    // 0), and carries on past the target to (5, 0).
    EXPECT_THAT(playcards.GetAttackLine(shot, hero, {3, 0}, from),
                ElementsAre(Point{2, 0}, Point{3, 0}, Point{4, 0}, Point{5, 0}));
    EXPECT_EQ(from, (Point{2, 0}));
    EXPECT_THAT(playcards.GetAttackLine(shot, hero, {0, 0}, from), ElementsAre(Point{0, 0}));
    EXPECT_EQ(from, (Point{0, 0}));
    // The melee line holds the aimed cell alone, although its start is reported one step from the
    // hero.
    EXPECT_THAT(playcards.GetAttackLine(*hero.GetAbility("MeleeAttack"), hero, {0, 3}, from), ElementsAre(Point{0, 3}));
    EXPECT_EQ(from, (Point{0, 1}));
}

}  // namespace
}  // namespace scorvex
