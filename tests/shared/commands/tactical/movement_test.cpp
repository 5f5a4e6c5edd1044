/*
 * Follows moves from the command's checks to the final cell, covering costs, obstacles on the grid
 * and shots from overwatch. A watcher is set up with an attack and fires when someone enters its
 * zone; the walk is then cut there, and the shot decides whether it goes on. Each uninterrupted
 * piece gives its own moved event, which is how the tests see where a walk was stopped. Forced
 * moves skip the turn rules but still obey the statuses.
 */
#include <gmock/gmock.h>

#include "shared/commands/tactical/common.h"
#include "shared/events/events.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex {
namespace {

using namespace tactical;
using enum TeamId;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Watch uses the zone Near, so a watcher reacts one cell around itself although Sting and Snare
// reach six. Sting has a cooldown, which the tests use to make a watcher unready. Snare deals no
// damage and only roots its target. Trap has no Size and does not block its cell.
constexpr auto Watches = R"(
Defaults: {AbilityTemplate: {ChanceOfSuccess: 1}}
EffectZone:
  - {Id: Near, ZoneGenerator: 'shape.Square(0, 1)'}
  - {Id: Far, ZoneGenerator: 'shape.Square(0, 6)'}
AbilityTemplate:
  - {Id: IgnoreOverwatch, Type: Self}
  - {Id: Watch, Type: Self, UseZone: Near}
  - Id: Sting
    Type: Targeted
    UseZone: Far
    UseZoneLayer: Attack
    Cooldown: 3
    TargetSelector: context.Source.IsHostileTowards(target)
    Effects: {Attribute: HitPoints, Subject: Target, ApplicationTime: Instant, ApplicationMethod: Addition, Value: -10}
  - Id: Snare
    Type: Targeted
    UseZone: Far
    UseZoneLayer: Attack
    Effects: {Status: Rooted, Subject: Target, ApplicationTime: Instant, ApplicationMethod: Addition, Value: 0,
              Duration: 1, DurationUnits: EndOfTurn}
StuffTemplate: {Id: Trap, HitPoints: 1, Abilities: [Watch, Sting]}
)";

class MovementTest : public testing::Test {
protected:
    /// Fires `attack` at whoever comes next to it.
    void KeepWatch(const BattleEntity& watcher, const std::string& attack) {
        battle.Do(
            [&](auto& context) { Common::StartOverwatch(watcher.GetAbility("Watch"), watcher, attack, context); });
    }

    // The watcher needs both abilities: Watch to keep guard and the attack to fire. Overwatch is
    // started directly, so this works before the battle has begun.
    BattleEntity SpawnWatcher(Point at, const std::string& attack = "Sting") {
        const auto watcher = battle.Spawn({.Team = Team2, .At = at, .Abilities = {"Watch", attack}});
        KeepWatch(watcher, attack);
        return watcher;
    }

    // Gives the pieces of the latest walk in order. An interrupted piece and the one after it
    // share the cell where the shot came.
    std::vector<std::vector<Point>> Paths() const {
        std::vector<std::vector<Point>> paths;
        for (const auto& moved : battle.Events<EntityHasMovedEvent>()) paths.push_back(*moved.Path);
        return paths;
    }

    test::Battle battle{Watches};
};

TEST_F(MovementTest, AMoveCostsOnePointAndTakesTheObstacleAlong) {
    const auto hero = battle.Spawn({.At = {1, 1}, .Abilities = {"Watch"}, .Speed = 2.5f});
    battle.Spawn({.Team = Team2, .At = {9, 9}});
    battle.Start();
    // The hero is on watch itself, and moving gives that up before the point is paid.
    KeepWatch(hero, "RangedAttack");

    battle.Run(MoveCommand(hero.Id(), {3, 1}));

    EXPECT_THAT(battle.EventNames(), ElementsAre("EntityOverwatchEnded", "ActionPointsChanged", "EntityHasMoved"));
    EXPECT_EQ(battle.ActionPoints(Team1), 3);
    EXPECT_EQ(hero.Movement()->DistanceTraveled, 2);
    // The obstacle has to leave the old cell as well as appear in the new one, or the grid would
    // block a cell where nobody stands.
    EXPECT_TRUE(battle.Graph().IsClear({1, 1}));
    EXPECT_EQ(battle.Graph().GetState({3, 1}), CellState::SmallDynamicObstacle);
    // Points are left, but a fighter may move only once in a turn.
    EXPECT_THAT(battle.Refusals(MoveCommand(hero.Id(), {4, 1})), ElementsAre("!EntityNotMovedInTurn(1)"));
}

TEST_F(MovementTest, RefusalsNameEveryFailedConditionUpToTheFirstThatStops) {
    battle.Spawn({.At = {1, 1}, .Speed = 3});
    battle.Spawn({.Team = Team2, .At = {2, 2}});
    // Without an entity the later conditions have nothing to look at, so the list stops at the
    // missing id.
    EXPECT_THAT(battle.Refusals(MoveCommand(7, {1, 2})), ElementsAre("!GameIsStarted()", "!EntityIsExists(7)"));
    battle.Start();

    // Refusals only asks and does not run the command: the hero is still at {1, 1} for the next
    // line, where {5, 1} is 4 steps away at speed 3.
    EXPECT_THAT(battle.Refusals(MoveCommand(1, {4, 1})), IsEmpty());
    EXPECT_THAT(battle.Refusals(MoveCommand(1, {5, 1})), ElementsAre("!EntityCanMoveIntoCell(1, [5;1])"));
    // Other conditions fail for a cell off the board too, so only this one is looked for.
    EXPECT_THAT(battle.Refusals(MoveCommand(1, {1, -1})), Contains("!GridCellState([1;-1], Clear)"));
    EXPECT_THAT(battle.Refusals(MoveCommand(2, {9, 9})),
                ElementsAre("!EntityTeamHasTurn(2)", "!EntityHasActionPoints(2)"));

    battle.Run(ApplyStatusEffectCommand(1, EffectStatus::Taunted, 1, EntityEvent::EndOfTurn));
    EXPECT_THAT(battle.Refusals(MoveCommand(1, {2, 1})),
                ElementsAre("!EntityHasNoStatusEffect(1, Stunned, Rooted, Taunted, Hidden)"));
}

TEST_F(MovementTest, WatchersFireOnceEachAndCutTheMoveIntoPieces) {
    const auto hero = battle.Spawn({.At = {1, 5}, .Speed = 5});
    const auto first = SpawnWatcher({5, 4});
    const auto second = SpawnWatcher({5, 6});
    battle.Start();

    battle.Run(MoveCommand(hero.Id(), {6, 5}));

    // Both zones begin at {4, 5}, so both shots come at that one stop and the walk has two pieces.
    // The second runs through the same zones without a further stop, as each watcher fires once.
    EXPECT_THAT(Paths(), ElementsAre(ElementsAre(Point{1, 5}, Point{2, 5}, Point{3, 5}, Point{4, 5}),
                                     ElementsAre(Point{4, 5}, Point{5, 5}, Point{6, 5})));
    const auto shots = battle.Events<EntityOverwatchTriggeredEvent>();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].Entity, first.Identity());
    EXPECT_EQ(shots[1].Entity, second.Identity());
    auto names = battle.EventNames();
    // The first five events show the order up to the shot; what the two shots cause comes after
    // them.
    names.resize(5);
    EXPECT_THAT(names, ElementsAre("ActionPointsChanged", "EntityHasMoved", "EntityOverwatchTriggered",
                                   "EntityOverwatchInterrupted", "AbilityIsUsed"));
    // Two stings of 10 each.
    EXPECT_EQ(hero.Health()->HitPoints, 80);
    // A shot from overwatch does not start the cooldown of 3 that Sting has otherwise.
    EXPECT_EQ(first.GetAbility("Sting")->Cooldown, 0);
    EXPECT_FALSE(battle.Get(first.Id()).Overwatch());
}

TEST_F(MovementTest, AShotThatRootsEndsTheMoveButTheWholeRouteCounts) {
    const auto hero = battle.Spawn({.At = {1, 5}, .Speed = 5});
    SpawnWatcher({5, 4}, "Snare");
    battle.Start();

    battle.Run(MoveCommand(hero.Id(), {6, 5}));

    // Rooted where the shot came, the hero stays at {4, 5}. The distance still counts all 5 steps
    // to {6, 5}, not the 3 really walked.
    EXPECT_EQ(hero.Cell(), (Point{4, 5}));
    EXPECT_EQ(hero.Movement()->DistanceTraveled, 5);
}

TEST_F(MovementTest, WatchersHoldFireWhenUnreadyOrSlippedPastButTrapsDoNot) {
    // The ghost passes through the zone of the watcher at {3, 2} unharmed, but a trap is no
    // playcard and fires all the same.
    const auto ghost = battle.Spawn({.At = {1, 1}, .Abilities = {"IgnoreOverwatch"}});
    const auto hero = battle.Spawn({.At = {1, 8}});
    SpawnWatcher({3, 2});
    const auto resting = SpawnWatcher({3, 7});
    // An attack that is still cooling down cannot be fired. The watcher keeps its guard instead of
    // wasting it.
    resting.GetAbility("Sting")->Cooldown = 2;
    const auto trap = battle.SpawnStuff("Trap", {6, 1}, Team2);
    KeepWatch(trap, "Sting");
    battle.Start();

    // {5, 1} is next to the trap and also the end of the route, so no second piece follows the
    // shot.
    battle.Run(MoveCommand(ghost.Id(), {5, 1}));
    ASSERT_EQ(battle.Events<EntityOverwatchTriggeredEvent>().size(), 1u);
    EXPECT_EQ(battle.Events<EntityOverwatchTriggeredEvent>()[0].Entity, trap.Identity());
    EXPECT_EQ(Paths().size(), 1u) << "the shot came on the last cell";

    battle.Run(MoveCommand(hero.Id(), {4, 8}));
    EXPECT_THAT(battle.Events<EntityOverwatchTriggeredEvent>(), IsEmpty());
    EXPECT_TRUE(battle.Get(resting.Id()).Overwatch());
}

TEST_F(MovementTest, AMoverShotDeadSlidesToTheEndAndBlocksNothing) {
    // With 10 hit points, one sting at {4, 5} is deadly.
    const auto hero = battle.Spawn({.At = {1, 5}, .HitPoints = 10, .Speed = 5});
    SpawnWatcher({5, 4});
    battle.Start();

    battle.Run(MoveCommand(hero.Id(), {6, 5}));

    EXPECT_TRUE(hero.Health()->IsDead);
    // The body ends at the goal of the walk, and neither the cell of the shot nor the last one
    // keeps an obstacle.
    EXPECT_EQ(hero.Cell(), (Point{6, 5}));
    EXPECT_TRUE(battle.Graph().IsClear({4, 5}) && battle.Graph().IsClear({6, 5}));
}

TEST_F(MovementTest, WhatTakesNoRoomLeavesTheObstacleOfWhoeverStandsOnIt) {
    const auto corpse = battle.Spawn({.Team = Team2, .At = {2, 2}});
    battle.Run(KillCommand(corpse.Id()));
    const auto trap = battle.SpawnStuff("Trap", {2, 2});
    // A living fighter now stands on the corpse and the trap, and the obstacle in this cell is its
    // own.
    battle.Spawn({.At = {2, 2}});

    // Moving either of them must not clear the fighter's obstacle, nor put a new one where it
    // lands.
    for (const auto& entity : {corpse, trap}) {
        battle.Run(ForceMoveCommand(entity.Id(), {5, 2}, MovementType::Push));
        EXPECT_EQ(entity.Cell(), (Point{5, 2}));
        EXPECT_EQ(battle.Graph().GetState({2, 2}), CellState::SmallDynamicObstacle);
        EXPECT_TRUE(battle.Graph().IsClear({5, 2}));
    }
}

TEST(Overwatch, TheZoneIsTheWeaponsReachWithoutWallsOrElseTheWatchersOwnCell) {
    // The wall at {1, 0} is next to the watcher and has to be missing from its zone.
    test::Battle battle(Watches, ".#..\n....\n....\n....");
    const auto watcher =
        battle.Spawn({.At = {0, 0}, .Abilities = {"Watch"}, .RangedWeapon = {}, .MeleeWeapon = "Knife"});
    // Starting overwatch again replaces the earlier zone, so one watcher serves for both attacks.
    const auto zoneFor = [&](const char* attack) {
        battle.Do(
            [&](auto& context) { Common::StartOverwatch(watcher.GetAbility("Watch"), watcher, attack, context); });
        return watcher.Overwatch()->TriggerZone.ToVector();
    };
    EXPECT_THAT(zoneFor("MeleeAttack"), ElementsAre(Point{0, 0}, Point{0, 1}, Point{1, 1}));
    // There is no ranged weapon to give a reach, so only the watcher's own cell is left.
    EXPECT_THAT(zoneFor("RangedAttack"), ElementsAre(Point{0, 0}));
}

TEST(ForceMove, StatusesForbidSomeKindsOfMovementAndAWalkWithoutARouteTeleports) {
    using enum MovementType;
    // An empty Made means that the move does not happen. {3, 0} is open but shut in by walls, so
    // no route leads there and the walk turns into a teleport. A stun stops walking but not being
    // pulled; roots stop a push but not a teleport.
    const struct {
        EffectStatus Status;
        MovementType Asked;
        Point Target;
        std::optional<MovementType> Made;
    } cases[] = {
        {EffectStatus::None, Walk, {1, 3}, Walk},  {EffectStatus::None, Walk, {3, 0}, Teleport},
        {EffectStatus::Stunned, Walk, {1, 3}, {}}, {EffectStatus::Stunned, Pull, {1, 3}, Pull},
        {EffectStatus::Rooted, Push, {1, 3}, {}},  {EffectStatus::Rooted, Teleport, {1, 3}, Teleport},
    };
    // Loaded once and shared, while each case gets its own battle so that no status carries over.
    const auto data = test::Battle::LoadData("", "..#.\n..##\n....\n....");
    for (const auto& [status, asked, target, made] : cases) {
        SCOPED_TRACE(EnumName(status) + " " + EnumName(asked));
        test::Battle battle(*data, "Arena");
        const auto hero = battle.Spawn({.At = {0, 0}});
        // No turn ends before the move, so a duration of 1 is enough to keep the status in force.
        battle.Run(ApplyStatusEffectCommand(hero.Id(), status, 1, EntityEvent::EndOfTurn));
        battle.Run(ForceMoveCommand(hero.Id(), target, asked));

        const auto moves = battle.Events<EntityHasMovedEvent>();
        EXPECT_EQ(moves.empty() ? std::nullopt : std::optional(moves[0].MovementType), made);
        // A forbidden move leaves the hero on its starting cell, which is Point::Zero.
        EXPECT_EQ(hero.Cell(), made ? target : Point::Zero);
    }
}

}  // namespace
}  // namespace scorvex
