/*
 * Runs a client session against the scripted server, from connecting through requests, rooms and
 * reconnection to the session's end. A test starts a call, takes the envelope it sent, answers it,
 * and then looks at the promise or the events. TakeSent and TakeOne return what has come since the
 * last taking, so requests have to be taken in step, or an older one is mistaken for the next.
 * Time-outs and retries hang on a clock that the tests move.
 */
#include <atomic>
#include <thread>

#include "client/net/bus/message_broker.h"
#include "client/net/logging/memory_logs.h"
#include "client/net/rooms/clan_room_client.h"
#include "client/net/rooms/matchmaker_client.h"
#include "tests/client/net/scripted_server.h"

namespace scorvex {
namespace {

using api::MessageType;
using api::SuccessResponse;
using test::ContentOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Session : public test::SessionFixture {
protected:
    void SetUp() override { Connect(); }

    engine::Owner listener_;
};

// Leaves the session unopened, so that a test can set the server to fail before the first attempt.
class Connecting : public test::SessionFixture {};

TEST_F(Connecting, TriesEachTransportTwiceAtTwentySecondIntervals) {
    server_->RefusesWebSockets = true;
    server_->Status = 503;
    session_ =
        std::make_shared<PlayerApi>(rest_, api::AuthenticateResponse{.AuthToken = Token + "+", .AccountId = "a"});
    const auto attempts = [](std::string_view text) {
        const auto log = MemoryLogs::Contents();
        int count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
        return count;
    };
    const auto start = clock_.UtcNow();
    const auto pace = TimeSpan::FromMilliseconds(20);

    StepUntil([&] { return server_->Requests.size() == 1; });
    EXPECT_EQ(server_->Requests[0].Line, "GET /game/ws/?authToken=s3cr3t%2B");
    StepUntil([&] { return attempts("is failed to connect") == 1; });
    // Frames pass without the clock moving, and then 19 seconds go by, to show that no attempt
    // comes early. The twentieth second brings the next.
    engine_.Step(10);
    clock_.Advance(TimeSpan::FromSeconds(19));
    engine_.Step(10);
    EXPECT_EQ(attempts("is connecting to"), 1);
    clock_.Advance(TimeSpan::FromSeconds(1));
    StepUntil([&] { return attempts("is failed to connect") == 2; });
    engine_.Step(10);
    clock_.Advance(TimeSpan::FromSeconds(20));
    StepUntil([&] { return server_->Requests.size() >= 3; }, pace);
    EXPECT_EQ(server_->Requests[2].Line, "POST /game/push?authToken=s3cr3t%2B");

    // The client returns to the WebSocket after two attempts by each transport, four waits of 20
    // seconds. The clock was moved by hand for 19 + 1 + 20 = 40 of the 80, so the rest must come
    // from the waits that are given a pace.
    StepUntil([&] { return server_->Requests.back().Line.starts_with("GET"); }, pace);
    EXPECT_GE(clock_.UtcNow() - start, TimeSpan::FromSeconds(80));
    EXPECT_FALSE(session_->InitialConnection.IsCompleted());
    session_->Dispose();
    EXPECT_THAT(FailureIn(session_->InitialConnection), HasSubstr("ObjectDisposedException"));
}

TEST_F(Session, TurnsEachKindOfAnswerIntoAResultOrAFailure) {
    // Each row is an answer and a part of the failure it must become: an error with and without a
    // message, no content, a record of the wrong type, and a value that is no record at all.
    const std::pair<Value, std::string> cases[] = {
        {AnyRecord(api::ErrorResponse{.Message = "No"}), "An server-side error occurred: No."},
        {AnyRecord(api::ErrorResponse{.Message = {}}), "An error occurred while executing request."},
        {nullptr, "An server-side error occurred: No result is provided."},
        {AnyRecord(api::AccountResponse()), "AccountResponse' while 'Vantrel.Scorvex.Server.Api."},
        {7, "A invalid response type is received 'Int32'"},
    };
    for (const auto& [answer, failure] : cases) {
        const auto request = session_->ChangeProfileName("Ann");
        Answer(TakeOne(), answer);
        EXPECT_THAT(FailureIn(request), HasSubstr(failure));
    }

    const auto merging = session_->MergeWithFb(Token, true);
    const auto sent = TakeOne();
    const auto& call = ContentOf<api::WebApiRequest>(sent);
    EXPECT_EQ(Format("{0} {1} {2}", sent.Destination, call.Method, call.Action), "auth POST MergeWithFb");
    EXPECT_EQ(Value(call.Parameters), Value(ValueMap{{"oAuthToken", Token}, {"targetAccountIsCurrent", true}}));
    Answer(sent, AnyRecord(api::AccountResponse{.Account = api::AccountInfo{.Id = "bob"}}));
    EXPECT_EQ(merging.GetResult().Account->Id, "bob");

    EXPECT_THROW(session_->ChangeProfileName(""), ArgumentException);
    session_->AuthToken.clear();
    EXPECT_THROW(session_->GetAccount(), InvalidOperationException);
    EXPECT_THAT(TakeSent(), IsEmpty());
}

TEST_F(Session, RequestsEndByTimeOutResetOrDisposal) {
    const auto first = session_->AttachFbCredentials(Token, TimeSpan::FromSeconds(5));
    const auto second = session_->GetAccount(TimeSpan::FromSeconds(5));
    const auto patient = session_->GetAccount();
    const auto sent = TakeSent();
    clock_.Advance(TimeSpan::FromSeconds(5));
    Settle();
    EXPECT_FALSE(first.IsCompleted());
    // The limit itself is still in time: at exactly 5 seconds the requests wait, and one tick of
    // 100 nanoseconds later they fail.
    clock_.Advance(TimeSpan::FromTicks(1));
    Settle();
    // This answer comes after the time-out and must not revive the request.
    Answer(sent[1], AnyRecord(api::AccountResponse()));
    EXPECT_THAT(FailureIn(first), HasSubstr("TimeoutException"));
    EXPECT_THAT(FailureIn(second), HasSubstr("TimeoutException"));
    EXPECT_EQ(first.UnwrappedError(), second.UnwrappedError()) << "one time-out failure for all";
    EXPECT_THAT(MemoryLogs::Contents(), HasSubstr("has been timed out"));

    // The channel outlives a cut connection, so a pending request keeps waiting for its answer.
    Reconnect();
    EXPECT_FALSE(patient.IsCompleted());

    std::optional<Promise<api::AccountResponse>> retry;
    // The retry starts inside the callback of the failure that the lost channel causes. It must
    // not be failed along with the older request, and TakeOne shows that it alone went out on the
    // new channel.
    patient.ContinueWith([&](const auto&) { retry = session_->GetAccount(); });
    server_->HasLostChannel = true;
    Reconnect();
    EXPECT_THAT(FailureIn(patient), HasSubstr("Connection was lost."));
    Answer(TakeOne(), AnyRecord(api::AccountResponse()));
    EXPECT_EQ(FailureIn(retry.value()), "");

    const auto last = session_->GetAccount();
    session_ = nullptr;
    EXPECT_THAT(FailureIn(last), HasSubstr("ObjectDisposedException"));
}

TEST_F(Session, RoutesToJoinedRoomsWhateverTheCaseAndAnswersRequests) {
    int statuses = 0;
    MessageBroker::Matchmaker.Receive<api::MatchmakerStatusEvent>().Subscribe(listener_, [&](const auto& status) {
        if (status.QueueSize < 0) throw FormatException();
        ++statuses;
    });
    const auto ask = [&](int queueSize) {
        server_->Send(
            {.Destination = "matchMAKER", .Content = AnyRecord(api::MatchmakerStatusEvent{.QueueSize = queueSize})});
        return ContentOf<api::ErrorResponse>(TakeOne()).Message;
    };
    EXPECT_EQ(ask(1), "Destination 'matchMAKER' is unavailable.");
    // An event for a room not yet joined is dropped, neither published nor answered.
    Push("Matchmaker", api::MatchmakerStatusEvent());
    EXPECT_EQ(statuses, 0);

    const auto room = Admit(session_->JoinMatchmakerAsync());
    EXPECT_EQ(ask(1), "No actual response is provided.");
    EXPECT_EQ(ask(-1), "An error occurred while executing request.");
    Push("Matchmaker", api::ClanUpdatedEvent());
    Push("Matchmaker", nullptr);
    Push("Matchmaker", api::MatchmakerStatusEvent());
    // One came from ask(1) and one from the last push. The unknown event and the empty one before
    // it did not stop the room.
    EXPECT_EQ(statuses, 2);
    EXPECT_THAT(MemoryLogs::Contents(), HasSubstr("Unknown message type 'ClanUpdatedEvent"));

    Push("Rooms", api::DestinationUnavalableEvent{.Destination = "Elsewhere"});
    EXPECT_FALSE(room->IsAbandoned());
    Push("Rooms", api::DestinationUnavalableEvent{.Destination = "matchmaker"});
    EXPECT_EQ(test::FailureOf([&] { room->RequestStatus(); }), "MatchmakerClient is abandoned and can't be used.");
}

TEST_F(Session, JoiningAgainLeavesFirstAndMayBeRefused) {
    const auto old = Admit(session_->JoinClanRoomAsync("owls"));
    int disposals = 0;
    // The handler throws, so the test also shows that a failing listener does not hold up the new
    // join.
    old->Disposed.Connect(listener_, [&](auto&) { throw FormatException(std::to_string(++disposals)); });

    const auto joining = session_->JoinClanRoomAsync("owls");
    // Joining has already disposed of the old client, so this second disposal must add neither
    // another leave request nor another event.
    old->Dispose();
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ContentOf<api::LeaveRoomRequest>(sent[0]).RoomId, "Clan_owls");
    EXPECT_EQ(disposals, 1);
    Answer(sent[1], AnyRecord(api::JoinRoomResponse{.Result = api::RoomJoinResult::NoSlots}));
    EXPECT_THAT(FailureIn(joining), HasSubstr("Failed to join room 'Clan_owls': NoSlots."));
}

TEST_F(Session, DropsTheRoomsThatAreGoneAfterAReconnection) {
    const auto kept = Admit(session_->JoinMatchmakerAsync());
    const auto gone = Admit(session_->JoinClanRoomAsync("owls"));
    const auto unsure = Admit(session_->JoinClanRoomAsync("bats"));
    Reconnect();
    // After a reconnection one check goes out for each joined room, in the order they were joined.
    const auto checks = TakeSent();
    ASSERT_EQ(checks.size(), 3u);
    Answer(checks[0], AnyRecord(SuccessResponse::Successful));
    Answer(checks[1], AnyRecord(SuccessResponse::Failed));
    // An error does not settle whether the room still exists, so the client keeps it; a plain
    // Failed is what abandons it.
    Answer(checks[2], AnyRecord(api::ErrorResponse()));
    EXPECT_FALSE(kept->IsAbandoned());
    EXPECT_TRUE(gone->IsAbandoned());
    EXPECT_FALSE(unsure->IsAbandoned());
}

TEST_F(Session, EndsWhenTheServerClosesItEvenIfItsHolderLetsGoAtOnce) {
    const auto room = Admit(session_->JoinMatchmakerAsync());
    const engine::Handle<PlayerApi> session = *session_;
    std::vector<std::string> heard;
    session_->ConnectionLost.Connect(listener_, [&](auto&, auto&) { heard.push_back("lost"); });
    // This lets go of the session inside the session's own event, so it must last until its
    // handlers have returned.
    session_->ConnectionClosed.Connect(listener_, [&](auto&, auto&) { heard.push_back("closed"), session_ = nullptr; });
    server_->Send({.Type = MessageType::Close});
    StepUntil([&] { return !session; });
    EXPECT_THAT(heard, ElementsAre("lost", "closed"));
    EXPECT_TRUE(room->IsAbandoned());
}

TEST_F(Session, ReportsTheLostConnectionAfterItsDisposal) {
    const engine::Handle<PlayerApi> session = *session_;
    bool isLost = false;
    session_->ConnectionLost.Connect(listener_, [&](auto&, auto&) { isLost = true; });
    // The member is emptied first, so the holder is a temporary that ends with this statement, and
    // the loss must still be reported.
    std::exchange(session_, nullptr)->Dispose();
    StepUntil([&] { return !session; });
    EXPECT_TRUE(isLost);
}

TEST_F(Session, AnyThreadMayListenForTheConnectionAndForTheEndOfARoom) {
    constexpr int Threads = 8;
    constexpr int PerThread = 200;
    const auto room = Admit(session_->JoinMatchmakerAsync());
    // One owner for each connection, 8 * 200 = 1600 in all. Each thread keeps to its own 200, so
    // the threads do not meet on an owner, just on the two events.
    std::vector<engine::Owner> owners(Threads * PerThread);
    std::atomic<int> lost = 0;
    std::atomic<int> ended = 0;
    {
        // The threads join when this block ends, so the events are raised after the last
        // connection has been made.
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < Threads; ++thread) {
            threads.emplace_back([&, thread] {
                for (int i = thread * PerThread; i < (thread + 1) * PerThread; ++i) {
                    session_->ConnectionLost.Connect(owners[i], [&](auto&, auto&) { ++lost; });
                    room->Disposed.Connect(owners[i], [&](auto&) { ++ended; });
                    // Owners with an odd index leave again, so 800 of the 1600 hear the room's
                    // end.
                    if (i % 2 == 1) room->Disposed.Disconnect(owners[i]);
                }
            });
        }
    }
    room->Dispose();
    EXPECT_EQ(ended, Threads * PerThread / 2);
    Reconnect();
    EXPECT_EQ(lost, Threads * PerThread);
}

TEST_F(Session, MatchmakerSettlesItsTwoPromises) {
    const auto room = Admit(session_->JoinMatchmakerAsync());
    const auto search = room->FindGame(api::MatchType::TwoPlayers);
    Push("Matchmaker", api::MatchmakerMatchFoundEvent{.MatchId = "first"});
    // The first match has settled the search, so this one does not change its result.
    Push("Matchmaker", api::MatchmakerMatchFoundEvent{.MatchId = "second"});
    const auto dropped = room->AcceptMatchRequest(true, std::vector{1, 2}, 3);
    Push("Matchmaker", api::MatchmakerDroppedFromQueueEvent());
    EXPECT_EQ(search.GetResult().MatchId, "first");
    EXPECT_THAT(FailureIn(dropped), HasSubstr("User has been dropped from matchmaking. MatchmakerDropped"));

    const auto accepted = room->AcceptMatchRequest(true, std::vector{1}, 3);
    Push("Matchmaker", api::MatchmakerBattleIsCreatedEvent{.BattleRoomId = "ring"});
    EXPECT_EQ(accepted.GetResult().BattleRoomId, "ring");

    TakeSent();
    const auto stopped = room->FindGame(api::MatchType::Duel);
    // Stopping fails the promise without an answer from the server, and still tells the server.
    room->StopSearchingMatch();
    EXPECT_THAT(FailureIn(stopped), HasSubstr("Stopped by player."));
    EXPECT_THAT(TakeSentNames(), ElementsAre("Matchmaker FindMatchRequest", "Matchmaker StopSearchingMatchRequest"));
}

TEST_F(Session, ClanRoomAsksAgainOnlyWhenTheMembersChange) {
    const auto room = Admit(session_->JoinClanRoomAsync("owls"));
    int updates = 0;
    MessageBroker::Clan.Receive<api::PrivateClanInfoUpdatedEvent>().Subscribe(listener_, [&](auto&) { ++updates; });
    // The second call gets the promise of the first while it is pending, and TakeOne proves that a
    // single request went out.
    EXPECT_EQ(room->GetInfo(false), room->GetInfo(false));
    const auto request = TakeOne();
    EXPECT_EQ(ContentOf<api::GetPrivateClanInfoRequest>(request).ClanId, "owls");
    Answer(request, AnyRecord(api::PrivateClanResponse{.Clan = api::PrivateClanInfo{{.Name = "Owls"}}}));
    EXPECT_EQ(room->GetInfo(false).GetResult()->Name, "Owls");

    // Types 2 and 9 make the room ask again, 1 and 10 do not. The requests stay unanswered here,
    // so 9 asks although the one for 2 is still pending.
    for (const auto [type, requests] : {std::pair{1, 0u}, {2, 1u}, {9, 1u}, {10, 0u}}) {
        const api::ClanMessageInfo message{.Type = static_cast<api::ClanMessageType>(type)};
        Push("Clan_owls", api::ClanChatMessagePostedEvent{.Message = message});
        EXPECT_EQ(TakeSent().size(), requests) << type;
    }
    Push("Clan_owls", api::PrivateClanInfoUpdatedEvent{.NewClanInfo = api::PrivateClanInfo{{.Name = "Bats"}}});
    EXPECT_EQ(room->GetInfo(false).GetResult()->Name, "Bats");
    // The answer to the first request is published like the pushed event, which makes two.
    EXPECT_EQ(updates, 2);
}

}  // namespace
}  // namespace scorvex
