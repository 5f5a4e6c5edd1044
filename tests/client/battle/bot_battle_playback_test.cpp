/*
 * Plays a whole battle between two bots and checks that a view shows it completely, in order and
 * one sequence at a time. After a command has run, a callback tallies what it should show and
 * publishes it for the next frame, so the tally and the view work from the same commands. The view
 * gets a few frames between turns and may fall behind, then plays out what is left in its queue
 * once there is a winner. Only then are the tally and the recorded plays compared.
 */
#include <map>

#include <gtest/gtest.h>

#include "client/battle/view/event_queue_handler.h"
#include "shared/commands/execution_context.h"
#include "shared/events/ability_events.h"
#include "shared/events/battlefield_events.h"
#include "tests/client/battle/fake_view.h"
#include "tests/support/bots/bot_battle.h"

namespace scorvex::test {
namespace {

/// What the view should show of the commands that were published: the moves, uses, deaths and turns.
struct Expected {
    // Keyed by the handler names under which the fake view records its plays, so a changed
    // spelling on either side breaks the comparison.
    std::map<std::string, int> plays;
    std::map<std::int32_t, int> deaths;

    void Add(const ExecutionContext& context) {
        if (dynamic_cast<const StartGameCommand*>(context.Command.get())) return;
        if (dynamic_cast<const EndTurnCommand*>(context.Command.get())) ++plays["NewRound"];
        for (const auto& event : context.Events) {
            if (event.Is<EntityHasMovedEvent>()) ++plays["MoveEntity"];
            if (event.Is<AbilityIsUsedEvent>()) ++plays["OnApplyAbility"];
            // An end of turn whose next team is Neutral is not expected to be shown.
            if (const auto* end = event.As<EndOfTurnEvent>(); end && end->NextTeam != TeamId::Neutral) {
                ++plays["OnEndOfTurnEvent"];
            }
            if (const auto* death = event.As<EntityHasDiedEvent>()) {
                ++plays["OnDie"];
                ++deaths[EventQueueHandler::GetEntityID(death->Entity)];
            }
        }
    }
};

/// A whole battle of two bots, each command published as the battle's room publishes it, a frame after it ran; the
/// view plays along while the bots think between turns.
void PlayBattle(float frameSeconds) {
    ViewFixture fixture(true);
    fixture.Queue().Init();
    fixture.View().isReady = true;

    BotBattle battle("Mission01_1", 3);
    Expected expected;
    battle.AfterCommand = [&expected](ExecutionContext& context) {
        expected.Add(context);
        // The deleter does nothing, as the context came by reference and is not this pointer's to
        // free.
        const Shared<ExecutionContext> shared(std::shared_ptr<ExecutionContext>(&context, [](ExecutionContext*) {}));
        PublishNextFrame(CommandExecutedEvent(CommandExecutedArgs(context.Command, shared)),
                         MessageBroker::TacticalCommand, MessageBroker::Tactical);
    };
    battle.SpawnStartingSquad(TeamId::Team1);
    battle.SpawnMissionEnemies();
    battle.Start();
    // The turn limit bounds a battle that nobody wins; the assertion after the loop then fails
    // instead of the test running on.
    while (!battle.Winner() && battle.Turn() <= 40) {
        battle.Play(battle.TeamOnTurn() == TeamId::Team1 ? Bot::Roles : Bot::ActionList);
        battle.EndTurn();
        fixture.engine.Step(3, frameSeconds);
    }
    ASSERT_TRUE(battle.Winner().has_value());

    const int frames = fixture.PlayOut(frameSeconds, 200000);
    auto& view = fixture.View();
    auto& queue = fixture.Queue();
    EXPECT_LT(frames, 200000);
    EXPECT_TRUE(queue.events.empty());
    EXPECT_TRUE(queue.ActionsInProcess().empty());
    EXPECT_EQ(queue.LinkCount(0), 0);
    EXPECT_EQ(view.mostAtOnce, 1) << "two sequences played at once";

    // In the order of the commands, each of them once.
    for (std::size_t i = 1; i < view.played.size(); ++i) {
        // Equal ids are allowed, as one command can bring several plays.
        ASSERT_LE(view.played[i - 1].wrapper->commandId, view.played[i].wrapper->commandId) << i;
    }
    for (const auto& [handler, count] : expected.plays) EXPECT_EQ(view.CountOf(handler), count) << handler;
    std::map<std::int32_t, int> shownDeaths;
    for (const auto& play : view.played) {
        if (play.handler == "OnDie") ++shownDeaths[play.wrapper->targetId];
    }
    EXPECT_EQ(shownDeaths, expected.deaths);
    for (const auto& [id, count] : shownDeaths) EXPECT_EQ(count, 1) << id;
    // Without a death or a second round the comparisons above could pass on empty tallies.
    EXPECT_GT(expected.plays["OnDie"], 0);
    EXPECT_GT(expected.plays["NewRound"], 1);
}

TEST(BotBattlePlayback, EveryEventPlaysInTurnAtThirtyFramesASecond) { PlayBattle(1.0f / 30); }

TEST(BotBattlePlayback, EveryEventPlaysInTurnAtFourFramesASecond) { PlayBattle(0.25f); }

}  // namespace
}  // namespace scorvex::test
