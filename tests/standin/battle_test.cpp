/*
 * Plays whole battles between simulated client devices and a server that the fixture runs, then
 * checks what each side ends up with. A test makes players, brings them into a room by a campaign
 * mission or a match search, and lets Play issue their commands one frame at a time until the
 * server's resolution arrives. After that, Sync brings the outcome into a device's city world,
 * where quantities, score and squad can be read. Events come through the shared MessageBroker, so
 * one subscription hears the events of every device in the test. Much of the timing rests on the
 * fixture's clock and frames, which the tests stretch, jump or step by hand.
 */
#include "client/net/bus/message_broker.h"
#include "shared/ai/referee.h"
#include "shared/commands/strategy/campaign_commands.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/multiplayer_commands.h"
#include "shared/commands/strategy/squad_commands.h"
#include "shared/commands/tactical/ability_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/data/battle/battle_records.h"
#include "shared/data/values/items_with_quantity.h"
#include "shared/events/mission_events.h"
#include "shared/world/tactical/move_graph.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "standin/game/matchmaker.h"
#include "standin/storage/database.h"
#include "tests/standin/faulty_proxy.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/base/paths.h"
#include "tests/support/world/shipped_content.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;

TeamId OpponentOf(TeamId team) { return team == TeamId::Team1 ? TeamId::Team2 : TeamId::Team1; }

// The helpers act the way a client does: they ask a command's CheckCondition against the device's
// own field, and only a command that passes goes to the battle's command processor. Those that
// return bool say whether a command was sent, so a caller can fall back to another action.
class StandinBattle : public StandinFixture {
protected:
    /// Fires one shot that the rules allow, if there is one.
    static bool Shoot(Device& device) {
        // The first legal pair in the order of LivingPlaycards is taken, not the best one. The
        // return straight after Execute also means that the lists, read before the shot, are not
        // used once the shot has changed the field.
        for (const auto shooter : device.LivingPlaycards(device.Team())) {
            for (const auto target : device.LivingPlaycards(OpponentOf(device.Team()))) {
                const UseTargetedAbilityCommand shot(shooter, "RangedAttack", target);
                if (!shot.CheckCondition(device.Field())) continue;
                device.Battle->CommandProcessor->Execute(shot);
                return true;
            }
        }
        return false;
    }

    /// Moves one playcard as far as the rules let it along a route to a cell beside an enemy, if it can.
    static bool Advance(Device& device) {
        const auto& field = device.Field();
        // Field and graph are held by reference for the whole search. They are read only up to the
        // one Execute, after which the method returns.
        const auto& graph = *field.Grid.GetGrid().GetMoveGraph();
        for (const auto mover : device.LivingPlaycards(device.Team())) {
            const Point start = field.Playcards.Get(mover).Cell();
            for (const auto enemy : device.LivingPlaycards(OpponentOf(device.Team()))) {
                const Point target = field.Playcards.Get(enemy).Cell();
                for (const auto& step : GridSteps) {
                    // The route leads to a cell beside the enemy, not to the enemy's own. Each
                    // offset of GridSteps is tried, so one blocked side does not rule the enemy
                    // out.
                    const auto route = graph.GetMovementRoute(start, target + step.Offset);
                    // A route holds its starting cell too, so one with fewer than two cells has no
                    // step to take.
                    if (!route || route->size() < 2) continue;
                    // Walks the route from its far end back towards the start and takes the first
                    // cell that the rules allow. For a route of start, A, B, C it tries C, then B,
                    // then A. The loop has no check for the end of the container: it stops because
                    // the start is itself on the route.
                    for (auto cell = route->rbegin(); *cell != start; ++cell) {
                        const MoveCommand move(mover, *cell);
                        if (!move.CheckCondition(field)) continue;
                        device.Battle->CommandProcessor->Execute(move);
                        return true;
                    }
                }
            }
        }
        return false;
    }

    /// Plays until the server ends the battle. A device that is no shooter only passes its turns; one that closes in
    /// walks towards the enemy whenever it has no shot.
    api::BattleResolutionEvent Play(Device& device, bool shoots = true, Device* idler = nullptr,
                                    bool closesIn = false) {
        // One call makes at most one command, so a device acts once per frame. With `fires` set it
        // shoots if it can, then advances if closesIn allows it, and ends its turn only when
        // neither sent anything. With `fires` unset it goes straight to ending the turn.
        const auto act = [closesIn](Device& actor, bool fires) {
            // Once a side has nobody left, the fight is over on this client although the server's
            // resolution may not have arrived yet. No more commands are sent in that gap.
            const bool isDecided =
                actor.LivingPlaycards(TeamId::Team1).empty() || actor.LivingPlaycards(TeamId::Team2).empty();
            if (isDecided || !actor.HasTurn() || (fires && (Shoot(actor) || (closesIn && Advance(actor))))) return;
            actor.Battle->CommandProcessor->Execute(EndTurnCommand(actor.Team()));
        };
        // The idler ends its turns within the same loop, since the other device would otherwise
        // have to wait for them to time out. The loop watches only the first device's resolution.
        StepUntil([&] {
            act(device, shoots);
            if (idler) act(*idler, false);
            return device.Battle->Resolution.IsCompleted();
        });
        // Only `device` is synced here. A test that goes on to look at the idler's city world has
        // to call Sync for it as well.
        Sync(device);
        Step();
        // The battle must also be gone from the city's world, not merely have a winner, before the
        // result is returned.
        EXPECT_FALSE(device.Helpers().Battle.Find());
        return device.Battle->Resolution.GetResult();
    }

    /// Moves one playcard a cell, if one can: a command that changes nothing of the fight.
    static bool Shuffle(Device& device) {
        // Tries the neighbouring cells of each playcard in turn and stops at the first legal move.
        // Tests use it as proof of presence: the player has acted, yet nobody's hit points or
        // chances of winning were the aim.
        const auto& field = device.Field();
        for (const auto mover : device.LivingPlaycards(device.Team())) {
            for (const auto& step : GridSteps) {
                const MoveCommand move(mover, field.Playcards.Get(mover).Cell() + step.Offset);
                if (!move.CheckCondition(field)) continue;
                device.Battle->CommandProcessor->Execute(move);
                return true;
            }
        }
        return false;
    }

    /// The whole seconds that the server's heartbeats give the turn on, as they come.
    struct TurnClock {
        // Empty until the first heartbeat arrives. A test can reset it to wait for a fresh one.
        std::optional<std::int32_t> Last;
        // The handler writes through `this`, so a TurnClock has to stay where it was made while it
        // listens. Being declared after Last, the subscription is destroyed before the value it
        // writes to.
        Subscription Watch = MessageBroker::Tactical.Receive<api::BattleHeartbeatEvent>().Subscribe(
            [this](const api::BattleHeartbeatEvent& beat) {
                // The cast drops the fraction: 19.9 seconds left are kept as 19. Tests that
                // compare against a whole turn have to allow for that.
                Last = static_cast<std::int32_t>(beat.TimeTillEndOfTurn.TotalSeconds());
            });
    };

    void StartMission(Device& device, const std::string& missionId = "TutorialMission1") {
        // Waits for the server's answer, and the battle must then be present in the city's world.
        // Entering the battle is left to the caller, through Begin or EnterBattle.
        Await(device.City->StartCampaignMission(missionId, device.Squad(), device.Car()));
        EXPECT_TRUE(device.Helpers().Battle.Find());
    }

    // Any error that the server logged fails the test, even if all its own checks passed. A test
    // that provokes an error on purpose has to clear the log before it ends.
    void TearDown() override { EXPECT_THAT(ServerErrors(), IsEmpty()); }
};

TEST_F(StandinBattle, ACampaignMissionIsWonAndItsResultTellsWhoKilledWhom) {
    auto& device = NewPlayer();
    Shared<BattleResult> result;
    // The detailed result is not part of the resolution that Play returns. It travels in a command
    // of the server's own within a world update, so the test picks that command out by its type
    // and keeps the shared result.
    const auto watch = MessageBroker::Strategy.Receive<api::player_room::GameWorldUpdateEvent>().Subscribe(
        [&](const api::player_room::GameWorldUpdateEvent& update) {
            if (const auto* end = dynamic_cast<CompleteCampaignMissionCommand*>(update.Command.get()))
                result = end->BattleResult;
        });
    StartMission(device);
    Begin({&device});

    const auto resolution = Play(device);
    EXPECT_EQ(resolution.WinningTeam, TeamId::Team1);
    EXPECT_EQ(resolution.VictoryType, MissionVictoryType::Elimination);
    EXPECT_EQ(result->Playcards.size(), 4u);
    // The two dead enemies have to agree with the kills gathered below, which are counted from the
    // other side, by the playcards that made them.
    EXPECT_EQ(std::ranges::count_if(result->Enemies, &PlaycardResult::IsDead), 2);
    std::vector<std::string> victims;
    for (const auto& playcard : result->Playcards) {
        for (const auto& kill : playcard.Kills)
            victims.push_back(*kill.VictimTemplateId + " with " + *kill.VictimWeaponTemplateId);
    }
    EXPECT_THAT(victims, testing::ElementsAre("Thug with Bat", "Thug with Bat"));

    // The reward is a separate step: winning alone does not put the parts into the inventory, so
    // the client asks for them and syncs before the quantity is read.
    device.City->CommandProcessor->Execute(GetCampaignMissionRewardCommand("TutorialMission1"));
    Sync(device);
    EXPECT_EQ(device.Quantity("WeaponParts"), 40);
    // The server counts what it was asked: one room, no search, and the client's own command once.
    const auto& traffic = server_->Traffic();
    EXPECT_EQ(traffic.BattlesOpened, 1);
    EXPECT_EQ(traffic.MatchSearches, 0);
    EXPECT_EQ(traffic.CommandsTaken.at("GetCampaignMissionRewardCommand"), 1);
    EXPECT_FALSE(traffic.CommandsTaken.contains("CompleteCampaignMissionCommand"))
        << "the server's own is not a client's";
}

TEST_F(StandinBattle, ALonePlayerMeetsABotThatFightsBack) {
    auto& device = NewPlayer();
    const Stopwatch waiting;
    // Returns only when an opponent has been found, so the stopwatch around it measures the whole
    // wait. It has to lie between the matchmaker's delay for bots and one second.
    Search(device);
    EXPECT_GE(waiting.Elapsed(), standin::Matchmaker::BotDelay);
    EXPECT_LE(waiting.Elapsed(), TimeSpan::FromSeconds(1)) << "a lone player is not kept waiting";
    AcceptMatch(device);
    Begin({&device});
    EXPECT_EQ(device.Battle->Opponents()->at(1).Score, 120);
    EXPECT_GE(server_->Traffic().MatchSearches, 1);
    EXPECT_EQ(server_->Traffic().BattlesOpened, 1);

    // The player only passes its turns here, so a win for Team2 shows that the bot attacks of its
    // own accord.
    EXPECT_EQ(Play(device, false).WinningTeam, TeamId::Team2);
}

TEST_F(StandinBattle, AForcedBattleIsGivenToABotAtOnceAndNeverToAnotherPlayer) {
    // The economy forces the 5th and 10th battles; here the first is forced too.
    const std::string json = Replace(SmallGameJson(), R"("10, 5")", R"("1, 5")");
    // A replacement that found nothing would leave the data as it was, and the test would then run
    // without a forced first battle. This stops it at once in that case.
    ASSERT_NE(json, SmallGameJson());
    UseGameData(json);
    auto& newcomer = NewPlayer();
    auto& veteran = NewPlayer();
    server_->Execute(veteran.Session->AccountId, std::make_shared<SkipStartBotsCommand>());  // now on its 6th
    const Stopwatch waiting;
    // The veteran is already searching when the newcomer starts. Without the forced battle the two
    // would be a natural pair, which is exactly what must not happen.
    veteran.Matchmaker->FindGame(api::MatchType::TwoPlayers);
    Search(newcomer);
    // No bot delay may pass for the newcomer, although a real player was there to be had.
    EXPECT_LT(waiting.Elapsed(), standin::Matchmaker::BotDelay);
    AcceptMatch(newcomer);

    // The veteran waits for a player, and meets a bot only once nobody comes.
    Search(veteran);
    // The stopwatch was started before the veteran's own search, so this measures its wait from
    // the beginning and not from the newcomer's match.
    EXPECT_GE(waiting.Elapsed(), standin::Matchmaker::BotDelay);

    Begin({&newcomer});
    EXPECT_NE(newcomer.Battle->Opponents()->at(1).AccountId, veteran.Session->AccountId);
}

TEST_F(StandinBattle, TheSquadAndTheCarThatThePlayerChoseGoIntoTheMatch) {
    auto& device = NewPlayer();
    server_->Execute(device.Session->AccountId, std::make_shared<AddItemCheatCommand>("Cab", 1));
    Sync(device);
    auto& items = device.Helpers().Items;
    // Zero stands for "not found" until the loop meets the car; the assertion after the loop
    // relies on no item having that id.
    std::int32_t cab = 0;
    for (const Entity& car : items.ListCars()) {
        // The command names an item by its id in this player's inventory, not by its template, so
        // the new car has to be looked up first.
        if (items.GetItem(car).TemplateId == "Cab") cab = items.GetItem(car).Id;
    }
    ASSERT_NE(cab, 0);
    SetCarToSquadCommand car;
    car.CarItemId = cab;
    device.City->CommandProcessor->Execute(car);
    const auto squad = device.Squad();
    ASSERT_GE(squad.size(), 2u);
    // Two members trade places, which changes the order of the squad but not its size. That is why
    // the size taken before the swap still serves for the last check.
    SwapSquadNumbersCommand swap;
    swap.FirstPlaycardItemId = squad[0];
    swap.SecondPlaycardItemId = squad[1];
    device.City->CommandProcessor->Execute(swap);
    Sync(device);

    Search(device);
    // Accepts by hand so that the cab's id is handed over explicitly, together with the squad as
    // it stands after the swap.
    Await(device.Matchmaker->AcceptMatchRequest(true, device.Squad(), cab));
    Begin({&device});
    // The list of opponents includes the player itself, at index 0 for Team1 and at 1 for the
    // other team.
    const auto& mine = device.Battle->Opponents()->at(device.Team() == TeamId::Team1 ? 0 : 1);
    EXPECT_EQ(OrEmpty(mine.CarTemplateId), "Cab");
    EXPECT_EQ(device.LivingPlaycards(device.Team()).size(), squad.size());
}

TEST_F(StandinBattle, TheEndOfABattleBringsEachPlayerItsOutcomeAndRewardOverTheCitysChannel) {
    std::vector<BattleCompletedEvent> completed;
    const auto watch = MessageBroker::Strategy.Receive<BattleCompletedEvent>().Subscribe(
        [&](const BattleCompletedEvent& event) { completed.push_back(event); });
    // Counts every item template, those the player has none of included, so that a later lookup
    // also finds an entry for goods that are new to the player.
    const auto holdings = [&](Device& device) {
        std::map<std::string, std::int32_t> counts;
        for (const auto& item : gameData_->GetItemTemplates()) counts[item.Id] = device.Quantity(item.Id);
        return counts;
    };
    // Compares the change in the inventory with what the event promised. With 50 of an item before
    // and an entry of -10, the player must hold 40 now. The snapshot therefore has to be taken
    // before the battle ends, and the device synced after it.
    const auto expectReceived = [&](Device& device, const BattleCompletedEvent& event,
                                    const std::map<std::string, std::int32_t>& before) {
        for (const auto& [id, count] : *event.Reward) {
            // Experience is counted in cards of the playcard; every other entry is an item of the world.
            if (gameData_->HasPlaycardTemplate(id)) continue;
            EXPECT_EQ(device.Quantity(id) - before.at(id), count) << id;
        }
    };

    // A won and a lost match, between two players.
    auto& winner = NewPlayer();
    auto& loser = NewPlayer();
    // The loser is given some score so that the defeat has something to take away; the check
    // further down wants a negative entry.
    server_->Execute(loser.Session->AccountId, std::make_shared<AddItemCheatCommand>("Score", 50));
    Sync(loser);
    winner.Matchmaker->FindGame(api::MatchType::TwoPlayers);
    Search(loser);
    winner.Matchmaker->AcceptMatchRequest(true, winner.Squad(), winner.Car());
    AcceptMatch(loser);
    Begin({&winner, &loser});
    // Taken once both are in the battle and before it is played, so the difference contains
    // nothing but the outcome of this match.
    const auto winnerBefore = holdings(winner);
    const auto loserBefore = holdings(loser);
    EXPECT_EQ(Play(winner, true, &loser).WinningTeam, winner.Team());
    // Play has synced the winner only. Without this the loser's quantities would still be those
    // from before the end of the match.
    Sync(loser);
    Step();
    ASSERT_EQ(completed.size(), 2u);
    // Both devices report into the same vector and the order of their events is not fixed here, so
    // they are told apart by their completion status.
    const auto won =
        std::ranges::find(completed, MissionCompletionStatus::Victory, &BattleCompletedEvent::CompletionStatus);
    const auto lost =
        std::ranges::find(completed, MissionCompletionStatus::Defeat, &BattleCompletedEvent::CompletionStatus);
    ASSERT_NE(won, completed.end());
    ASSERT_NE(lost, completed.end());
    // A reward without a score entry counts as 0, which fails both the check for a gain and the
    // one for a loss.
    const auto scoreOf = [](const BattleCompletedEvent& event) {
        const auto* score = event.Reward->Find("Score");
        return score ? *score : 0;
    };
    EXPECT_GT(scoreOf(*won), 0);
    // The victory brings what every reward screen shows: score, experience for the squad, and goods.
    const auto hasEntry = [&](bool playcard) {
        return std::ranges::any_of(*won->Reward, [&](const auto& entry) {
            return entry.first != "Score" && gameData_->HasPlaycardTemplate(entry.first) == playcard;
        });
    };
    EXPECT_TRUE(hasEntry(true));
    EXPECT_TRUE(hasEntry(false));
    EXPECT_LT(scoreOf(*lost), 0);
    EXPECT_EQ(won->VictoryType, MissionVictoryType::Elimination);
    // The tuples hold pointers, so that both players go through the same checks without copying
    // devices or events.
    for (const auto& [device, event, before] :
         {std::tuple{&winner, &*won, &winnerBefore}, std::tuple{&loser, &*lost, &loserBefore}}) {
        EXPECT_EQ(event->MapId, device->Field().Grid.GetMission().MapId);
        EXPECT_EQ(event->BattleRoomId, device->Battle->RoomId);
        expectReceived(*device, *event, *before);
    }

    // A match given up against a bot is lost by surrender.
    completed.clear();
    // The vector has just been emptied, so `won` and `lost` no longer point at anything and must
    // not be used from here on.
    Search(winner);
    AcceptMatch(winner);
    Begin({&winner});
    // A new snapshot is needed, as the first match has already changed what the winner holds.
    const auto before = holdings(winner);
    winner.Battle->CommandProcessor->Execute(SurrenderCommand(winner.Team(), SurrenderReason::Leave));
    // No Play here: the surrender ends the battle, so waiting for the resolution is enough. The
    // sync that Play would have done follows by hand.
    const auto resolution = Await(winner.Battle->Resolution);
    EXPECT_EQ(resolution.WinningTeam, OpponentOf(winner.Team()));
    EXPECT_EQ(resolution.VictoryType, MissionVictoryType::Surrender);
    Sync(winner);
    Step();
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].CompletionStatus, MissionCompletionStatus::Defeat);
    EXPECT_EQ(completed[0].VictoryType, MissionVictoryType::Surrender);
    expectReceived(winner, completed[0], before);
    EXPECT_FALSE(winner.Helpers().Battle.Find()) << "the squad is back in the city";
}

TEST_F(StandinBattle, TwoWhoSearchTogetherMeetAndTheWinnerMovesUp) {
    auto& winner = NewPlayer();
    auto& loser = NewPlayer();
    server_->Execute(loser.Session->AccountId, std::make_shared<AddItemCheatCommand>("Score", 50));
    winner.Matchmaker->FindGame(api::MatchType::TwoPlayers);
    winner.Matchmaker->FindGame(api::MatchType::TwoPlayers);  // a repeat must not pair it with itself
    Search(loser);
    winner.Matchmaker->AcceptMatchRequest(true, winner.Squad(), winner.Car());
    AcceptMatch(loser);
    Begin({&winner, &loser});
    EXPECT_EQ(winner.Team(), OpponentOf(loser.Team()));

    EXPECT_EQ(Play(winner, true, &loser).WinningTeam, winner.Team());
    Sync(loser);
    // Both clients apply the same battle's commands, so their worlds have to stand at the same
    // revision once each has taken in everything.
    EXPECT_EQ(loser.Battle->GameWorld->Revision(), winner.Battle->GameWorld->Revision());
    EXPECT_EQ(winner.Quantity("Score"), 110);
    EXPECT_EQ(winner.Helpers().Player.League(), "Silver");
    // The 50 given at the start less the 10 that the defeat costs.
    EXPECT_EQ(loser.Quantity("Score"), 40);
}

TEST_F(StandinBattle, OneWhoseOpponentBacksOutSearchesOn) {
    auto& patient = NewPlayer();
    auto& fickle = NewPlayer();
    fickle.Matchmaker->FindGame(api::MatchType::TwoPlayers);
    Search(patient);
    // The squad names an item that the player does not own, so the acceptance is refused, and to
    // the other side that counts as backing out.
    EXPECT_NE(FailureIn(fickle.Matchmaker->AcceptMatchRequest(true, std::vector{9999}, fickle.Car())), "");

    Search(patient);
    AcceptMatch(patient);
    EnterBattle(patient);
    // The next opponent must be somebody else, and the one who failed to accept must not have been
    // drawn into any battle.
    EXPECT_NE(patient.Battle->Opponents()->at(1).AccountId, fickle.Session->AccountId);
    EXPECT_FALSE(fickle.Helpers().Battle.Find());
}

TEST_F(StandinBattle, IsResumedOnANewSession) {
    auto& device = NewPlayer();
    StartMission(device);
    Begin({&device});
    // A shot takes the battle past its opening state. The revision compared later therefore shows
    // that the progress was kept, not just that some battle could be loaded.
    ASSERT_TRUE(Shoot(device));
    const auto revision = device.Battle->GameWorld->Revision();
    Await(device.City->RequestBattleRoom());

    LogIn(device);
    // Entering on the new session has to rebuild the battle up to the same revision. It is then
    // played to its end to show that commands still get through.
    EnterBattle(device);
    EXPECT_EQ(device.Battle->GameWorld->Revision(), revision);
    EXPECT_EQ(Play(device).WinningTeam, TeamId::Team1);
}

TEST_F(StandinBattle, GoesOnOverTheSameChannelAfterItsConnectionIsCut) {
    StartServer();
    FaultyProxy proxy(server_->Port(), 2026);
    // The proxy is driven by the fixture's frames, like the rest of the test, so that the cut
    // falls at a chosen point between two shots.
    eachFrame_ = [&] { proxy.Step(); };
    // The device is given the proxy's port and not the server's. Its line can then be cut while
    // the server itself keeps running.
    auto& device = NewDevice(proxy.Port());
    Register(device);
    EnterCity(device);
    StartMission(device);
    Begin({&device});
    // Kept to compare identity, not content: a battle loaded anew would be another world object
    // even if it stood at the same revision.
    const auto world = device.Battle->GameWorld;

    ASSERT_TRUE(Shoot(device));  // its update is on its way when the line goes
    proxy.CutAll();
    // Waits until the client itself has noticed the cut. Otherwise the second shot could be made
    // while the session still counts as active, and nothing would be tested about commands given
    // offline.
    StepUntil([&] { return !device.Session->IsActive(); });
    ASSERT_TRUE(Shoot(device));  // and this one waits for the line to come back
    StepUntil([&] { return device.Session->IsActive(); });
    EXPECT_EQ(Play(device).WinningTeam, TeamId::Team1);
    EXPECT_EQ(device.Battle->GameWorld, world) << "The battle had to be loaded anew.";
    // Neither channel may have been given up: reconnecting has to carry on the old ones.
    EXPECT_FALSE(device.Battle->IsAbandoned());
    EXPECT_FALSE(device.City->IsAbandoned());
}

TEST_F(StandinBattle, ABattleThatARestartCannotTakeUpIsLostWhenItsPlayerComesBackForItAndOneNobodyComesToIsCalledOff) {
    std::vector<BattleCompletedEvent> completed;
    const auto watch = MessageBroker::Strategy.Receive<BattleCompletedEvent>().Subscribe(
        [&](const BattleCompletedEvent& event) { completed.push_back(event); });
    auto& device = NewPlayer();
    server_->Execute(device.Session->AccountId, std::make_shared<AddItemCheatCommand>("Score", 50));
    Sync(device);
    const auto score = device.Quantity("Score");
    // The unaltered data, from which the mission's pass makes its changed copy.
    const auto gameData = options_.GameData;

    // A match one of whose stored commands is lost, and a campaign mission whose game data has changed while the
    // server was away: the squad is still away until the player asks.
    for (const bool isMatch : {true, false}) {
        SCOPED_TRACE(isMatch ? "a match" : "a mission");
        // Both passes share one subscription, and each expects exactly one event of its own.
        completed.clear();
        if (isMatch) {
            Search(device);
            AcceptMatch(device);
        } else {
            StartMission(device);
        }
        // The server has to be gone before its database is edited or its options are changed; the
        // StartServer below is what makes it read them.
        server_.reset();
        if (isMatch) {
            // Takes one update out of the stored sequence, so that the next one no longer
            // continues from what precedes it.
            standin::Database(options_.DataFolder / "standin.sqlite", "")
                .Execute("DELETE FROM battle_updates WHERE number = 1");
        } else {
            constexpr std::string_view Field = R"("ChangeNumber":)";
            const auto at = gameData.find(Field);
            ASSERT_NE(at, std::string::npos);
            // Puts the digit 1 in front of the number after the field's colon, so that 7 would
            // become 17. The text stays well-formed and only the value differs from the one the
            // battle was begun with.
            options_.GameData = gameData.substr(0, at + Field.size()) + "1" + gameData.substr(at + Field.size());
        }
        StartServer();
        const auto failures = ServerErrors();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_THAT(failures[0], testing::HasSubstr("cannot be taken up again"));
        EXPECT_THAT(failures[0], testing::HasSubstr(isMatch ? "follow" : "game data has changed"));
        // This error was expected. It is removed so that TearDown finds an empty log and the
        // second pass counts from zero.
        serverLog_.Lines.clear();
        LogIn(device);
        ASSERT_TRUE(device.Helpers().Battle.Find()) << "nothing is decided before the player asks";

        // The request is what settles the matter: it answers with no room, and the defeat follows
        // from it.
        EXPECT_FALSE(Await(device.City->RequestBattleRoom()).BattleRoomId);
        Sync(device);
        EXPECT_FALSE(device.Helpers().Battle.Find());
        ASSERT_EQ(completed.size(), 1u);
        EXPECT_EQ(completed[0].CompletionStatus, MissionCompletionStatus::Defeat);
        // The idle playcards are as many as all the playcards, so none is still marked as being
        // away in a battle.
        EXPECT_EQ(std::ranges::distance(device.Helpers().Items.ListIdlePlaycards()),
                  std::ranges::distance(device.Helpers().Items.ListPlaycards()))
            << "the squad is back";
        if (isMatch) {
            EXPECT_LT(device.Quantity("Score"), score) << "a lost match costs score";
            // The announced entry is the signed difference: a fall from 50 to 40 would have to be
            // announced as -10. The baseline was read before the loop, which holds because the
            // match is the first pass.
            EXPECT_EQ(completed[0].Reward->GetValueOrDefault("Score"), device.Quantity("Score") - score);
        }
        // Asking a second time finds no battle any more and must not book a second defeat.
        EXPECT_FALSE(Await(device.City->RequestBattleRoom()).BattleRoomId);
        Sync(device);
        EXPECT_EQ(completed.size(), 1u) << "and it is lost once";
    }

    StartMission(device);
    EnterBattle(device);
    // Longer frames cover the long wait in fewer steps. The player has entered but gives no
    // command, and the battle is given up without one.
    frameTime_ = TimeSpan::FromMilliseconds(200);
    StepUntil([&] { return device.Battle->IsAbandoned(); });
    EXPECT_FALSE(device.Helpers().Battle.Find());
}

TEST_F(StandinBattle, ARunningBattleIsTakenUpAgainAfterARestartAtItsTurnWhichIsTimedAnewOnceItsPlayerIsBack) {
    UseGameData(ShippedGameDataJson());  // whose bot leaves a squad standing after its turn
    // Read after the game data has been chosen, since the length of the turn comes from there.
    const auto turnTime = static_cast<std::int32_t>(gameData_->BattleSettings().TurnTime.TotalSeconds());
    auto& device = NewPlayer();
    Search(device);
    AcceptMatch(device);
    Begin({&device});
    // The bot has had a turn, whose commands it drew from the server's random numbers, and the player has acted.
    bool hasEnded = false;
    // The player ends exactly one turn and then waits to have the turn again, so the bot is
    // certain to have played in between, whichever side began. The second condition keeps the loop
    // from running on if the battle is over by then.
    StepUntil([&] {
        if (device.HasTurn() && !hasEnded) {
            device.Battle->CommandProcessor->Execute(EndTurnCommand(device.Team()));
            hasEnded = true;
        }
        return (hasEnded && device.HasTurn()) || device.Battle->Resolution.IsCompleted();
    });
    ASSERT_FALSE(device.Battle->Resolution.IsCompleted());
    ASSERT_TRUE(Shuffle(device));
    // Gives the move time to reach the server before the state is noted down and the server is
    // replaced.
    Pass(TimeSpan::FromSeconds(1));
    const auto revision = device.Battle->GameWorld->Revision();
    const auto turn = device.Field().Grid.GetMission().Turn;
    // Cell and share of hit points for each living fighter of both sides, by id: what the restored
    // battle has to reproduce.
    std::map<std::int32_t, std::pair<Point, float>> fighters;
    for (const auto team : {TeamId::Team1, TeamId::Team2}) {
        for (const auto id : device.LivingPlaycards(team)) {
            const auto playcard = device.Field().Playcards.Get(id);
            fighters[id] = {playcard.Cell(), playcard.GetHitPointsToMaxHitPointsRatio()};
        }
    }
    ASSERT_GE(fighters.size(), 2u);

    // The server is back, and longer than the turn's time passes before the player is: the turn waits.
    StartServer();
    // Ten seconds more than a whole turn. Had the clock been running without the player, the turn
    // would be lost before the login.
    Pass(TimeSpan::FromSeconds(turnTime + 10));
    LogIn(device);
    ASSERT_TRUE(device.Helpers().Battle.Find());
    // Subscribed before the battle is entered, so that the first heartbeat is not missed.
    TurnClock clock;
    EnterBattle(device);
    EXPECT_EQ(device.Battle->GameWorld->Revision(), revision);
    EXPECT_EQ(device.Field().Grid.GetMission().Turn, turn);
    EXPECT_TRUE(device.HasTurn());
    for (const auto& [id, was] : fighters) {
        const auto playcard = device.Field().Playcards.Get(id);
        EXPECT_EQ(std::pair(playcard.Cell(), playcard.GetHitPointsToMaxHitPointsRatio()), was) << id;
    }

    // Its clock runs once the player has seen the battle load, as at the start, and the battle goes on to its end.
    Pass(TimeSpan::FromSeconds(10));
    // Ten seconds after entering, the heartbeats still give the full turn, so the clock has not
    // started yet.
    EXPECT_EQ(clock.Last, turnTime);
    Pass(TimeSpan::FromSeconds(8));
    // After eight seconds more the clock has started, but within that span: for a turn of 60
    // seconds the value would have to lie from 53 to 59.
    EXPECT_THAT(clock.Last, testing::Optional(testing::AllOf(testing::Lt(turnTime), testing::Gt(turnTime - 8))));
    ASSERT_TRUE(device.HasTurn());
    device.Battle->CommandProcessor->Execute(EndTurnCommand(device.Team()));
    StepUntil([&] { return device.HasTurn() || device.Battle->Resolution.IsCompleted(); });
    // A higher turn number shows that the restored battle really advances and does not merely
    // display its old state.
    EXPECT_GT(device.Field().Grid.GetMission().Turn, turn);
}

TEST_F(StandinBattle, APlayerWhoNeverMovesIsTimedOutAndThenLoses) {
    auto& present = NewPlayer();
    auto& absent = NewPlayer();
    present.Matchmaker->FindGame(api::MatchType::TwoPlayers);
    Search(absent);
    present.Matchmaker->AcceptMatchRequest(true, present.Squad(), present.Car());
    AcceptMatch(absent);
    Begin({&present, &absent});

    // An ordered set, so that its last element is the largest value ever shown.
    std::set<int> secondsShown;
    const auto watch = MessageBroker::Tactical.Receive<api::BattleHeartbeatEvent>().Subscribe(
        [&](const api::BattleHeartbeatEvent& beat) { secondsShown.insert(beat.TimeTillEndOfTurn.Seconds()); });
    // The present player passes its turns and no idler is given, so nobody acts for the absent one
    // and its turns have to run out on the server.
    const auto resolution = Play(present, false);
    EXPECT_EQ(resolution.WinningTeam, present.Team());
    EXPECT_EQ(resolution.VictoryType, MissionVictoryType::TechnicalVictory);
    EXPECT_THAT(secondsShown, testing::IsSupersetOf({20, 0}));
    // No heartbeat may show more than the full turn, here 20 seconds; together with the 0 above, a
    // turn was seen from its start to its end.
    EXPECT_EQ(*secondsShown.rbegin(), 20);
}

TEST_F(StandinBattle, ATurnAfterTheBotsRunsFromWhenTheClientHasShownItOrTheFirstCommandIfSooner) {
    UseGameData(ShippedGameDataJson());  // whose bot leaves a squad standing after its turn
    const auto turnTime = static_cast<std::int32_t>(gameData_->BattleSettings().TurnTime.TotalSeconds());
    auto& device = NewPlayer();
    Search(device);
    AcceptMatch(device);
    Begin({&device});
    TurnClock clock;
    // The first turn waits for the client's loading screen, whoever has it.
    Pass(TimeSpan::FromSeconds(10));
    EXPECT_EQ(clock.Last, turnTime);
    // Either side may begin. If it is the player, the turn is passed so that the next one it gets
    // follows the bot's.
    if (device.HasTurn()) device.Battle->CommandProcessor->Execute(EndTurnCommand(device.Team()));
    StepUntil([&] { return device.HasTurn() || device.Battle->Resolution.IsCompleted(); });
    ASSERT_FALSE(device.Battle->Resolution.IsCompleted());

    // The bot has played: its moves are shown before the player's time runs.
    Pass(TimeSpan::FromSeconds(3));
    EXPECT_EQ(clock.Last, turnTime) << "still the whole turn";
    // The first command cuts short the time allowed for showing the bot's moves, so the player's
    // clock starts here.
    ASSERT_TRUE(Shuffle(device));
    Pass(TimeSpan::FromSeconds(2.5));
    // For a turn of 60 seconds, 2.5 seconds of running leave 57.5, which is kept as 57: the lowest
    // value allowed. A clock that had started well before the move would be lower.
    EXPECT_THAT(clock.Last, testing::Optional(testing::AllOf(testing::Lt(turnTime), testing::Ge(turnTime - 3))))
        << "the player acted, so the clock runs";
}

// The server itself stops serving for a while in the middle of a turn, as when its process is held: that time is no
// player's, and the turn's clock goes on from where it stood.
TEST_F(StandinBattle, ATimeInWhichTheServerDidNotServeIsNotChargedToTheTurn) {
    UseGameData(ShippedGameDataJson());
    auto& device = NewPlayer();
    Search(device);
    AcceptMatch(device);
    Begin({&device});
    TurnClock clock;
    // The condition itself lets a second pass on each round, so the wait for the bot goes in
    // larger strides than single frames.
    StepUntil([&] {
        if (device.HasTurn()) return true;
        Pass(TimeSpan::FromSeconds(1));
        return false;
    });
    // Makes the player's clock run. While it still waited, a stall could not be charged to the
    // turn and the test would prove nothing.
    ASSERT_TRUE(Shuffle(device));
    Pass(TimeSpan::FromSeconds(3));
    ASSERT_TRUE(clock.Last);
    const std::int32_t before = *clock.Last;
    const auto turnTime = static_cast<std::int32_t>(gameData_->BattleSettings().TurnTime.TotalSeconds());
    ASSERT_LT(before, turnTime) << "the clock runs";
    // More than the stall that follows. If the stall were charged after all, the turn would still
    // have some time left, and the fault would show as a low number and not as a turn that has
    // ended.
    ASSERT_GT(before, 40);

    // Moves the clock in one jump without running any frames, unlike Pass, so the server finds 40
    // seconds gone since it last served.
    clock_.Advance(TimeSpan::FromSeconds(40));
    std::optional<std::int32_t> lowest;
    const auto watch = MessageBroker::Tactical.Receive<api::BattleHeartbeatEvent>().Subscribe(
        [&](const api::BattleHeartbeatEvent& beat) {
            // Starts from the whole turn when nothing has been seen yet, then keeps the smallest
            // value. It goes on listening after the first beat, which the last check depends on.
            lowest =
                std::min(lowest.value_or(turnTime), static_cast<std::int32_t>(beat.TimeTillEndOfTurn.TotalSeconds()));
        });
    StepUntil([&] { return lowest.has_value(); });
    // One second of tolerance for the time that really passes. From 50 before the stall, 49 is
    // accepted, while a charged stall would show about 10.
    EXPECT_GE(*lowest, before - 1) << "the stall was charged to the turn";
    EXPECT_TRUE(device.HasTurn());
    // And the clock runs on.
    Pass(TimeSpan::FromSeconds(3));
    EXPECT_LT(*lowest, before);
}

TEST_F(StandinBattle, APlayerWhoActsButRunsOutOfTimeKeepsTheWholeTurnAndIsNotTakenForGone) {
    auto& slow = NewPlayer();
    auto& quick = NewPlayer();
    slow.Matchmaker->FindGame(api::MatchType::TwoPlayers);
    Search(quick);
    slow.Matchmaker->AcceptMatchRequest(true, slow.Squad(), slow.Car());
    AcceptMatch(quick);
    Begin({&slow, &quick});
    frameTime_ = TimeSpan::FromMilliseconds(100);

    // The settings shorten the turn after one missed and give the battle up after two: three slow turns run out.
    TurnClock clock;
    std::vector<std::int32_t> startsOfTheSlowTurns;
    for (int turn = 0; turn < 3; ++turn) {
        // The quick player hands its turns over at once, so the time that runs out is the slow
        // player's alone.
        StepUntil([&] {
            if (quick.HasTurn()) quick.Battle->CommandProcessor->Execute(EndTurnCommand(quick.Team()));
            return slow.HasTurn() && clock.Last;
        });
        // Drops what was heard up to now. The next value is then a heartbeat from the slow
        // player's turn and not the last one from the turn before.
        clock.Last.reset();
        StepUntil([&] { return clock.Last.has_value(); });
        startsOfTheSlowTurns.push_back(*clock.Last);
        // One move and then nothing: the turn still runs out, but its player has shown that it is
        // there, and so it must not count as missed.
        ASSERT_TRUE(Shuffle(slow));
        StepUntil([&] { return !slow.HasTurn(); });
    }
    // A full turn of 20 seconds reads as 19 as soon as a fraction of it has passed. A shortened
    // turn would fall below that.
    EXPECT_THAT(startsOfTheSlowTurns, testing::Each(testing::Ge(19)));
    EXPECT_FALSE(slow.Battle->Resolution.IsCompleted());
}

TEST_F(StandinBattle, TheShippedGameHasAWelcomeCodeAndEveryBotAndMapCanStart) {
    UseGameData(ShippedGameDataJson());
    options_.PromoCodesFile = SourcePath("content/promo_codes.yaml");
    options_.Cheats = true;
    auto& device = NewPlayer();
    const auto gold = device.Quantity("RealMoney");
    EXPECT_TRUE(Await(device.Session->ActivatePromoCode("welcome")).Success);
    EXPECT_EQ(device.Helpers().Items.ListPlaycards().Count(), 5);
    EXPECT_GT(device.Quantity("RealMoney"), gold);

    StartMission(device);
    Begin({&device});
    // The shipped mission only has to start; giving up ends it without playing it through.
    device.Battle->CommandProcessor->Execute(SurrenderCommand(device.Team(), SurrenderReason::Leave));
    EXPECT_EQ(Await(device.Battle->Resolution).WinningTeam, TeamId::Team2);

    const auto& maps = gameData_->GetMultiplayerMaps();
    // Maps are handed out in rotation: with three maps, five bots get maps 0, 1, 2, 0, 1. All the
    // maps are reached only if there are at least as many bots as maps.
    for (std::size_t number = 0; const auto& bot : gameData_->GetBotSetupTemplates()) {
        Await(device.Matchmaker->FindGame(api::MatchType::TwoPlayers, maps[number++ % maps.size()].Id, bot.Id));
        AcceptMatch(device);
        Begin({&device});
        EXPECT_EQ(device.Battle->Opponents()->at(1).Name, bot.PlayerName);
        // The counter was raised while the match was requested, so it is 1 during the first bot's
        // battle. That one is fought out and the others are given up to keep the test short.
        if (number == 1) {
            // Bots close in only under conditions that a player who waits at the far end of the map may never
            // meet, and no rule limits the rounds: the player goes to meet them, so that one side must fall.
            EXPECT_EQ(Play(device, true, nullptr, true).VictoryType, MissionVictoryType::Elimination);
        } else {
            device.Battle->CommandProcessor->Execute(SurrenderCommand(device.Team(), SurrenderReason::Leave));
            EXPECT_EQ(Await(device.Battle->Resolution).VictoryType, MissionVictoryType::Surrender);
        }
        Sync(device);
        // The device is used again for the next bot, so the finished battle is let go before
        // another one is begun.
        device.Battle->Dispose();
    }
}

TEST_F(StandinBattle, ATournamentRanksItsBattlesThroughARestartAndPaysItsPrizesOnce) {
    UseGameData(TournamentGameJson());
    auto& winner = NewPlayer();
    auto& loser = NewPlayer();
    const auto ratingOf = [&](Device& device) { return Await(device.City->RequestTournamentRating()); };
    // Keeps the rows in the server's order, so that comparing tables also checks who ranks above
    // whom.
    const auto scores = [&](Device& device) {
        std::vector<std::pair<std::string, std::int64_t>> table;
        // Held in a local because the loop runs over what the answer points to, and the answer has
        // to live as long as the loop.
        const auto rating = ratingOf(device);
        for (const auto& row : *rating.Participants) table.emplace_back(*row.Profile->Id, row.Score);
        return table;
    };
    EXPECT_EQ(winner.Helpers().Player.GetPlayer().TournamentId, "Cup");
    EXPECT_EQ(scores(loser).size(), 2u);
    // The rows carry the players' names; one who has not yet chosen a name goes by the game's default.
    EXPECT_TRUE(Await(winner.Session->ChangeProfileName("Winner")).Success);
    const auto named = ratingOf(loser);
    for (const auto& row : *named.Participants) {
        EXPECT_EQ(row.Profile->Name, *row.Profile->Id == winner.Session->AccountId ? "Winner" : "Scorvex");
    }

    winner.Matchmaker->FindGame(api::MatchType::TwoPlayers);
    Search(loser);
    winner.Matchmaker->AcceptMatchRequest(true, winner.Squad(), winner.Car());
    AcceptMatch(loser);
    Begin({&winner, &loser});
    EXPECT_EQ(Play(winner, true, &loser).WinningTeam, winner.Team());
    // The order counts: the winner's row comes first. The loser stands at 0 and not below,
    // although it lost.
    const std::vector<std::pair<std::string, std::int64_t>> afterBattle = {{winner.Session->AccountId, 110},
                                                                           {loser.Session->AccountId, 0}};
    EXPECT_EQ(scores(loser), afterBattle);

    StartServer();  // in the middle of the first game phase
    // The restart has ended both sessions. The table is then asked for by the other player, so it
    // has to come from what the server stored.
    LogIn(winner);
    LogIn(loser);
    EXPECT_EQ(scores(winner), afterBattle);
    EXPECT_EQ(ratingOf(winner).TournamentId, "Cup");

    clock_.SetUtcNow(DateTime::Utc(2026, 1, 16, 1));  // a halt: nobody joins
    auto& late = NewPlayer();
    EXPECT_EQ(ratingOf(late).TournamentId, std::nullopt);
    EXPECT_THAT(*ratingOf(late).Participants, IsEmpty());

    clock_.SetUtcNow(DateTime::Utc(2026, 1, 17, 1));
    // Lets the server run once past the end of the tournament, so that the prizes are settled
    // before anyone logs in to ask for them.
    Step();
    for (auto* device : {&winner, &loser, &late}) LogIn(*device);
    const auto prizeOf = [&](Device& device) { return *Await(device.City->RequestPendingRewards()).Rewards; };
    const auto prizes = prizeOf(winner);
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_EQ(prizes[0].Origin, ItemOrigin::Tournament);
    EXPECT_EQ(prizes[0].Message, "1");
    EXPECT_EQ(prizes[0].Items->GetValueOrDefault("TournamentMoney"), 100);
    const auto second = prizeOf(loser);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].Items->GetValueOrDefault("TournamentMoney"), 40);
    // Whoever came during the halt took no part and gets nothing.
    EXPECT_THAT(prizeOf(late), IsEmpty());
    const auto feed = *Await(winner.City->RequestNotifications({}, {}, {})).Messages;
    EXPECT_EQ(feed.back().Type, api::NotificationMessageType::RewardAwarded);

    StartServer();  // settles nothing twice
    Step();
    LogIn(winner);
    // Still a single prize after the server has started once more past the tournament's end.
    ASSERT_EQ(prizeOf(winner).size(), 1u);
    // An id that belongs to no reward is refused, and below, a true one works exactly once.
    EXPECT_FALSE(Await(winner.City->ClaimReward("forged")).Success);
    EXPECT_TRUE(Await(winner.City->ClaimReward(prizes[0].Id)).Success);
    EXPECT_FALSE(Await(winner.City->ClaimReward(prizes[0].Id)).Success);
    Sync(winner);
    // Had the second claim also paid, this would be 200.
    EXPECT_EQ(winner.Quantity("TournamentMoney"), 100);
    EXPECT_THAT(prizeOf(winner), IsEmpty());

    clock_.SetUtcNow(DateTime::Utc(2026, 1, 25));  // a week after its end, a prize lapses
    LogIn(loser);
    EXPECT_THAT(prizeOf(loser), IsEmpty());
    // The id was valid while the prize was pending, so the refusal comes from the lapse and not
    // from an unknown reward.
    EXPECT_FALSE(Await(loser.City->ClaimReward(second[0].Id)).Success);
}

/// New accounts at gang level 4, still in the tutorial, joined a tournament whose lowest range starts at 6 and won its
/// prizes. A player joins only while one of the tournament's ranges holds its gang level: at the start, at a rating
/// request or at the end of a match, which is where the client awaits the server's own commands.
TEST_F(StandinBattle, ATournamentTakesOnlyThoseWhoseGangLevelIsInOneOfItsRangesAndAMatchLetsInOneWhoHasComeIn) {
    UseGameData(LevelledTournamentGameJson());
    auto& player = NewPlayer();
    const auto squad = player.Squad();
    const auto gangLevel = player.Helpers().Player.GangLevel();
    ASSERT_LT(gangLevel, 6);
    ASSERT_GE(squad.size(), 1u);
    // Each fighter is at level 1 at first, and may reach the last level of the game. The server's command reaches the
    // client as any of its own does, with no new start.
    const auto raiseTo = [&](std::int32_t target) {
        const auto top = gameData_->GetPlaycardLevelTemplates().Count();
        // Shares the missing levels out, filling one fighter before the next. From gang level 4 to
        // 8 with a top level of 3, the first two fighters take two levels each and the rest stay
        // at 1. The count starts from the first gang level and not the present one, so a later
        // call with a lower target works too.
        auto extra = target - gangLevel;
        for (const auto itemId : squad) {
            const auto level = 1 + std::clamp(extra, 0, top - 1);
            extra -= level - 1;
            // Sent for every fighter, even one that stays at level 1, because an earlier call may
            // have raised it.
            server_->Execute(player.Session->AccountId, std::make_shared<UpgradePlaycardCheatCommand>(itemId, level));
        }
        Sync(player);
        return player.Helpers().Player.GangLevel();
    };
    const auto rating = [&] { return Await(player.City->RequestTournamentRating()); };
    // Asking is not neutral: the rating request is itself one of the moments at which a player can
    // join. A false answer therefore means that the server refused entry just now.
    const auto isIn = [&] {
        const auto answer = rating();
        return answer.TournamentId == "Cup" && answer.Participants->size() == 1;
    };
    EXPECT_FALSE(isIn()) << "at gang level " << gangLevel;
    LogIn(player);
    EXPECT_FALSE(isIn()) << "at the start, at gang level " << gangLevel;
    EXPECT_EQ(player.Helpers().Player.GetPlayer().TournamentId, std::nullopt);
    ASSERT_EQ(raiseTo(8), 8);
    LogIn(player);
    EXPECT_FALSE(isIn()) << "between the ranges";

    // Come into the first range while playing, the gang joins at the end of its next match, which counts; its rival,
    // still at the first level, stays out.
    ASSERT_EQ(raiseTo(6), 6);
    // Reads the player's own world and does not call isIn, since a rating request would let the
    // gang join here, before the match that is meant to do it.
    EXPECT_EQ(player.Helpers().Player.GetPlayer().TournamentId, std::nullopt);
    auto& rival = NewPlayer();
    ASSERT_LT(rival.Helpers().Player.GangLevel(), 6);
    const auto score = player.Helpers().Player.Score();
    player.Matchmaker->FindGame(api::MatchType::TwoPlayers);
    Search(rival);
    player.Matchmaker->AcceptMatchRequest(true, player.Squad(), player.Car());
    AcceptMatch(rival);
    Begin({&player, &rival});
    ASSERT_EQ(Play(player, true, &rival).WinningTeam, player.Team());
    const auto gain = player.Helpers().Player.Score() - score;
    ASSERT_GT(gain, 0);
    // Checked before the rating is requested, for the same reason: the membership has to come from
    // the end of the match.
    EXPECT_EQ(player.Helpers().Player.GetPlayer().TournamentId, "Cup");
    const auto after = rating();
    EXPECT_EQ(after.TournamentId, "Cup");
    ASSERT_EQ(after.Participants->size(), 1u);
    // Only the gain from this match is counted, not the score that the player already had.
    EXPECT_EQ(after.Participants->front().Score, gain);
    // Play synced only the player. The rival's own world is read first, and then the server is
    // asked, which gives it one more chance to join that it must not get.
    Sync(rival);
    EXPECT_EQ(rival.Helpers().Player.GetPlayer().TournamentId, std::nullopt);
    EXPECT_EQ(Await(rival.City->RequestTournamentRating()).TournamentId, std::nullopt);
    EXPECT_EQ(player.City->GetSyncState(), SyncState::Actual) << "no reload of the world";
}

}  // namespace
}  // namespace scorvex::test
