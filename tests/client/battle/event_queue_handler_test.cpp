/*
 * Runs an event queue against a fake view that records the handler of every reaction it plays.
 * Tests hand the queue the events of an executed command, step the engine frame by frame, then
 * compare three things: what still waits in `events`, what runs in `ActionsInProcess()`, and what
 * the view noted in `played`. The fixture's queue is not subscribed to the bus, so events reach it
 * by direct calls. Many tests end by checking that link 0 counts zero, since a link left held
 * would keep later events from starting.
 */
#include "client/battle/view/event_queue_handler.h"

#include <gtest/gtest.h>

#include "base/failures.h"
#include "client/battle/view/internal_events.h"
#include "client/net/logging/game_log.h"
#include "client/net/logging/memory_logs.h"
#include "engine/scene/scene.h"
#include "shared/events/ability_events.h"
#include "shared/events/battlefield_events.h"
#include "shared/server_api/battle_room_messages.h"
#include "tests/client/battle/fake_view.h"
#include "tests/support/world/battle_fixture.h"

namespace scorvex::test {
namespace {

using Strings = std::vector<std::string>;

// Entity and mover are the same playcard, so the id arrives as the wrapper's `sourceId`, which the
// replace hooks below match on. `Died` differs: its id is read back as `targetId`.
AnyOf<IEvent> Moved(std::int32_t id) {
    return EntityHasMovedEvent{.Entity = PlaycardIdentity(id), .Mover = PlaycardIdentity(id)};
}
AnyOf<IEvent> Died(std::int32_t id) { return EntityHasDiedEvent{.Entity = PlaycardIdentity(id)}; }
AnyOf<IEvent> Hit(std::int32_t id) { return ShotHitTargetEvent{.Target = PlaycardIdentity(id)}; }
AnyOf<IEvent> TurnEnded(TeamId next) { return EndOfTurnEvent{.NextTeam = next}; }
AnyOf<IEvent> Result() { return api::BattleResolutionEvent{.WinningTeam = TeamId::Team1}; }

class EventQueue : public ::testing::Test {
protected:
    // All the events go in as one command and so share one command id; call it twice to get two
    // ids.
    void Receive(Shared<Command> command, std::vector<AnyOf<IEvent>> events) {
        Queue().OnCommandExecutedEvent(Executed(battle.Services, std::move(command), std::move(events)));
    }
    void ReceiveMove(std::vector<AnyOf<IEvent>> events) { Receive(std::make_shared<MoveCommand>(), std::move(events)); }
    /// The handlers that have started, one frame at a time.
    Strings StepFrames(int count) {
        Strings frames;
        for (int frame = 0; frame < count; ++frame) {
            // Only entries added to `played` during this step count for the frame. Two handlers
            // starting together would read "MoveEntity+OnDie", and a frame in which nothing starts
            // reads "-".
            const auto before = View().played.size();
            fixture.engine.Step(1, 1.0f / 30);
            std::string text;
            for (auto i = before; i < View().played.size(); ++i)
                text += (text.empty() ? "" : "+") + View().played[i].handler;
            frames.push_back(text.empty() ? "-" : text);
        }
        return frames;
    }
    void ResultArrivesDuringAMove(bool surrendered);
    void EndFromOutside(bool removed);
    FakeView& View() { return fixture.View(); }
    EventQueueHandler& Queue() { return fixture.Queue(); }

    Battle battle;
    ViewFixture fixture;
};

TEST_F(EventQueue, WrapsEveryCommandsEventsOnOneLinkInArrivalOrder) {
    // With zero seconds the fake view adds no delay step, which leaves sequences that last a
    // single frame.
    View().moveSeconds = 0;
    View().deathSeconds = 0;
    ReceiveMove({Moved(1), Died(2)});
    ReceiveMove({Moved(3), Died(4)});
    ASSERT_EQ(Queue().events.size(), 4u);
    // Both commands share link 0, which is what makes them play one after another; only the
    // command id, 1 or 2, tells them apart.
    for (const auto& e : Queue().events) EXPECT_EQ(e->linkId, 0);
    EXPECT_EQ(Queue().events[0]->commandId, 1u);
    EXPECT_EQ(Queue().events[3]->commandId, 2u);
    EXPECT_EQ(Queue().events[0]->sourceId, 1);
    EXPECT_EQ(Queue().events[1]->targetId, 2);

    // Each of these completes in the frame it starts, and the next starts in the frame after.
    EXPECT_EQ(StepFrames(5), (Strings{"MoveEntity", "OnDie", "MoveEntity", "OnDie", "-"}));
    EXPECT_TRUE(Queue().events.empty());
    EXPECT_TRUE(Queue().ActionsInProcess().empty());
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

TEST_F(EventQueue, KeepsOnlyTheKindsThatTheBattlePlays) {
    // Neither event is kept, the second because its next team is neutral, yet the command itself
    // still takes id 1.
    ReceiveMove({GridCellStateChangedEvent{}, TurnEnded(TeamId::Neutral)});
    EXPECT_TRUE(Queue().events.empty());
    EXPECT_EQ(Queue().CommandId(), 1u);
    EXPECT_EQ(Queue().LastLinkId(), 0);

    // A surrender plays only in the tutorial, as nothing of its own.
    ReceiveMove({TeamHasSurrenderedEvent{}});
    EXPECT_TRUE(Queue().events.empty());
    View().tutorial = true;
    ReceiveMove({TeamHasSurrenderedEvent{}});
    EXPECT_EQ(Queue().events.size(), 1u);
}

TEST_F(EventQueue, AnEndOfTurnShowsTheNewRoundFirst) {
    Receive(std::make_shared<EndTurnCommand>(), {TurnEnded(TeamId::Team2)});
    // A single received event plays two handlers, each in a frame of its own.
    EXPECT_EQ(StepFrames(3), (Strings{"NewRound", "OnEndOfTurnEvent", "-"}));
}

TEST_F(EventQueue, TheStartOfTheBattleIsNotPlayedButItsResultIs) {
    // Of the three events only the resolution is queued; the move and the end of turn that come
    // with the start command are dropped.
    Receive(std::make_shared<StartGameCommand>(), {Moved(1), TurnEnded(TeamId::Team1), Result()});
    ASSERT_EQ(Queue().events.size(), 1u);
    EXPECT_TRUE(Queue().events[0]->Holds<api::BattleResolutionEvent>());
}

void EventQueue::ResultArrivesDuringAMove(bool surrendered) {
    // The move must outlast the two steps of 0.1 s below, so that the result is sure to arrive
    // while the link is held.
    View().moveSeconds = 1;
    View().isSurrender = surrendered;
    View().isReady = true;
    ReceiveMove({Moved(1)});
    fixture.engine.Step(1, 0.1f);
    // Handed over on its own, not as part of a command.
    Queue().OnEvent(Result());
    EXPECT_FALSE(View().isReady);  // no more input from the moment it arrives
    fixture.engine.Step(1, 0.1f);
    // After a surrender the result starts beside the unfinished move. Otherwise the move is still
    // the last handler started, and `OnMissionComplete` follows only once the queue has played
    // out.
    EXPECT_EQ(View().Handlers().back(), surrendered ? "OnTeamHasSurrendered(immediatelly)" : "MoveEntity");
    fixture.PlayOut(0.1f);
    EXPECT_EQ(View().Handlers(),
              (Strings{"MoveEntity", surrendered ? "OnTeamHasSurrendered(immediatelly)" : "OnMissionComplete"}));
}

TEST_F(EventQueue, TheResultWaitsItsTurn) { ResultArrivesDuringAMove(false); }
TEST_F(EventQueue, TheResultAfterThePlayersSurrenderStartsAtOnce) { ResultArrivesDuringAMove(true); }

TEST_F(EventQueue, AnEmptySequenceStillTakesAFrame) {
    // The hit starts no handler of the view, but the move behind it still has to wait for the
    // second frame.
    ReceiveMove({Hit(2), Moved(1)});
    EXPECT_EQ(StepFrames(2), (Strings{"-", "MoveEntity"}));
}

TEST_F(EventQueue, AReplaceHookServesOnceEvenWhenItGivesNothing) {
    int asked = 0;
    // The first move uses the hook up. As the factory returns null, that move falls back to the
    // view's own `MoveEntity`, and the second never asks the hook: one call, two moves.
    Queue().ReplaceActionOnExecute([](const WrapperPtr& e) { return e->Holds<EntityHasMovedEvent>(); },
                                   [&asked](const WrapperPtr&) -> SequencePtr {
                                       ++asked;
                                       return nullptr;
                                   });
    ReceiveMove({Moved(1), Moved(1)});
    fixture.PlayOut(0.1f);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(View().CountOf("MoveEntity"), 2);
}

TEST_F(EventQueue, ARebuildPlaysOnlyTheLastPendingEndOfTurn) {
    // Long enough for the first move to be still playing when the rebuild comes.
    View().moveSeconds = 5;
    Queue().ReplaceActionOnExecute([](const WrapperPtr&) { return true; }, [](const WrapperPtr&) { return nullptr; });
    ReceiveMove({Moved(1)});
    fixture.engine.Step(1, 0.1f);
    Receive(std::make_shared<EndTurnCommand>(), {TurnEnded(TeamId::Team2)});
    Receive(std::make_shared<EndTurnCommand>(), {TurnEnded(TeamId::Team1), Moved(2)});
    // The playing move has left `events`. Each end of turn is preceded by its new round, so the
    // first command fills indices 0 and 1, the second 2 and 3, and `Moved(2)` comes last at 4.
    const auto last = Queue().events[3];
    ASSERT_TRUE(last->Holds<EndOfTurnEvent>());

    // Forgets the first move, so that the handlers compared below are those started by the rebuild
    // alone.
    View().played.clear();
    // Starts the chosen event within the call, with no engine step. The five-second move, the
    // earlier end of turn and both new rounds are dropped, and link 0 is held once, by the one
    // sequence left.
    Queue().ExecuteAndClear(TeamId::Team1);
    EXPECT_TRUE(Queue().events.empty());
    ASSERT_EQ(Queue().ActionsInProcess().size(), 1u);
    EXPECT_EQ(Queue().ActionsInProcess()[0]->evt, last);
    EXPECT_EQ(Queue().LinkCount(0), 1);
    EXPECT_EQ(View().Handlers(), Strings{"OnEndOfTurnEvent"});

    // Without an end of turn or a result, nothing is left.
    fixture.PlayOut(0.1f);
    ReceiveMove({Moved(3)});
    Queue().ExecuteAndClear(TeamId::Team1);
    EXPECT_TRUE(Queue().events.empty());
    EXPECT_TRUE(Queue().ActionsInProcess().empty());
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

// An ability's presentation that is called off ends its sequence itself, or takes it out of play.
void EventQueue::EndFromOutside(bool removed) {
    auto held = std::make_shared<SequenceOfAction>();
    // Never completes by itself, so link 0 stays held until the sequence is ended from outside.
    held->Add([] { return ActionStatus::Pending; });
    Queue().ReplaceActionOnExecute([](const WrapperPtr& e) { return e->sourceId == 1; },
                                   [held](const WrapperPtr& e) {
                                       // The sequence exists before its event does, so the wrapper
                                       // can only be attached once the hook is asked.
                                       held->SetEvent(e);
                                       return held;
                                   });
    ReceiveMove({Moved(1), Moved(2)});
    // Three frames show that the second move really waits and is not merely a frame late.
    fixture.engine.Step(3, 0.1f);
    EXPECT_EQ(View().CountOf("MoveEntity"), 0);
    if (removed) {
        Queue().RemoveActions([held](const SequencePtr& sequence) { return sequence == held; });
    } else {
        held->Finish();
    }
    fixture.engine.Step(2, 0.1f);
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
    // `PlayOut` answers its limit when the queue never drains, so fewer than 20 frames proves that
    // nothing got stuck.
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

TEST_F(EventQueue, ASequenceFinishedFromOutsideGivesItsLinkBack) { EndFromOutside(false); }
TEST_F(EventQueue, ASequenceRemovedFromPlayGivesItsLinkBack) { EndFromOutside(true); }

TEST_F(EventQueue, AFailingStepEndsOnlyItsOwnSequence) {
    Queue().ReplaceActionOnExecute(
        [](const WrapperPtr& e) { return e->sourceId == 1; },
        [](const WrapperPtr& e) {
            auto failing = std::make_shared<SequenceOfAction>();
            // Throws while the sequence is being played, after it was built and had taken the
            // link. The second move must still start.
            failing->Add([]() -> ActionStatus { throw InvalidOperationException("bad step"); });
            failing->SetEvent(e);
            return failing;
        });
    ReceiveMove({Moved(1), Moved(2)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
    EXPECT_EQ(Queue().LinkCount(0), 0);
}

TEST_F(EventQueue, AFactoryThatFailsGivesItsLinkBackAndTheNextEventPlays) {
    // A hook's factory and a reaction of the view alike: neither may hold the battle's one link for ever.
    Queue().ReplaceActionOnExecute(
        [](const WrapperPtr& e) { return e->sourceId == 1; },
        [](const WrapperPtr&) -> SequencePtr { throw InvalidOperationException("no owner"); });
    // A second hook fails for the next event as well, so the queue has to recover twice in a row
    // before `Moved(3)` can play.
    Queue().ReplaceActionOnExecute([](const WrapperPtr& e) { return e->sourceId == 2; },
                                   [](const WrapperPtr& e) -> SequencePtr {
                                       throw InvalidOperationException("no stuff for " + std::to_string(e->sourceId));
                                   });
    ReceiveMove({Moved(1), Moved(2), Moved(3)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
    EXPECT_EQ(View().played.back().wrapper->sourceId, 3);
    EXPECT_EQ(Queue().LinkCount(0), 0);
    EXPECT_TRUE(Queue().events.empty());
}

TEST_F(EventQueue, AViewStepWithoutASequenceFailsInItsTurnAndTheNextEventPlays) {
    // The log is shared with whatever ran earlier, so only text written past this size is
    // searched.
    const auto before = MemoryLogs::Contents().size();
    Queue().OnCommandExecutedEvent(Executed(
        battle.Services, std::make_shared<MoveCommand>(),
        {AnyOf<IEvent>(InternalEvent{.sourceId = 1}),
         AnyOf<IEvent>(InternalEvent{.sourceId = 2, .func = [](const WrapperPtr&) { return nullptr; }}), Moved(3)}));
    // Both faulty events are queued like others: one has no function, one has a function that
    // returns null. They fail when their turn comes, not on arrival.
    ASSERT_EQ(Queue().events.size(), 3u);
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
    EXPECT_EQ(Queue().LinkCount(0), 0);
    const std::string written = MemoryLogs::Contents().substr(before);
    std::size_t failures = 0;
    // Counts each occurrence by searching on from one character past the last; two are expected,
    // one for each faulty event.
    for (auto at = written.find("could not be built"); at != std::string::npos;
         at = written.find("could not be built", at + 1)) {
        ++failures;
    }
    EXPECT_EQ(failures, 2u) << written;
}

TEST_F(EventQueue, AStepMayClearTheQueueThatPlaysIt) {
    // As the player's own surrender does.
    Queue().OnCommandExecutedEvent(
        Executed(battle.Services, std::make_shared<MoveCommand>(),
                 {AnyOf<IEvent>(InternalEvent{.sourceId = 1,
                                              .func =
                                                  [this](const WrapperPtr& e) {
                                                      auto clearing = std::make_shared<SequenceOfAction>();
                                                      // The queue is emptied while it is in the middle of
                                                      // playing this very step, which then still returns a
                                                      // status to it.
                                                      clearing->Add([this] {
                                                          Queue().Clear();
                                                          return ActionStatus::Next;
                                                      });
                                                      clearing->SetEvent(e);
                                                      return clearing;
                                                  }}),
                  Moved(2)}));
    fixture.engine.Step(3, 0.1f);
    // The second move was waiting when the queue was cleared, so it must never start. The command
    // received next shows that the queue still works.
    EXPECT_EQ(View().CountOf("MoveEntity"), 0);
    ReceiveMove({Moved(3)});
    EXPECT_LT(fixture.PlayOut(0.1f, 20), 20);
    EXPECT_EQ(View().CountOf("MoveEntity"), 1);
}

TEST_F(EventQueue, AWorldReloadWhileTheBattleLoadsRebuildsOnceReady) {
    // Before `Init` the reload is only remembered. The first `Init` carries it out, the second
    // finds nothing left to do, and from then on a reload rebuilds at once.
    EXPECT_NO_THROW(Queue().OnGameWorldStateEvent({}));
    EXPECT_EQ(View().rebuilds, 0);
    Queue().Init();
    EXPECT_EQ(View().rebuilds, 1);
    Queue().Init();
    EXPECT_EQ(View().rebuilds, 1);
    Queue().OnGameWorldStateEvent({});
    EXPECT_EQ(View().rebuilds, 2);
}

TEST_F(EventQueue, ImmediateEventsPlayBesideTheQueueAndOnlyWaitingOnesCount) {
    View().moveSeconds = 1;
    // Three events on one link: the move starts first, while the rotation of figure 1 and the
    // ability of playcard 3 wait behind it.
    ReceiveMove({Moved(1), AnyOf<IEvent>(InternalRotateEntityEvent{.sourceId = 1, .targetId = 1, .angle = 90}),
                 AbilityIsUsedEvent{.Ability = PlaycardIdentity(3)}});
    EXPECT_TRUE(Queue().IsHaveActiveActionEvent(1));
    fixture.engine.Step(1, 0.1f);
    // The rotation of figure 1 is still waiting here, so a waiting rotation does not count as an
    // active action.
    EXPECT_FALSE(Queue().IsHaveActiveActionEvent(1));  // playing now, no longer waiting
    EXPECT_TRUE(Queue().IsHaveActiveActionEvent(3));

    // Plays within the call, beside a move that has most of its second left. The 90 degree
    // rotation is taken out of the queue, which is why `OnRotate` appears once and not twice in
    // the end.
    Queue().EmitImmediatelly(InternalRotateEntityEvent{.sourceId = 1, .targetId = 1, .angle = 45}, true);
    EXPECT_EQ(View().Handlers(), (Strings{"MoveEntity", "OnRotate"}));
    EXPECT_EQ(Queue().events.size(), 1u);  // the waiting rotation of the same figure is gone
    fixture.PlayOut(0.1f);
    EXPECT_EQ(View().Handlers(), (Strings{"MoveEntity", "OnRotate", "OnApplyAbility"}));
}

TEST_F(EventQueue, IdentitiesNameTheirPlaycardOrObject) {
    // A chain of owners: ability 9 belongs to weapon 7, which belongs to playcard 12. The entity
    // id is found by following it to the playcard, and a kind absent from the chain gives an empty
    // text.
    const IdentityRef ability(std::make_shared<Identity>(
        "9", Text("Shot"), IdentityType::Ability,
        IdentityRef(std::make_shared<Identity>("7", Text("Pistol"), IdentityType::Weapon, PlaycardIdentity(12)))));
    EXPECT_EQ(EventQueueHandler::GetEntityID(ability), 12);
    EXPECT_EQ(EventQueueHandler::GetWeaponTemplateId(ability), Text("Pistol"));
    EXPECT_EQ(EventQueueHandler::GetAbilityTemplateId(ability), Text("Shot"));
    EXPECT_EQ(EventQueueHandler::GetWeaponModificationTemplateId(ability), Text());
    EXPECT_EQ(EventQueueHandler::GetEntityID(Identity::World()), EventQueueHandler::DEFAULT_ID);
    EXPECT_EQ(EventQueueHandler::GetEntityID(nullptr), EventQueueHandler::DEFAULT_ID);
}

TEST_F(EventQueue, OnlyTheTutorialAddsToAWrappersSequence) {
    ReceiveMove({Moved(1)});
    SequenceOfAction extra;
    // The view's `tutorial` flag is false by default, so the call is refused.
    EXPECT_THROW(Queue().events[0]->AddTutorialAction(extra), InvalidOperationException);
    EXPECT_THROW(EventQueueHandler(nullptr, false), ArgumentNullException);
}

TEST_F(EventQueue, ALogReportWritesWhatWaitsAndWhatPlays) {
    auto& logs = GameLogManager::Default();
    // The log manager is shared by all tests, so the level is kept here and put back before any
    // expectation can fail.
    const auto level = logs.GetLogLevel(LogGroup::TacticalView);
    logs.SetLogLevel(LogGroup::TacticalView, LogLevel::Debug);
    View().moveSeconds = 1;
    ReceiveMove({Moved(1), Died(2)});
    fixture.engine.Step(1, 0.1f);
    const auto before = MemoryLogs::Contents().size();
    // Reached through the scene by its interface, as the queue's report has to be found without
    // holding the queue.
    engine::Scene::Current().FindComponent<IBattleLogReport>()->LogForReport();
    const std::string written = MemoryLogs::Contents().substr(before);
    logs.SetLogLevel(LogGroup::TacticalView, level);
    // After one step the move plays and the death waits, hence one of each in the first line and a
    // count of 1 for link 0 in the last.
    for (const std::string& line :
         std::vector<std::string>{"events: 1 actionsInProcess 1 " + std::string(107, '*'),
                                  std::to_string(EventQueueHandler::DEFAULT_ID) + " 0 EntityHasDiedEvent",
                                  "actions " + std::string(119, '-'), "0 1 :  EntityHasMovedEvent",
                                  "linkCountEventInProcess " + std::string(119, '-'), "0 1"}) {
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    }
}

}  // namespace
}  // namespace scorvex::test
