/*
 * Checks the tutorial's own start of the game, which puts playcards on cells given by a table
 * instead of walking them to a line. Scene holds a battle and its playcards, and both fixtures
 * inherit it, one with a fixed seed and one with the seed as test parameter. A test spawns
 * playcards, runs the command made by Start, and compares cells, turn order, armour or errors.
 * Spawning has to come first, since the command is refused while a side has no playcards.
 */
#include "shared/commands/tactical/tutorial/tutorial_start.h"

#include <gmock/gmock.h>

#include "shared/world/tactical/tactical_components.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex {
namespace {

using enum TeamId;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr auto Cast = R"(
PlaycardTemplate:
  - {Id: Ivan, HitPoints: 100, Speed: 4, Skins: FighterSkin}
  - {Id: Vizuv, HitPoints: 100, Speed: 4, Skins: FighterSkin}
)";

/// Two playcards a side, spawned away from their start cells, with armour on everyone.
struct Scene {
    explicit Scene(int seed = 0) : battle(Cast, test::Battle::OpenGround, seed) {}

    // The order here is the order of the playcards vector, and both Cells and the expected lists
    // of the tests rely on it. Everyone gets 20 of 30 armour, so a loss is visible on either side.
    void SpawnAll() {
        for (const auto& [team, templateId, at] : {std::tuple{Team1, "Ivan", Point{0, 0}},
                                                   {Team1, "Fighter", Point{0, 1}},
                                                   {Team2, "Vizuv", Point{9, 9}},
                                                   {Team2, "Fighter", Point{9, 8}}}) {
            auto playcard = battle.Spawn({.Team = team, .At = at, .Template = templateId});
            playcard.Entity().AddComponent(ArmorComponent{.MaxArmorPoints = 30, .ArmorPoints = 20}).Refresh();
            playcards.push_back(playcard);
        }
    }

    // Rows are matched by team and template id. Fighter occurs in both teams, so the template id
    // alone would not be enough.
    static std::vector<PlaycardPosition> Table() {
        return {PlaycardPosition::Get(Team1, "Ivan", {3, 4}, true),
                PlaycardPosition::Get(Team1, "Fighter", {3, 5}, true),
                PlaycardPosition::Get(Team2, "Vizuv", {6, 4}, false),
                PlaycardPosition::Get(Team2, "Fighter", {6, 5}, false),
                PlaycardPosition::Get(Team2, "Fighter", {7, 7}, false)};  // the first row of a pair counts
    }

    // Takes the table by value and moves it into the command, so a test can pass its own rows
    // without touching the default ones.
    static TutorialStartGameCommand Start(std::vector<PlaycardPosition> positions = Table()) {
        TutorialStartGameCommand command;
        command.Positions = std::move(positions);
        return command;
    }

    std::vector<Point> Cells() const {
        std::vector<Point> cells;
        for (const auto& playcard : playcards) cells.push_back(playcard.Cell());
        return cells;
    }

    test::Battle battle;
    std::vector<BattleEntity> playcards;
};

struct TutorialStart : testing::Test, Scene {};

struct TutorialStartSeeds : testing::TestWithParam<int>, Scene {
    // GetParam can be used this early because gtest sets the parameter before it constructs the
    // fixture.
    TutorialStartSeeds() : Scene(GetParam()) {}
};

TEST_P(TutorialStartSeeds, PutsEveryPlaycardOnItsRowAndGivesTheFirstTeamTheTurnWithoutArmour) {
    SpawnAll();
    // Points are compared with their value before the start, because the turn adds 4 to what the
    // team already has.
    const auto pointsBefore = battle.ActionPoints(Team1);
    battle.Run(Start());

    // The second Fighter row of Team2 names 7;7, so 6;5 shows that the first match won.
    EXPECT_THAT(Cells(), ElementsAre(Point{3, 4}, Point{3, 5}, Point{6, 4}, Point{6, 5}));
    EXPECT_EQ(battle.Mission().Round, 1);
    EXPECT_EQ(battle.TeamOnTurn(), Team1);
    EXPECT_EQ(battle.ActionPoints(Team1), pointsBefore + 4);
    EXPECT_EQ(battle.ActionPoints(Team2), 0);
    for (const auto& playcard : playcards) {
        const auto armor = playcard.Armor();
        // Only the team that moves first loses its armour, the maximum included; the other side
        // keeps 20 of 30.
        const bool moves = playcard.Side() == Team1;
        EXPECT_EQ(armor->ArmorPoints, moves ? 0 : 20) << playcard.TemplateId();
        EXPECT_EQ(armor->MaxArmorPoints, moves ? 0 : 30) << playcard.TemplateId();
        // Being put on a cell must not use up movement, however far the playcard was moved.
        EXPECT_EQ(playcard.Movement()->DistanceTraveled, 0) << playcard.TemplateId();
    }
    EXPECT_EQ(battle.Mission().PlaycardsTurnOrder,
              (std::vector{playcards[0].Id(), playcards[1].Id(), playcards[2].Id(), playcards[3].Id()}));
    EXPECT_THAT(battle.Errors(), IsEmpty());
}
// The same result is expected for every seed, so nothing about the placement may depend on random
// draws.
INSTANTIATE_TEST_SUITE_P(AnyDrawOrder, TutorialStartSeeds, testing::Values(0, 1, 2, 3, 4, 5));

TEST_F(TutorialStart, ListsTheTeamThatMovesFirstFirstInTheTurnOrder) {
    // Spawned with the opponent first, so that entity order and team order disagree.
    for (const auto& [team, templateId, at] :
         {std::tuple{Team2, "Vizuv", Point{9, 9}}, {Team1, "Ivan", Point{0, 0}}, {Team2, "Fighter", Point{9, 8}}}) {
        playcards.push_back(battle.Spawn({.Team = team, .At = at, .Template = templateId}));
    }
    // The table also has a row for a Fighter of Team1, who was not spawned here; a row without a
    // playcard does no harm.
    battle.Run(Start());
    // Team1's Ivan comes first although he was spawned second. Within Team2 the order of spawning
    // is kept.
    EXPECT_EQ(battle.Mission().PlaycardsTurnOrder,
              (std::vector{playcards[1].Id(), playcards[0].Id(), playcards[2].Id()}));
}

TEST_F(TutorialStart, AMissingRowIsLoggedAndFailsTheStart) {
    struct Case {
        std::vector<PlaycardPosition> Positions;
        std::string Message;
    };
    // The two cases fail at different steps: in the first, Team2 has rows but none for its
    // Fighter; in the second it has no rows at all, and the message names the team instead of the
    // playcard.
    const Case cases[] = {
        {{PlaycardPosition::Get(Team1, "Ivan", {3, 4}, true), PlaycardPosition::Get(Team1, "Fighter", {3, 5}, true),
          PlaycardPosition::Get(Team2, "Vizuv", {6, 4}, false)},
         "rule.TeamStartPositions not contains position for Playcard: Fighter"},
        {{PlaycardPosition::Get(Team1, "Ivan", {3, 4}, true), PlaycardPosition::Get(Team1, "Fighter", {3, 5}, true)},
         "Rules not contains rule for team: Team2"},
    };
    for (const auto& [positions, message] : cases) {
        SCOPED_TRACE(message);
        // Each case needs its own battle, as the playcards must be spawned and the game not yet
        // started.
        Scene fixture;
        fixture.SpawnAll();
        try {
            fixture.battle.Run(Start(positions));
            ADD_FAILURE() << "the start went through";
        } catch (const Exception& failure) {
            // The exception carries exactly this text, while the log is only searched for it,
            // since a logged line may hold more.
            EXPECT_EQ(failure.Message(), message);
        }
        EXPECT_THAT(fixture.battle.Errors(), testing::Contains(HasSubstr(message)));
    }
}

TEST_F(TutorialStart, KeepsTheConditionsAndTheTextOfTheOrdinaryStart) {
    // Only Team1 has a playcard, so the condition on both sides being spawned fails.
    battle.Spawn({.Team = Team1, .At = {0, 0}, .Template = "Ivan"});
    EXPECT_THAT(battle.Refusals(Start()), ElementsAre("!PlaycardsAreSpawned()"));
    EXPECT_EQ(Start().ToString(), "TutorialStartGame.");
}

TEST_F(TutorialStart, RunsOnTheTutorialProcessorAlongTheChainOfRevisions) {
    SpawnAll();
    auto& world = battle.World();
    // A second processor on the same world, beginning at the world's current revision.
    TutorialCommandProcessor processor(battle.Services, world.Time, world.Revision());
    EXPECT_THROW(processor.Execute(Shared<Command>()), ArgumentNullException);

    processor.Execute(Start());
    // One entry, not two: the null command above was refused before it reached the journal.
    ASSERT_EQ(processor.Journal().Commands().size(), 1u);
    EXPECT_NE(processor.Journal().TopRevision(), world.Revision());
    EXPECT_EQ(playcards[0].Cell(), (Point{3, 4}));
}

}  // namespace
}  // namespace scorvex
