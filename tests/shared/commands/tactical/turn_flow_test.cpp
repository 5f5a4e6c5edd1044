/*
 * Checks what ending a turn does to teams, playcards, cooldowns, rounds and action points, and how
 * death, hiding and surrender change it. The fixture spawns two playcards a side and starts the
 * battle, so each test begins in turn 1 of round 1 with Team1 to move. The tests then issue
 * commands and end turns, reading the state or the events of the last command.
 */
#include <gmock/gmock.h>

#include "shared/commands/tactical/teams.h"
#include "shared/events/events.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex {
namespace {

using enum TeamId;
using testing::ElementsAre;
using testing::IsEmpty;

// Warmup makes Trick start on a cooldown of 2. Ageing takes as many hit points as the number of
// the round that begins, so the loss tells which rounds have fired.
constexpr auto Passives = R"(
AbilityTemplate:
  - {Id: Trick, Type: Self, Warmup: 2}
  - Id: Ageing
    Type: Self
    ChanceOfSuccess: 1
    Trigger: BeginingOfRound
    Effects: {Attribute: HitPoints, ApplicationTime: Instant, ApplicationMethod: Addition,
              Value: -context.Origin.Event.BeginingOfRound.RoundNumber}
)";

/// Playcards 1 and 2 against 3 and 4.
class TurnFlowTest : public testing::Test {
protected:
    // The order of spawning fixes the ids 1 to 4 that the tests use, and all playcards must be
    // there before the start.
    TurnFlowTest() {
        battle.Spawn({.At = {0, 0}, .Abilities = {"Trick"}});
        battle.Spawn({.At = {1, 0}});
        battle.Spawn({.Team = Team2, .At = {0, 9}, .Abilities = {"Trick"}});
        battle.Spawn({.Team = Team2, .At = {1, 9}, .Abilities = {"Ageing"}});
        battle.Start();
    }

    test::Battle battle{Passives};
};

TEST_F(TurnFlowTest, TheTurnAndItsActionPointsPassToTheOtherTeam) {
    // The move costs one of the 4 points, which gives the 3 unused points in the event below.
    battle.Run(MoveCommand(1, {0, 1}));
    EXPECT_THAT(battle.Refusals(EndTurnCommand(Team2)), ElementsAre("!TeamHasTurn(Team2)"));
    battle.EndTurn();

    EXPECT_THAT(battle.EventNames(), ElementsAre("ActionPointsChanged", "ActionPointsChanged", "EndOfTurn"));
    EXPECT_EQ(battle.AllEvents().back().ToString(),
              "EndOfTurnEvent, CurrentPlaycardId: 1, CurrentTeam: Team1, NextPlaycardId: 3, NextTeam: Team2, "
              "UnusedActionPoints: 3, NewTurnNumber: 2, NewRoundNumber: 1");
    EXPECT_EQ(battle.ActionPoints(Team1), 0);
    EXPECT_EQ(battle.ActionPoints(Team2), 4);
    EXPECT_EQ(battle.TeamOnTurn(), Team2);
    EXPECT_FALSE(battle.Get(1).HasTurn());
    EXPECT_TRUE(battle.Get(3).HasTurn());
    EXPECT_EQ(battle.Get(1).GetAbility("Trick")->Cooldown, 1);
    EXPECT_EQ(battle.Get(3).GetAbility("Trick")->Cooldown, 2) << "a cooldown runs only in its owner's turn";

    // The mark of having moved outlives the end of the turn and is cleared only when the
    // opponent's turn has ended too.
    EXPECT_TRUE(battle.Get(1).HasMovedInThisTurn());
    battle.EndTurn();
    EXPECT_FALSE(battle.Get(1).HasMovedInThisTurn());
}

TEST_F(TurnFlowTest, ARoundBeginsAfterEverySecondTurn) {
    std::vector<std::pair<int, int>> roundsAndHitPoints;
    for (int turn = 0; turn < 4; ++turn) {
        battle.EndTurn();
        roundsAndHitPoints.emplace_back(battle.Mission().Round, battle.Get(4).Health()->HitPoints);
    }
    // Round 1 has already cost 1 of 100 hit points. Round 2 begins after the second turn: 99 - 2 =
    // 97. Round 3 begins after the fourth: 97 - 3 = 94.
    EXPECT_THAT(roundsAndHitPoints,
                ElementsAre(std::pair(1, 99), std::pair(2, 97), std::pair(2, 97), std::pair(3, 94)));
}

TEST_F(TurnFlowTest, TheDeadGetNoTurnAndTheHiddenAreNotSelected) {
    battle.Run(KillCommand(3));
    // Five turns are long enough for playcard 4 to be still hidden when its team's turn comes.
    battle.Run(ApplyStatusEffectCommand(4, EffectStatus::Hidden, 5, EntityEvent::EndOfTurn));
    battle.EndTurn();

    EXPECT_FALSE(battle.Get(3).HasTurn());
    EXPECT_TRUE(battle.Get(4).HasTurn());
    // The hidden playcard does have its turn, but it cannot be the selected one, and 0 stands for
    // no selection.
    EXPECT_EQ(battle.Events<EndOfTurnEvent>().at(0).NextPlaycardId, 0);
}

TEST_F(TurnFlowTest, ASurrenderOnlyMarksTheTeamAndHappensOnce) {
    battle.Run(KillCommand(3));
    // Victory for Team1 is carried out as a surrender of Team2. Run again, it does nothing,
    // whereas a direct surrender of a defeated team is refused.
    battle.Run(TutorialVictoryCommand(Team1));

    ASSERT_THAT(battle.EventNames(), ElementsAre("TeamHasSurrendered"));
    EXPECT_EQ(battle.AllEvents()[0].ToString(),
              "TeamHasSurrenderedEvent, Team: Team2, AlivePlaycardsCount: 1, DeadPlaycardsCount: 1, TurnNumber: 1, "
              "IsAiControlled: True");
    EXPECT_THAT(battle.Refusals(SurrenderCommand(Team2, SurrenderReason::Leave)),
                ElementsAre("!TeamIsNotDefeated(Team2)"));
    battle.Run(TutorialVictoryCommand(Team1));
    EXPECT_THAT(battle.EventNames(), IsEmpty());

    battle.EndTurn();
    // The turn still passes to the surrendered team, but its living playcard gets none.
    EXPECT_EQ(battle.TeamOnTurn(), Team2);
    EXPECT_FALSE(battle.Get(4).HasTurn());
}

TEST_F(TurnFlowTest, ActionPointsRoundToEvenStopAtZeroAndHaveNoCap) {
    const struct {
        float Value;
        std::int32_t After;
        std::size_t Events;
    } cases[] = {{2.5f, 5, 1}, {3.5f, 7, 1}, {-0.5f, 3, 0}, {-5, 0, 1}};
    // The change is rounded before it is added: 2.5 becomes 2 and 3 + 2 = 5, where rounding the
    // sum 5.5 would give 6. -0.5 becomes 0 and raises no event. -5 stops at zero, so the returned
    // change is -3, the amount really taken.
    for (const auto& [value, after, events] : cases) {
        battle.ActionPoints(Team1) = 3;
        float change = 0;
        battle.Do([&](auto& context) { change = tactical::Teams::ModifyActionPoints(Team1, value, context); });
        EXPECT_EQ(battle.ActionPoints(Team1), after) << value;
        EXPECT_EQ(change, after - 3) << value;
        EXPECT_EQ(battle.AllEvents().size(), events) << value;
    }
}

}  // namespace
}  // namespace scorvex
