/*
 * Tests the two rooms that hold a game world, the player's and the battle's, against a scripted
 * server. Both load the same snapshot and follow it by revisions: a command leads from one
 * revision to the next, and an update names both ends so that the room can place it. The player
 * room holds its own commands back until a flush, while the battle room sends them at once. After
 * a fork either room asks for a whole world, which the tests then supply.
 */
#include "client/net/bus/world_events.h"
#include "client/net/rooms/battle_room_client.h"
#include "client/net/rooms/player_room_client.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/strategy_command.h"
#include "shared/events/events.h"
#include "tests/client/net/scripted_server.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex {
namespace {

using namespace api;
using test::ContentOf;
using testing::ElementsAre;
using testing::IsEmpty;
using enum SyncState;

// Passes its condition, which asks nothing, and throws during the commit. This corrupts the world,
// whereas a local command whose condition fails is refused beforehand and leaves the room in step.
struct BreakCommand final : StrategyCommand {
    SCORVEX_COMMAND(BreakCommand)
};
SCORVEX_STRATEGY_COMMAND(BreakCommand)
RequirementsBlock BreakCommand::GetCondition() const { return RequirementsBlock::Empty(); }
void BreakCommand::Commit(ExecutionContext&) { throw FormatException(); }

Shared<Command> Buy(const char* lot = "VanLot") { return std::make_shared<PurchaseItemCommand>(lot, 1); }
std::string Revision(char digit) { return std::string(Journal::RevisionLength, digit); }

/// A room does not care what kind of world it holds, so both get a small city with 1,000 to spend, at revision "aa…".
class WorldRoom : public test::SessionFixture {
protected:
    WorldRoom() {
        test::Account account("ShopLot: [{Id: VanLot, Item: Van, Quantity: 1, Cost: 1 Money}]");
        account.Give({{"Money", 1000}});
        snapshot_ = SerializableGameWorld(account.World());
        snapshot_->Info->Revision = Revision('a');
        snapshot_->Info->GameTime = 0;
        data_ = account.Data;
        services_.Add(*data_);
    }
    void SetUp() override { Connect(); }
    void TearDown() override { EXPECT_THAT(engine_.TakeLog(), IsEmpty()); }

    // A VanLot costs 1 Money of the 1,000, so this is also the number of purchases run in the
    // room's present world.
    static int Spent(const WorldRoomClient& room) {
        return 1000 - room.GameWorld->Strategy().Items.GetQuantity("Money");
    }

    Shared<SerializableGameWorld> snapshot_;
    std::shared_ptr<const GameData> data_;
    ServiceContainer services_;
    engine::Owner listener_;
};

class PlayerRoom : public WorldRoom {
protected:
    void Load() {
        room_ = Admit(session_->JoinPlayerRoomAsync(*data_));
        room_->LoadWorld(services_);
        SendWorld();
    }

    /// Answers the request for a whole world, which must be all that was sent.
    void SendWorld() {
        // Taking the request shows that the room asked exactly once. No last known revision means
        // that a whole world is wanted. The answer merely accepts the request, and the world
        // follows as an event.
        const auto request = TakeOne();
        EXPECT_FALSE(ContentOf<player_room::GameWorldStateRequest>(request).LastKnownRevision);
        Answer(request, AnyRecord(SuccessResponse::Successful));
        Push("Player_ann", player_room::GameWorldStateEvent{.GameWorld = snapshot_});
    }

    void Update(Text from, Text to, Shared<Command> command = Buy()) {
        Push("Player_ann",
             player_room::GameWorldUpdateEvent{
                 .FromRevision = from, .ToRevision = to, .Timestamp = TimeSpan::FromSeconds(9), .Command = command});
    }

    std::vector<MessageEnvelope> Flush() {
        // Executed commands are published in the frames, and then the clock reaches the flush
        // delay, at which the room sends what it has gathered.
        engine_.Step(2);
        clock_.Advance(PlayerRoomClient::FlushDelay);
        return TakeSent();
    }

    Shared<PlayerRoomClient> room_;
};

TEST_F(PlayerRoom, AsksForItsWorldUntilItComes) {
    std::vector<SyncState> states;
    int worlds = 0, cheatChanges = 0;
    MessageBroker::Ui.Receive<UiPlayRoomSyncStateChangedEvent>().Subscribe(
        listener_, [&](auto& event) { states.push_back(event.SyncState); });
    MessageBroker::Strategy.Receive<StrategyGameWorldStateEvent>().Subscribe(listener_, [&](auto&) { ++worlds; });
    MessageBroker::Strategy.Receive<CheatModeChangedEvent>().Subscribe(listener_, [&](auto&) { ++cheatChanges; });

    room_ = Admit(session_->JoinPlayerRoomAsync(*data_));
    const auto loading = room_->LoadWorld(services_);
    EXPECT_THROW(room_->LoadWorld(services_), InvalidOperationException);
    Answer(TakeOne(), AnyRecord(SuccessResponse::Failed));
    // A refusal is followed by a new request before the clock moves. That one gets no answer, and
    // 21 seconds later the room has asked again.
    TakeOne();
    clock_.Advance(TimeSpan::FromSeconds(21));
    TakeOne();
    EXPECT_FALSE(loading.IsCompleted());

    const auto hour = TimeSpan::FromHours(1);
    Push("Player_ann", player_room::GameWorldStateEvent{.GameWorld = snapshot_, .GameTime = hour});
    EXPECT_TRUE(loading.IsCompleted());
    // This world comes when the room is already in step, so its cheat flag is taken but the world
    // is not replaced: the time stays at one hour, though the snapshot has 0, and no second world
    // is announced.
    Push("Player_ann", player_room::GameWorldStateEvent{.GameWorld = snapshot_, .IsCheatsEnabled = true});
    EXPECT_EQ(room_->GameWorld->Time.Span(), hour);
    EXPECT_THAT(states, ElementsAre(Created, Loading, Actual));
    EXPECT_EQ(worlds, 1);
    EXPECT_EQ(cheatChanges, 1);
}

TEST_F(PlayerRoom, PublishesACommandNextFrameSendsItLaterAndKnowsItsEcho) {
    Load();
    std::vector<std::string> heard;
    MessageBroker::StrategyCommand.Receive<CommandExecutedEvent>().Subscribe(
        listener_, [&](auto& event) { heard.push_back(event.ToString()); });
    // Repeated item events are cut down to a single entry, as their number does not matter. Their
    // order still does: had the items been heard before the command, the resize would leave an
    // empty first entry and the check would fail.
    MessageBroker::Strategy.Receive<ItemsChangedEvent>().Subscribe(
        listener_, [&](auto&) { heard.resize(1), heard.push_back("items"); });

    EXPECT_THROW(room_->CommandProcessor->Execute(Buy("NoSuchLot")), CommandConditionFailedException);
    EXPECT_EQ(room_->GetSyncState(), Actual);
    const auto result = room_->CommandProcessor->Execute(Buy());
    EXPECT_THAT(heard, IsEmpty());
    engine_.Step();
    EXPECT_THAT(heard, ElementsAre("command: PurchaseItemCommand", "items"));
    EXPECT_THAT(TakeSent(), IsEmpty());
    EXPECT_EQ(room_->GetSyncState(), Ahead);

    const auto sent = ContentOf<player_room::GameWorldUpdateRequest>(Flush().at(0));
    EXPECT_EQ(sent.ToRevision, Journal::ComputeHash(Revision('a'), *sent.Command));
    // The echo names a step that the room has already made, so the purchase is not run again: 1 is
    // spent, not 2.
    Update(sent.FromRevision, sent.ToRevision);
    EXPECT_EQ(room_->GetSyncState(), Actual);
    EXPECT_EQ(Spent(*room_), 1);
}

TEST_F(PlayerRoom, SendsABurstInBatchesAndTheRestBeforeLeaving) {
    Load();
    for (int i = 0; i < 250; ++i) room_->CommandProcessor->Execute(Buy());
    std::vector<std::size_t> sizes;
    Text revision = Revision('a');
    for (const auto& batch : Flush()) {
        const auto& updates = *ContentOf<player_room::BatchGameWorldUpdatesRequest>(batch).Updates;
        sizes.push_back(updates.size());
        // The exchange hands back the previous end and stores the new one, so the updates must
        // form one chain from 'a' across the batch borders.
        for (const auto& update : updates) EXPECT_EQ(update.FromRevision, std::exchange(revision, update.ToRevision));
    }
    EXPECT_THAT(sizes, ElementsAre(100, 100, 50));

    // A lone command goes out as a plain update, not a batch, and disposal sends it ahead of the
    // leave request without waiting for the flush delay.
    room_->CommandProcessor->Execute(Buy());
    room_->Dispose();
    EXPECT_THAT(TakeSentNames(), ElementsAre("Player_ann GameWorldUpdateRequest", "Rooms LeaveRoomRequest"));
    EXPECT_TRUE(room_->CommandProcessor->IsDisposed());
    EXPECT_THAT(Flush(), IsEmpty());
}

TEST_F(PlayerRoom, ReplaysUpdatesInTheOrderOfTheirRevisionsWithoutSendingThemBack) {
    Load();
    // This update starts at a revision the world has not reached, so it is kept. Once the next one
    // leads from 'a' to 'b', both run and 2 is spent. 'B' and 'b' match here, so a starting
    // revision is compared without regard to case.
    Update(Revision('B'), Revision('c'));
    EXPECT_EQ(Spent(*room_), 0);
    Update(Revision('a'), Revision('b'));
    EXPECT_EQ(Spent(*room_), 2);
    EXPECT_EQ(room_->GameWorld->Revision(), Revision('c'));
    EXPECT_EQ(room_->GameWorld->Time.Span(), TimeSpan::FromSeconds(9));
    EXPECT_EQ(room_->GetSyncState(), Actual);
    EXPECT_THAT(Flush(), IsEmpty());
}

TEST_F(PlayerRoom, ReloadsAfterAForkAFailedReplayOrACorruption) {
    Load();
    const Shared<GameWorld> first = room_->GameWorld;
    auto& firstHelpers = first->Strategy();
    // Each row is the state to expect and its cause: two updates that leave 'a' for different
    // ends, a replayed command that fails its condition, and a local command that breaks in its
    // commit.
    const std::pair<SyncState, std::function<void()>> mishaps[] = {
        {Conflict, [&] { Update(Revision('a'), Revision('b')), Update(Revision('a'), Revision('B')); }},
        {Error, [&] { Update(Revision('a'), Revision('b'), Buy("NoSuchLot")); }},
        {Error, [&] { EXPECT_THROW(room_->CommandProcessor->Execute(BreakCommand()), GameWorldCorruptionException); }},
    };
    for (const auto& [state, cause] : mishaps) {
        cause();
        // Even an update that fits the present revision does not bring the room back; a whole new
        // world must come first. The snapshot then returns it to 'a', where the next row starts.
        Update(room_->GameWorld->Revision(), Revision('f'));
        EXPECT_EQ(room_->GetSyncState(), state);
        EXPECT_TRUE(room_->CommandProcessor->IsDisposed());
        SendWorld();
        EXPECT_EQ(room_->GetSyncState(), Actual);
        EXPECT_FALSE(room_->CommandProcessor->IsDisposed());
        EXPECT_EQ(firstHelpers.Items.GetQuantity("Money"), 1000);
    }
}

TEST_F(PlayerRoom, TwentyReloadsLeaveOneWorldAliveAndAHeldOneStays) {
    Load();
    const Shared<GameWorld> held = room_->GameWorld;
    std::vector<std::weak_ptr<GameWorld>> replaced;
    for (int reload = 0; reload < 20; ++reload) {
        // A weak pointer watches without keeping the world alive. The first one watched is the
        // world in held, the one still counted at the end.
        replaced.push_back(room_->GameWorld.Pointer());
        Update(Revision('a'), Revision('b')), Update(Revision('a'), Revision('B'));
        SendWorld();
        ASSERT_EQ(room_->GetSyncState(), Actual);
        engine_.Step(2);
    }
    const auto alive = std::ranges::count_if(replaced, [](const auto& world) { return !world.expired(); });
    EXPECT_EQ(alive, 1);  // the one held here
    EXPECT_EQ(held->Strategy().Items.GetQuantity("Money"), 1000);
}

TEST_F(PlayerRoom, AsksWhatItMissedAndChecksItsRequests) {
    Load();
    Reconnect();
    // The room names the revision it has reached, so this asks for what came after it and not for
    // a whole world.
    const auto request = TakeSent().at(0);
    EXPECT_EQ(request.Type, MessageType::Event);
    EXPECT_EQ(ContentOf<player_room::GameWorldStateRequest>(request).LastKnownRevision, Revision('a'));

    EXPECT_THROW(room_->StartCampaignMission("Docks", {}, 1), ArgumentOutOfRangeException);
    room_->RequestNotifications(clock_.UtcNow(), {}, 5);
    EXPECT_EQ(ContentOf<NotificationFeedRequest>(TakeOne()).FromTime->Ticks, clock_.UtcNow().Ticks + 1);
}

class BattleRoom : public WorldRoom {
protected:
    void SetUp() override {
        Connect();
        room_ = Admit(session_->JoinBattleRoomAsync("ring", *data_));
        room_->LoadWorld(services_);
        EXPECT_EQ(TakeStateRequest(), " True");
        Push("ring", battle_room::GameWorldStateEvent{.GameWorld = snapshot_});
    }

    std::string TakeStateRequest() {
        const auto request = ContentOf<battle_room::GameWorldStateRequest>(TakeOne());
        return Format("{0} {1}", request.LastKnownRevision, request.IsInitialization);
    }

    void Update(char from, char to) {
        Push("ring", battle_room::GameWorldUpdateEvent{
                         .FromRevision = Revision(from), .ToRevision = Revision(to), .Command = Buy()});
    }

    Shared<BattleRoomClient> room_;
};

TEST_F(BattleRoom, SendsAtOnceAndReloadsOnlyForAHeartbeatItCannotPlace) {
    const auto revision = room_->CommandProcessor->Execute(Buy()).ToRevision();
    EXPECT_EQ(ContentOf<battle_room::GameWorldUpdateRequest>(TakeOne()).ToRevision, revision);
    // A heartbeat may lag behind: the room has already passed 'a', so neither this one nor the
    // next, which names the present revision, calls for a reload.
    Push("ring", BattleHeartbeatEvent{.WorldRevision = Revision('a')});
    Push("ring", BattleHeartbeatEvent{.WorldRevision = revision});
    EXPECT_THAT(TakeSent(), IsEmpty());

    // The room does not know 'f', so it asks again, naming its own revision. The command processor
    // is kept meanwhile.
    Push("ring", BattleHeartbeatEvent{.WorldRevision = Revision('f')});
    EXPECT_EQ(TakeStateRequest(), revision + " False");
    EXPECT_FALSE(room_->CommandProcessor->IsDisposed());
}

TEST_F(BattleRoom, FollowsTheOpponentAgainAfterAReload) {
    Update('a', 'b');
    Update('a', 'c');
    EXPECT_EQ(TakeStateRequest(), " False");
    Push("ring", battle_room::GameWorldStateEvent{.GameWorld = snapshot_});
    // Updates from 'a' were already seen before the reload. The room has to forget them with the
    // old world, or this one would look like another fork.
    Update('a', 'd');
    EXPECT_EQ(room_->GameWorld->Revision(), Revision('d'));
}

TEST_F(BattleRoom, KeepsTheFirstOpponentsAndResolutionButPublishesAll) {
    int resolutions = 0;
    MessageBroker::Tactical.Receive<BattleResolutionEvent>().Subscribe(listener_, [&](auto&) { ++resolutions; });
    EXPECT_FALSE(room_->Opponents());
    // Both events come twice, with different teams. The room keeps the first of each, yet both
    // resolutions are published.
    for (const auto team : {TeamId::Team1, TeamId::Team2}) {
        Push("ring", BattleInitializationEvent{.Opponents = std::vector{OpponentInfo{.Team = team}}});
        Push("ring", BattleResolutionEvent{.WinningTeam = team});
    }
    EXPECT_EQ(room_->Opponents()->at(0).Team, TeamId::Team1);
    EXPECT_EQ(room_->Resolution.GetResult().WinningTeam, TeamId::Team1);
    EXPECT_EQ(resolutions, 2);
}

}  // namespace
}  // namespace scorvex
