// The offline tutorial battle, in the whole client against the local game server.

#include <gmock/gmock.h>

#include "client/core/session/strategy_game_instance.h"
#include "client/core/session/tutorial_tactical_game_instance.h"
#include "client/net/bus/session_events.h"
#include "client/net/bus/world_events.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/events/mission_events.h"
#include "shared/world/game_world.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "tests/support/base/paths.h"
#include "tests/support/client/game.h"

namespace scorvex::test {
namespace {

using enum TeamId;
using testing::ElementsAre;
using testing::IsEmpty;

// Every test starts from a logged-in client whose brokers feed the vectors below. A test starts a
// mission with Start, drives it through the instance's CommandProcessor, lets frames pass with
// Wait or WaitUntil, and then reads what the handlers have recorded.
class TutorialBattleTest : public testing::Test {
protected:
    void SetUp() override {
        game.WaitPace = 4;  // nobody presses while the client waits, so game time may pass four frames at once
        // This check comes before the login, and a skip in SetUp also keeps gtest from running the
        // test's body.
        if (!std::filesystem::exists(SourcePath("content/assets/Scenes/ObbLoader.yaml"))) {
            GTEST_SKIP() << "the whole client needs its first scene";
        }
        game.LogIn();
        // The next three handlers write into one vector, because that is the only way to check the
        // order of events that come from two different brokers.
        subscriptions.push_back(MessageBroker::Tactical.Receive<TacticalGameWorldStateEvent>().Subscribe(
            [this](const auto&) { published.push_back("WorldState"); }));
        subscriptions.push_back(MessageBroker::Tactical.Receive<api::BattleInitializationEvent>().Subscribe(
            [this](const auto&) { published.push_back("Initialization"); }));
        subscriptions.push_back(MessageBroker::Ui.Receive<UiTacticalGameInitializedEvent>().Subscribe(
            [this](const auto&) { published.push_back("UiInitialized"); }));
        subscriptions.push_back(MessageBroker::Tactical.Receive<api::BattleResolutionEvent>().Subscribe(
            [this](const auto& event) { resolutions.push_back(event); }));
        subscriptions.push_back(MessageBroker::Strategy.Receive<BattleCompletedEvent>().Subscribe(
            [this](const auto& event) { completions.push_back(event); }));
        // The name is copied into a string of its own, so the record does not depend on the event,
        // which is only lent to the handler.
        subscriptions.push_back(MessageBroker::TacticalCommand.Receive<CommandExecutedEvent>().Subscribe(
            [this](const auto& event) { commands.push_back(std::string(event.CommandName())); }));
    }

    StrategyGameInstance& Strategy() const { return *game.Core().ConnectionService.StrategyGameInstance; }

    // Adds a new component to the strategy game's node on each call. MissionId has to be set
    // before StartFakeMission, which is not given the mission in its arguments. The reference is
    // to a component that the node holds, so a test must not use it after Destroy.
    TutorialTacticalGameInstance& Start(const std::string& missionId) {
        auto& instance = Strategy().GetNode().AddComponent<TutorialTacticalGameInstance>();
        instance.MissionId = missionId;
        instance.StartFakeMission(Strategy());
        return instance;
    }

    // Returns copies in a vector rather than the live list, so a loop that executes KillCommand
    // for each playcard does not walk a list that its own commands change.
    static std::vector<BattleEntity> PlaycardsOf(const TutorialTacticalGameInstance& instance, TeamId team) {
        std::vector<BattleEntity> playcards;
        for (const auto& playcard : instance.GameWorld().Tactical().Playcards.List(team)) playcards.push_back(playcard);
        return playcards;
    }

    // Returns the first team that the HasTurn filter lists, or Neutral if it lists none, so a
    // comparison with Team1 or Team2 also fails when nobody has the turn.
    static TeamId TeamOnTurn(const TutorialTacticalGameInstance& instance) {
        const auto& teams = instance.GameWorld().Tactical().Teams;
        for (const auto& team : teams.List({TeamsFilter::HasTurn})) return teams.GetTeam(team).Id;
        return Neutral;
    }

    Game game;
    // Keeps the handlers subscribed for the length of a test. It is declared after the game, so
    // the subscriptions are released before the game is torn down.
    std::vector<Subscription> subscriptions;
    std::vector<std::string> published;
    std::vector<std::string> commands;
    std::vector<api::BattleResolutionEvent> resolutions;
    std::vector<BattleCompletedEvent> completions;
};

TEST_F(TutorialBattleTest, TheFirstBattleStartsOnItsCellsAndTheOpponentOnlyEndsItsTurns) {
    auto& instance = Start("TutorialMission1");
    // No frame is stepped between Start and this check, so all three events must go out, in this
    // order, before StartFakeMission returns.
    EXPECT_THAT(published, ElementsAre("WorldState", "Initialization", "UiInitialized"));
    // The world stands at the journal's newest revision, so no journaled command is still waiting
    // to be applied when Start returns.
    EXPECT_EQ(instance.GameWorld().Revision(), instance.CommandProcessor().Journal().TopRevision());
    EXPECT_EQ(TeamOnTurn(instance), Team1);

    std::vector<std::pair<std::string, Point>> cells;
    for (const auto team : {Team1, Team2}) {
        for (const auto& playcard : PlaycardsOf(instance, team))
            cells.emplace_back(playcard.TemplateId(), playcard.Cell());
    }
    // The order of the playcards does not matter here, only who stands where: four share the
    // second coordinate 3, three cells apart, and two share 16.
    EXPECT_THAT(cells, testing::UnorderedElementsAre(std::pair<std::string, Point>{"Ivan", {15, 3}},
                                                     std::pair<std::string, Point>{"VovevAvuvi", {12, 3}},
                                                     std::pair<std::string, Point>{"Ludmila", {9, 3}},
                                                     std::pair<std::string, Point>{"Bishop", {6, 3}},
                                                     std::pair<std::string, Point>{"Dozozura", {9, 16}},
                                                     std::pair<std::string, Point>{"Vizuv", {12, 16}}));
    for (const auto& enemy : PlaycardsOf(instance, Team2)) EXPECT_EQ(enemy.Health()->MaxHitPoints, 30);
    // An ASSERT, because the lines below index entries 0 and 1 and must not run on a shorter list.
    ASSERT_EQ(instance.Opponents().size(), 2u);
    EXPECT_EQ(instance.Opponents()[0].Team, Team1);
    EXPECT_EQ(instance.Opponents()[0].AccountId, Strategy().AccountId());
    // The squad has four slots even when fewer fight. Slot 2 is empty here and so has no template
    // id, while the third mission fills slot 3 with the Brawler.
    EXPECT_EQ(instance.Opponents()[1].SquadInfo->size(), 4u);
    EXPECT_EQ(instance.Opponents()[1].SquadInfo->at(0).PlaycardTemplateId, "Dozozura");
    EXPECT_FALSE(instance.Opponents()[1].SquadInfo->at(2).PlaycardTemplateId);

    game.Wait(0.2);
    // This has to stop the test on failure, since back() on an empty vector is undefined.
    ASSERT_FALSE(commands.empty()) << "the set-up goes out in the late step";
    EXPECT_EQ(commands.back(), "TutorialStartGameCommand");

    instance.OnStartGame();  // the player moves first: nothing is queued
    // Gives an opponent's turn that was queued by mistake the time to run, so that the check below
    // would notice it.
    game.Wait(0.2);
    EXPECT_EQ(TeamOnTurn(instance), Team1);

    // Drops the set-up commands, so that the exact list below holds just what follows the player's
    // end of turn.
    commands.clear();
    instance.CommandProcessor().Execute(EndTurnCommand(Team1));
    game.Wait(0.5);
    // The first name is the player's command and the second the opponent's answer. The turn goes
    // from Team1 to Team2 and back, and a move or an attack by the opponent would show up as a
    // further name.
    EXPECT_THAT(commands, ElementsAre("EndTurnCommand", "EndTurnCommand")) << "the opponent has nothing to do";
    EXPECT_EQ(TeamOnTurn(instance), Team1);
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(TutorialBattleTest, InTheThirdBattleTheOpponentMovesFirstWithoutArmourAndWalksUpOnceTheScreenStarts) {
    // The first battle's reward, taken on its reward screen, brings the President, who fights in the third.
    auto& first = Start("TutorialMission1");
    // With each opponent killed, the first battle ends by itself, and its resolution is the sign
    // to go on.
    for (const auto& enemy : PlaycardsOf(first, Team2)) first.CommandProcessor().Execute(KillCommand(enemy.Id()));
    game.WaitUntil("the first battle's end", [&] { return !resolutions.empty(); }, 5);
    // Start adds a further component to the same node, so the first battle's instance is removed
    // before the third battle begins.
    first.Destroy();
    GetCampaignMissionRewardCommand reward;
    reward.CampaignMissionId = "TutorialMission1";
    // The reward goes through the strategy game's processor, not the battle's, and must be taken
    // before the third mission starts, which draws on its result.
    Strategy().CommandProcessor().Execute(std::move(reward));
    game.Wait(0.2);
    // The first battle has recorded a completion of its own. Without this line the check at the
    // end, that the third battle has not completed, would fail.
    completions.clear();
    // The client is still on its start screen, which refuses the reward screen that the reward asks for: not this
    // battle's concern.
    game.TakeErrors();

    auto& instance = Start("TutorialMission3");
    EXPECT_EQ(TeamOnTurn(instance), Team2);
    for (const auto& enemy : PlaycardsOf(instance, Team2)) {
        // A playcard may have no armour at all, and then there is nothing to compare. Armour is at
        // zero while the hit points below are full, so the armour was not lost to damage.
        if (const auto armor = enemy.Armor()) EXPECT_EQ(armor->ArmorPoints, 0) << enemy.TemplateId();
        EXPECT_EQ(enemy.Health()->HitPoints, enemy.Health()->MaxHitPoints) << enemy.TemplateId();
    }
    const auto& enemySquad = *instance.Opponents()[1].SquadInfo;
    ASSERT_EQ(enemySquad.size(), 4u);
    EXPECT_EQ(enemySquad[3].PlaycardTemplateId, "Brawler");

    // Leaves an opponent that does not wait for OnStartGame enough time to give itself away.
    game.Wait(0.3);
    EXPECT_EQ(TeamOnTurn(instance), Team2) << "nobody acts before the battle screen starts the game";
    instance.OnStartGame();
    // The turn passes to Team1 only when the opponent has ended its own, so the cells read below
    // are where its walk has finished.
    game.WaitUntil("the player's turn", [&] { return TeamOnTurn(instance) == Team1; }, 10);
    std::vector<std::pair<std::string, Point>> cells;
    for (const auto& enemy : PlaycardsOf(instance, Team2)) cells.emplace_back(enemy.TemplateId(), enemy.Cell());
    // All four end in one line, with the second coordinate 11 and the first at 8, 10, 12 and 14.
    EXPECT_THAT(cells, testing::UnorderedElementsAre(std::pair<std::string, Point>{"SWAT", {8, 11}},
                                                     std::pair<std::string, Point>{"Pigzby", {10, 11}},
                                                     std::pair<std::string, Point>{"Thug", {12, 11}},
                                                     std::pair<std::string, Point>{"Brawler", {14, 11}}));
    EXPECT_TRUE(completions.empty());
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(TutorialBattleTest, ItsWorldIsStillReadThroughItsHelpersOnceTheInstanceIsGone) {
    // The battle's view, its panels over the heads among them, shows the world until the city replaces it.
    auto& instance = Start("TutorialMission1");
    // This shared handle keeps the world alive once the instance that made it is destroyed.
    const Shared<GameWorld> world = instance.FindGameWorld();
    const std::size_t fighters = PlaycardsOf(instance, Team1).size();
    // Without a fighter the loop below would read nothing, and 0 == 0 would pass without proving
    // anything.
    ASSERT_GT(fighters, 0u);
    instance.Destroy();
    game.Step(2);
    std::size_t read = 0;
    EXPECT_NO_THROW(for (const auto& playcard : world->Tactical().Playcards.List(Team1)) {
        // Adds one for each playcard whose cell can be read and has an X of at least 0, so the
        // count matches only if every fighter is still listed and on such a cell.
        read += playcard.Cell().X >= 0 ? 1 : 0;
    });
    EXPECT_EQ(read, fighters);
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(TutorialBattleTest, KillingTheLastOpponentEndsTheBattleAndCompletesTheMissionOnce) {
    auto& instance = Start("TutorialMission1");
    game.Wait(0.2);
    for (const auto& enemy : PlaycardsOf(instance, Team2)) instance.CommandProcessor().Execute(KillCommand(enemy.Id()));
    game.WaitUntil("the resolution", [&] { return !resolutions.empty(); }, 5);
    EXPECT_EQ(resolutions.front().WinningTeam, Team1);
    EXPECT_EQ(resolutions.front().VictoryType, MissionVictoryType::Elimination);
    // No frame passes between seeing the resolution and this check, so the completion must come no
    // later than the frame that brings the resolution.
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions.front().IsVictory());
    EXPECT_EQ(completions.front().MapId, "TutorialMission1");
    // The server follows the client's commands with a delay, so the two revisions can be compared
    // only after they have synced.
    game.WaitUntilSynced();
    EXPECT_EQ(game.Server().WorldRevision(*Strategy().AccountId()), Strategy().GameWorld().Revision())
        << "the server has replayed the completion";

    commands.clear();
    // The processor still takes the command without throwing, but no CommandExecutedEvent follows
    // and no second resolution is made.
    instance.CommandProcessor().Execute(EndTurnCommand(Team1));
    game.Wait(0.5);
    EXPECT_THAT(commands, IsEmpty()) << "an ended battle publishes nothing more";
    EXPECT_EQ(resolutions.size(), 1u);
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(TutorialBattleTest, AnEndThatDefeatsBothSidesCompletesTheMissionOnce) {
    auto& instance = Start("TutorialMission1");
    game.Wait(0.2);
    // Team1 falls first, yet Team2 does not win. No frame passes between the kills, and the
    // outcome is Neutral, as for a battle in which both sides are gone.
    for (const auto team : {Team1, Team2}) {
        for (const auto& playcard : PlaycardsOf(instance, team)) {
            instance.CommandProcessor().Execute(KillCommand(playcard.Id()));
        }
    }
    // Waits a whole second instead of stopping at the first resolution, so that a second one would
    // have time to arrive and be counted.
    game.Wait(1);
    ASSERT_EQ(resolutions.size(), 1u);
    EXPECT_EQ(resolutions.front().WinningTeam, Neutral);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions.front().IsVictory()) << "a tutorial battle always counts as won";
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(TutorialBattleTest, APlayerWhoLeavesStillCompletesTheMission) {
    auto& instance = Start("TutorialMission1");
    instance.CommandProcessor().Execute(SurrenderCommand(Team1, SurrenderReason::Leave));
    game.WaitUntil("the resolution", [&] { return !resolutions.empty(); }, 5);
    // The battle itself is lost, to Team2 by surrender, while the completion below still reports a
    // victory: IsVictory does not follow from WinningTeam here.
    EXPECT_EQ(resolutions.front().WinningTeam, Team2);
    EXPECT_EQ(resolutions.front().VictoryType, MissionVictoryType::Surrender);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions.front().IsVictory());
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(TutorialBattleTest, AMissionWithoutStartCellsFailsBeforeAnyCommand) {
    // The component is added by hand rather than through Start, so that EXPECT_THROW covers
    // StartFakeMission alone and not the steps before it.
    auto& instance = Strategy().GetNode().AddComponent<TutorialTacticalGameInstance>();
    instance.MissionId = "Nowhere";
    EXPECT_THROW(instance.StartFakeMission(Strategy()), InvalidOperationException);
    EXPECT_THAT(published, IsEmpty());
}

}  // namespace
}  // namespace scorvex::test
