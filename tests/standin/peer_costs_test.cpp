#include <random>

#include <sys/resource.h>

#include "base/guid.h"
#include "client/net/http/http_client.h"
#include "shared/commands/journal.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/server_api/message_windows.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/server_api/web_api_messages.h"
#include "standin/game/hosted_world.h"
#include "standin/game/player.h"
#include "standin/storage/issue_reports.h"
#include "standin/storage/storage.h"
#include "standin/web/sessions.h"
#include "tests/standin/raw_channel.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/base/manual_clock.h"

// What a peer's messages may make the server hold or spend, measured by the memory that it holds after an attack and
// by the server's time that a new client waits for.
namespace scorvex::test {
namespace {

using api::MessageType;

constexpr std::size_t MiB = 1 << 20;

double ThreadSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

api::MessageEnvelope RequestOf(std::int32_t number, const std::string& destination, AnyRecord content) {
    return {.Number = number, .Destination = destination, .Type = MessageType::Request, .Content = std::move(content)};
}

std::size_t CountOf(const RawChannel& peer, MessageType type) {
    return std::ranges::count(peer.Received(), type, &api::MessageEnvelope::Type);
}

class PeerCosts : public StandinFixture {
protected:
    /// Until the peer has sent everything and the server has read it, or has closed the connection.
    void Deliver(RawChannel& peer) {
        for (int step = 0; step < 400 && peer.Pump() && !peer.HasSentAll(); ++step) Step();
        for (int step = 0; step < 5 && peer.Pump(); ++step) Step();
    }

    /// Until the server has answered `count` requests, or a few seconds have passed.
    void AwaitAnswers(RawChannel& peer, std::size_t count) {
        for (int step = 0; step < 400 && peer.Pump() && CountOf(peer, MessageType::Response) < count; ++step) Step();
    }
};

/// The peer found that 20 early frames of a kilobyte, each a million values once read, took 800 MB that stayed after
/// the socket had closed. They wait as the bytes that came, and go with their socket; a gap that closes still
/// releases what came after it, in order.
TEST_F(PeerCosts, EarlyMessagesWaitAsTheirBytesAndGoWithTheirSocket) {
    options_.Channel.BytesPerSecond = options_.Channel.ValuesPerSecond = 1 << 30;  // the window alone is measured
    auto& player = NewPlayer();
    const auto before = HeapInUse();
    {
        RawChannel peer(server_->Port(), player.Session->AuthToken, "early");
        for (std::int32_t number = 2; number <= 21; ++number) peer.SendFrame(NilsFrame(number, 1 << 16));
        Deliver(peer);
        ASSERT_TRUE(peer.IsOpen());
        const auto held = HeapInUse() - std::min(before, HeapInUse());
        RecordProperty("HeldWhileOpen", std::to_string(held));
        EXPECT_LT(held, 8 * MiB) << "held while the socket is open";
    }
    Pass(TimeSpan::FromSeconds(3));
    const auto held = HeapInUse() - std::min(before, HeapInUse());
    RecordProperty("HeldAfterClose", std::to_string(held));
    EXPECT_LT(held, 2 * MiB) << "held after the socket has closed";

    RawChannel peer(server_->Port(), player.Session->AuthToken, "order");
    const auto status = [](std::int32_t number) {
        return RequestOf(number, "Rooms", AnyRecord(api::RoomStatusRequest{.RoomId = "Matchmaker"}));
    };
    for (const auto number : {3, 2, 1}) peer.Send(status(number));
    AwaitAnswers(peer, 3);
    std::vector<std::int32_t> answered;
    for (const auto& envelope : peer.Received()) {
        if (envelope.Type == MessageType::Response) answered.push_back(envelope.ResponseToNumber);
    }
    EXPECT_EQ(answered, (std::vector{1, 2, 3}));
    Await(player.City->RequestBattleRoom());
}

/// 20 accounts sent 25 early frames each of 240,000 nils, paced within their allowances, and the server froze for 4.0 s
/// once their gaps filled: what had come early was read again all at once, outside the allowance. It is read against
/// the same allowance as a frame that arrives, and the connection whose released frames go beyond it is closed.
TEST_F(PeerCosts, EarlyMessagesReleasedTogetherAreSpentFromTheAllowance) {
    auto& player = NewPlayer();
    frameTime_ = TimeSpan::FromMilliseconds(500);
    RawChannel peer(server_->Port(), player.Session->AuthToken, "paced");
    Deliver(peer);
    const api::MessageEnvelope pong{.Type = MessageType::Pong, .Content = AnyRecord(api::PongResponse())};
    std::vector<double> arrivals;
    for (std::int32_t number = 2; number <= 21; ++number) {
        const auto frame = NilsFrame(number, 200'000);  // within the burst, and paid back within 4 s
        Pass(TimeSpan::FromSeconds(4));
        const double start = ThreadSeconds();
        peer.SendFrame(frame);
        peer.Send(pong);  // it answers pings, so that its channel stays
        Deliver(peer);
        arrivals.push_back(ThreadSeconds() - start);
        ASSERT_TRUE(peer.IsOpen()) << number;
    }
    Pass(TimeSpan::FromSeconds(4));
    const double start = ThreadSeconds();
    peer.Send(RequestOf(1, "Rooms", AnyRecord(api::RoomStatusRequest{.RoomId = "Matchmaker"})));
    Deliver(peer);
    const double release = ThreadSeconds() - start;
    std::ranges::sort(arrivals);
    const double arrival = arrivals[arrivals.size() / 2];
    RecordProperty("Seconds", fmt::format("{:.3f} to release 20 frames, {:.3f} for one to arrive", release, arrival));
    EXPECT_LT(release, 3 * arrival + 0.01)
        << "seconds to release 20 early frames, against " << arrival << " for one to arrive";
    EXPECT_FALSE(peer.IsOpen());
    Await(player.City->RequestBattleRoom());
}

/// The peer found that one session that acknowledged nothing held 662 MB of answers in 6.4 s. A session holds what
/// it has not acknowledged up to a size, and is dropped past it; the player's other sessions go on.
TEST_F(PeerCosts, ASessionThatAcknowledgesNothingIsDroppedAtItsLimit) {
    options_.Channel.MostUnacknowledgedBytes = MiB;
    auto& player = NewPlayer();
    const auto before = HeapInUse();
    RawChannel peer(server_->Port(), player.Session->AuthToken, "deaf");
    const auto roomId = player.City->RoomId;
    peer.Send(RequestOf(1, "Rooms", AnyRecord(api::JoinRoomRequest{.RoomId = roomId})));
    AwaitAnswers(peer, 1);
    std::size_t asked = 1;
    while (peer.Pump() && asked < 2000) {
        for (int count = 0; count < 20; ++count) {
            peer.Send(RequestOf(static_cast<std::int32_t>(++asked), roomId,
                                AnyRecord(api::player_room::GameWorldStateRequest())));
        }
        Step();
    }
    EXPECT_FALSE(peer.IsOpen()) << asked << " requests";
    const auto held = HeapInUse() - std::min(before, HeapInUse());
    RecordProperty("Held", std::to_string(held));
    RecordProperty("Requests", std::to_string(asked));
    EXPECT_LT(held, 4 * MiB) << "held once the session is dropped";
    Await(player.City->RequestBattleRoom());
}

/// 20 accounts that took nothing of what they were sent, behind a receive buffer of 4 KB, but acknowledged every
/// number in their pongs, grew the server from 25 to 2,216 MB in 60 s: an acknowledgement emptied the session, and
/// what waited for the socket had no bound. Only what has been written to the socket is acknowledged, so the session
/// that the peer does not read reaches its limit and is dropped, with its connection.
TEST_F(PeerCosts, AnAcknowledgementCoversOnlyWhatHasBeenWritten) {
    options_.Channel.BytesPerSecond = 1 << 30;  // what waits for the peer alone is measured
    options_.Channel.MostUnacknowledgedBytes = MiB;
    auto& player = NewPlayer();
    // Characters at random, which compress little: each answer is about 50 KB.
    std::string state(60'000, ' ');
    std::ranges::generate(state,
                          [random = std::mt19937(5)]() mutable { return static_cast<char>(' ' + random() % 95); });
    const ValueMap custom{{"TutorialStep", state}};
    ASSERT_TRUE(Await(player.Session->SetCustomAccountState(custom)).Success);

    const auto before = HeapInUse();
    RawChannel peer(server_->Port(), player.Session->AuthToken, "blind", 4096);
    Deliver(peer);
    peer.StopReading();
    const api::WebApiRequest get{.Method = "GET", .Action = "Get"};
    std::int32_t number = 0;
    std::size_t most = 0;
    for (int step = 0; step < 200 && peer.Pump(); ++step) {
        for (int count = 0; count < 10; ++count) peer.Send(RequestOf(++number, "account", AnyRecord(get)));
        peer.Send({.Type = MessageType::Pong,
                   .Content = AnyRecord(api::PongResponse{.LastReceivedMessageNumber = number + 1})});
        Step();
        most = std::max(most, HeapInUse() - std::min(before, HeapInUse()));
    }
    RecordProperty("Held", fmt::format("{} at most, for {} answers", most, number));
    EXPECT_FALSE(peer.IsOpen()) << number << " answers";
    EXPECT_LT(most, 6 * MiB) << "held at most for " << number << " answers that the peer has not read";

    // A client that reads what it acknowledges keeps its channel.
    EXPECT_EQ(*Await(player.Session->GetAccount()).Account->CustomState, custom);
}

/// A refused battle command brought the whole battle back each time, 65 KB, to a peer that acknowledged none of it.
/// Only a command on the battle as it stands brings it, and again only once the client has acknowledged it.
TEST_F(PeerCosts, ARefusedBattleCommandBringsTheBattleOnceUntilItIsAcknowledged) {
    auto& player = NewPlayer();
    Await(player.City->StartCampaignMission("TutorialMission1", player.Squad(), player.Car()));
    EnterBattle(player);
    const auto& battle = *player.Battle;
    const Shared<Command> kill = std::make_shared<KillCommand>(player.LivingPlaycards(TeamId::Team2).at(0));
    const auto& revision = battle.GameWorld->Revision();
    api::battle_room::GameWorldUpdateRequest current{
        {}, {revision, Journal::ComputeHash(revision, *kill), battle.GameWorld->Time.Span(), kill}};
    auto stale = current;
    stale.FromRevision = "0";

    RawChannel peer(server_->Port(), player.Session->AuthToken, "cheat");
    peer.Send(RequestOf(1, "Rooms", AnyRecord(api::JoinRoomRequest{.RoomId = battle.RoomId})));
    std::int32_t number = 1;
    const auto send = [&](const api::battle_room::GameWorldUpdateRequest& update, int times) {
        for (int count = 0; count < times; ++count) peer.Send(RequestOf(++number, battle.RoomId, AnyRecord(update)));
        AwaitAnswers(peer, static_cast<std::size_t>(number));
    };
    const auto states = [&] {
        return std::ranges::count_if(peer.Received(), [](const api::MessageEnvelope& envelope) {
            const auto* record = envelope.Content.If<AnyRecord>();
            return record && record->Is<api::battle_room::GameWorldStateEvent>();
        });
    };
    send(current, 30);
    send(stale, 10);
    EXPECT_EQ(CountOf(peer, MessageType::Response), 41u);
    EXPECT_EQ(states(), 1) << peer.ReceivedBytes() << " bytes for 40 refusals";
    RecordProperty("BytesFor40Refusals", std::to_string(peer.ReceivedBytes()));

    const auto last = std::ranges::max(peer.Received(), {}, &api::MessageEnvelope::Number).Number;
    peer.Send({.Type = MessageType::Pong, .Content = AnyRecord(api::PongResponse{.LastReceivedMessageNumber = last})});
    send(current, 1);
    EXPECT_EQ(states(), 2);
}

/// A request for the world is a few bytes, and the world costs a fraction of a millisecond to make each time: a peer
/// that acknowledged what it was sent had it made as often as it asked, thousands of times a second. What the server
/// sends in answer to an account's messages, as the bytes that it inflates to, is spent from the same allowance as
/// what they cost to read.
TEST_F(PeerCosts, TheAnswersToAnAccountsMessagesAreSpentFromItsAllowance) {
    options_.Channel.BytesPerSecond = 64 << 10;  // 256 KiB at once, where a world inflates to a few kilobytes
    auto& player = NewPlayer();
    auto& attacker = NewPlayer();
    const auto roomId = attacker.City->RoomId;
    RawChannel peer(server_->Port(), attacker.Session->AuthToken, "greedy");
    std::int32_t number = 1;
    peer.Send(RequestOf(number, "Rooms", AnyRecord(api::JoinRoomRequest{.RoomId = roomId})));
    AwaitAnswers(peer, 1);
    while (peer.IsOpen() && number < 400) {
        for (int count = 0; count < 20; ++count) {
            peer.Send(RequestOf(++number, roomId, AnyRecord(api::player_room::GameWorldStateRequest())));
        }
        AwaitAnswers(peer, static_cast<std::size_t>(number));
        const auto last = std::ranges::max(peer.Received(), {}, &api::MessageEnvelope::Number).Number;
        peer.Send(
            {.Type = MessageType::Pong, .Content = AnyRecord(api::PongResponse{.LastReceivedMessageNumber = last})});
    }
    const auto states = std::ranges::count_if(peer.Received(), [](const api::MessageEnvelope& envelope) {
        const auto* record = envelope.Content.If<AnyRecord>();
        return record && record->Is<api::player_room::GameWorldStateEvent>();
    });
    RecordProperty("States", std::to_string(states));
    EXPECT_FALSE(peer.IsOpen()) << states << " worlds for " << number << " requests";
    EXPECT_LT(states, 100);

    // A client's own traffic, its world among it, stays far within the allowance.
    Await(player.City->RequestBattleRoom());
    auto& another = NewPlayer();
    Await(another.City->RequestBattleRoom());
}

/// 31 accounts asking for a 65,000-byte custom state, each within its own allowance, held the server at a whole core
/// and other players waited up to 1.3 s. The accounts that spend share the bytes of all.
TEST_F(PeerCosts, AccountsWithinTheirAllowancesShareTheBytesOfAll) {
    options_.Channel.BytesPerSecondOfAll = 64 << 10;  // where a world inflates to a few kilobytes
    auto& player = NewPlayer();
    std::vector<std::unique_ptr<RawChannel>> peers;
    std::vector<std::string> roomIds;
    for (int count = 0; count < 4; ++count) {
        auto& attacker = NewPlayer();
        roomIds.push_back(attacker.City->RoomId);
        peers.push_back(std::make_unique<RawChannel>(server_->Port(), attacker.Session->AuthToken, "greedy"));
        peers.back()->Send(RequestOf(1, "Rooms", AnyRecord(api::JoinRoomRequest{.RoomId = roomIds.back()})));
        AwaitAnswers(*peers.back(), 1);
    }
    for (std::int32_t number = 1; number < 400; number += 20) {
        for (std::size_t index = 0; index < peers.size(); ++index) {
            for (int count = 1; count <= 20; ++count) {
                peers[index]->Send(
                    RequestOf(number + count, roomIds[index], AnyRecord(api::player_room::GameWorldStateRequest())));
            }
        }
        for (int step = 0; step < 20; ++step) {
            for (auto& peer : peers) peer->Pump();
            Step();
        }
        for (auto& peer : peers) {
            if (peer->Received().empty()) continue;
            const auto last = std::ranges::max(peer->Received(), {}, &api::MessageEnvelope::Number).Number;
            peer->Send({.Type = MessageType::Pong,
                        .Content = AnyRecord(api::PongResponse{.LastReceivedMessageNumber = last})});
        }
    }
    std::size_t states = 0;
    for (const auto& peer : peers) {
        states += std::ranges::count_if(peer->Received(), [](const api::MessageEnvelope& envelope) {
            const auto* record = envelope.Content.If<AnyRecord>();
            return record && record->Is<api::player_room::GameWorldStateEvent>();
        });
    }
    RecordProperty("States", std::to_string(states));
    EXPECT_LT(states, 400u) << "worlds for 4 peers asking for 400 each";

    Await(player.City->RequestBattleRoom());
    auto& another = NewPlayer();
    Await(another.City->RequestBattleRoom());
}

/// Frames just under the limit of values cost up to 0.4 s each, and a new client waited 3.2 s to enter the city. An
/// account's messages may cost so much a second to read, and the connection of one that goes beyond it is closed.
TEST_F(PeerCosts, FramesJustUnderTheLimitOfValuesCloseTheirConnection) {
    auto& player = NewPlayer();
    const auto enter = [&] {
        auto& device = NewDevice(server_->Port());
        const double start = ThreadSeconds();
        Register(device);
        EnterCity(device);
        return ThreadSeconds() - start;
    };
    const double quiet = enter();

    RawChannel peer(server_->Port(), player.Session->AuthToken, "costly");
    const double start = ThreadSeconds();
    for (std::int32_t number = 1; number <= 40; ++number)
        peer.SendFrame(NilsFrame(number, api::MostEnvelopeValues - 16));
    Deliver(peer);
    const double spent = ThreadSeconds() - start + enter();
    EXPECT_FALSE(peer.IsOpen());
    RecordProperty("Seconds", fmt::format("{:.3f} against {:.3f}", spent, quiet));
    EXPECT_LT(spent, quiet + 1) << "seconds until a new client is in the city, against " << quiet << " without a peer";

    // What a live client sends stays far within it, also when it sends its whole window again at once.
    RawChannel live(server_->Port(), player.Session->AuthToken, "live");
    for (std::int32_t number = 1; number <= api::MessageWindowSize; ++number) {
        live.Send(RequestOf(number, "Rooms", AnyRecord(api::RoomStatusRequest{.RoomId = "Matchmaker"})));
    }
    AwaitAnswers(live, api::MessageWindowSize);
    EXPECT_TRUE(live.IsOpen());
    EXPECT_EQ(CountOf(live, MessageType::Response), static_cast<std::size_t>(api::MessageWindowSize));
}

/// 248 connections that had each sent one message of 7.5 MiB held 1.43 GB while they stayed open: each kept the room
/// of the largest message that it had taken. It gives that back once the message has been read.
TEST_F(PeerCosts, AConnectionGivesBackTheRoomOfALargeMessage) {
    options_.Channel.BytesPerSecond = options_.Channel.BytesPerSecondOfAll = 1 << 30;  // the buffers alone are measured
    auto& player = NewPlayer();
    // Letters at random, which compress to little more than half.
    std::string letters(6 * MiB, ' ');
    std::ranges::generate(letters,
                          [random = std::mt19937(3)]() mutable { return static_cast<char>('a' + random() % 26); });
    const auto frame = api::EncodeEnvelope(
        {.Destination = letters, .Type = MessageType::Pong, .Content = AnyRecord(api::PongResponse())});
    letters = {};

    std::vector<std::unique_ptr<RawChannel>> peers;  // the player's own client has the last of its sessions
    for (int count = 0; count < 6; ++count) {
        peers.push_back(
            std::make_unique<RawChannel>(server_->Port(), player.Session->AuthToken, fmt::format("big{}", count)));
        Deliver(*peers.back());
    }
    const auto before = HeapInUse();
    for (auto& peer : peers) {
        peer->SendFrame(frame);
        Deliver(*peer);
        ASSERT_TRUE(peer->IsOpen());
    }
    const auto held = HeapInUse() - std::min(before, HeapInUse());
    RecordProperty("Held", std::to_string(held));
    EXPECT_LT(held, 2 * MiB) << "held by 6 open connections that have each taken a message of " << frame.size()
                             << " bytes";
    Await(player.City->RequestBattleRoom());
}

/// The peer found that accounts that entered their cities and left kept their worlds loaded for the ten minutes that
/// their sessions outlast their sockets, and that each step asked, for every loaded world, whether its player was in
/// its room by looking through every session: after 30,000 had come and gone, a server that nobody sent anything to was
/// busy for 8.5 minutes. A few hundred worlds are kept for players who have no connection, and a step costs as much
/// however many have come and gone. Under the sanitizers a thousand come and go, in a release build 20,000.
TEST_F(PeerCosts, AStepCostsAsMuchAfterThousandsHaveComeAndGoneAsWithTheTenWhoPlay) {
#if defined(NDEBUG) && !__has_feature(address_sanitizer)
    constexpr int gone = 20'000;
#else
    constexpr int gone = 1'000;
#endif
    options_.RegistrationsOfAddress = options_.RegistrationsOfAll = {.PerSecond = 0, .Burst = 1e9};
    std::vector<Device*> players;
    for (int count = 0; count < 10; ++count) players.push_back(&NewPlayer());
    const auto secondsAStep = [&] {
        const double start = ThreadSeconds();
        for (int step = 0; step < 100; ++step) Step();  // two seconds, and so the rounds of every second
        return (ThreadSeconds() - start) / 100;
    };
    const double few = secondsAStep();

    // Each registers, enters its city, acknowledges what it was sent and goes, in crowds of a hundred.
    const auto publicKey = RsaKeyPair::Generate().PublicKey;
    const auto before = HeapInUse();
    for (int crowd = 0; crowd < gone / 100; ++crowd) {
        std::vector<std::pair<LoopbackSocket, std::string>> registrations;
        for (int count = 0; count < 100; ++count) {
            auto& [socket, answer] = registrations.emplace_back(LoopbackSocket::Connect(server_->Port()), "");
            socket.Send(
                fmt::format("PUT /api/account?keyId={}&rsaPublicKey={} HTTP/1.1\r\nHost: x\r\n"
                            "Content-Length: 0\r\nConnection: close\r\n\r\n",
                            Guid::NewGuid().ToString("N"), EscapeUriData(publicKey)));
        }
        std::vector<std::unique_ptr<RawChannel>> channels;
        for (int step = 0; step < 400 && channels.size() < registrations.size(); ++step) {
            Step();
            for (auto& [socket, answer] : registrations) {
                // Read until the server closes the connection, and once.
                if (answer == "!" || socket.Receive(answer)) continue;
                const auto body = answer.substr(answer.find("\r\n\r\n") + 4);
                const auto account = FromMessagePack<api::ApiResponse<api::AuthenticateResponse>>(body).Result;
                answer = "!";
                ASSERT_TRUE(account);
                auto& channel =
                    *channels.emplace_back(std::make_unique<RawChannel>(server_->Port(), *account->AuthToken));
                const auto roomId = standin::Player::RoomIdOf(*account->AccountId);
                channel.Send(RequestOf(1, "Rooms", AnyRecord(api::JoinRoomRequest{.RoomId = roomId})));
                channel.Send(RequestOf(2, roomId, AnyRecord(api::player_room::GameWorldStateRequest())));
            }
        }
        ASSERT_EQ(channels.size(), registrations.size());
        for (auto& channel : channels) AwaitAnswers(*channel, 2);
        for (auto& channel : channels) {
            const auto last = std::ranges::max(channel->Received(), {}, &api::MessageEnvelope::Number).Number;
            channel->Send({.Type = MessageType::Pong,
                           .Content = AnyRecord(api::PongResponse{.LastReceivedMessageNumber = last})});
        }
        for (int step = 0; step < 3; ++step) {
            for (auto& channel : channels) channel->Pump();
            Step();
        }
    }
    frameTime_ = TimeSpan::FromSeconds(5);
    Pass(TimeSpan::FromMinutes(3));
    frameTime_ = TimeSpan::FromMilliseconds(20);
    const auto held = HeapInUse() - std::min(before, HeapInUse());
    const double many = secondsAStep();
    RecordProperty("SecondsAStep", fmt::format("{:.6f} with {} gone, {:.6f} with none", many, gone, few));
    RecordProperty("HeldWhileTheirSessionsLast", std::to_string(held));
    // Their sessions, which are seen to once a second, last ten minutes; their worlds do not.
    EXPECT_LT(many, 4 * few + 100e-6) << "seconds a step with " << gone << " gone, against " << few << " with none";
    EXPECT_LT(held, 32 * MiB + gone * std::size_t{16 << 10}) << "held while the sessions of " << gone << " last";

    // Once their sessions have gone too, what is left is what the ten hold.
    frameTime_ = TimeSpan::FromSeconds(5);
    Pass(TimeSpan::FromMinutes(8));
    frameTime_ = TimeSpan::FromMilliseconds(20);
    const auto left = HeapInUse() - std::min(before, HeapInUse());
    const double atRest = secondsAStep();
    RecordProperty("HeldAfterTheirSessions", std::to_string(left));
    RecordProperty("SecondsAStepAfterTheirSessions", fmt::format("{:.6f}", atRest));
    EXPECT_LT(atRest, 2 * few + 20e-6) << "seconds a step once the sessions of " << gone << " have gone";
    EXPECT_LT(left, 8 * MiB) << "held once the sessions of " << gone << " have gone";
    for (auto* player : players) Await(player->City->RequestBattleRoom());
}

/// A channel taken up again writes its window of what waits for the client once more: a peer that came back again and
/// again with a few bytes had the server write its 100 held frames each time. The rewrite is spent from the account's
/// allowance, and a connection that goes beyond it is closed.
TEST_F(PeerCosts, AChannelTakenUpAgainAndAgainRewritesWithinTheAllowance) {
    options_.Channel.BytesPerSecond = 64 << 10;
    auto& player = NewPlayer();
    const auto& accountId = player.Session->AccountId;
    {
        RawChannel peer(server_->Port(), player.Session->AuthToken, "held");
        peer.Send(RequestOf(1, "Rooms", AnyRecord(api::JoinRoomRequest{.RoomId = player.City->RoomId})));
        peer.Send(RequestOf(2, player.City->RoomId, AnyRecord(api::player_room::GameWorldStateRequest())));
        AwaitAnswers(peer, 2);
        for (int count = 0; count < api::MessageWindowSize; ++count) {
            server_->Execute(accountId, std::make_shared<PurchaseItemCommand>("Parts", 1));
        }
        Deliver(peer);
    }
    Pass(TimeSpan::FromSeconds(5));  // the allowance is full again
    frameTime_ = TimeSpan::FromMilliseconds(1);
    std::size_t written = 0, once = 0;
    for (int time = 0; time < 200; ++time) {
        RawChannel peer(server_->Port(), player.Session->AuthToken, "held");
        for (int step = 0; step < 3 && peer.Pump(); ++step) Step();
        written += peer.ReceivedBytes();
        once = std::max(once, peer.ReceivedBytes());
    }
    RecordProperty("Written", fmt::format("{} bytes in 200 comebacks, {} at most in one", written, once));
    EXPECT_GT(once, 4u << 10) << "the window held";
    // The allowance's burst, and the little that it gains in the game time that passes.
    EXPECT_LT(written, 512u << 10) << "written in 200 comebacks, each of up to " << once << " bytes";
    frameTime_ = TimeSpan::FromMilliseconds(20);
    Await(player.City->RequestBattleRoom());
}

/// Sessions outlast their connections for minutes and accounts are free, so sessions that each kept below their own
/// limit held as much as a peer cared to open: 20 sessions of 3 MB held 60 MB, and a thousand accounts could hold
/// 32 GB, eight sessions each. All of them together are held to a size: past it, those that hold the most are dropped,
/// and a client that acknowledges what it is sent keeps its session.
TEST(ChannelSessions, HoldNoMoreTogetherThanTheirLimitAndThoseThatHoldTheMostMakeWay) {
    const ManualClock clock;
    const standin::ChannelLimits limits{.MostUnacknowledgedBytesOfAll = 16 * MiB};
    standin::Sessions sessions(limits);
    // Noise, which does not compress, and whose repeats lie too far apart for the compressor to see them.
    std::string noise(MiB, ' ');
    std::ranges::generate(noise, [random = std::mt19937(7)]() mutable { return static_cast<char>(random()); });
    const auto send = [&](standin::Session& session) {
        session.SendEvent("Player_x", AnyRecord(api::ServerMessageEvent{.Message = noise}));
    };

    const auto live = sessions.Open("live", "channel");
    for (int account = 0; account < 20; ++account) {
        const auto session = sessions.Open(fmt::format("peer{}", account), "deaf");
        for (int count = 0; count < 3; ++count) send(*session);
        send(*live);
        // Its client polls: an answer hands out what it holds, and the next poll acknowledges it.
        live->HandOut(live->Outgoing.LastMessageNumber());
        live->Acknowledge(live->Outgoing.LastMessageNumber());
    }
    send(*live);
    EXPECT_GT(sessions.UnacknowledgedBytes(), 60 * MiB);
    sessions.Tick();
    EXPECT_LE(sessions.UnacknowledgedBytes(), limits.MostUnacknowledgedBytesOfAll);
    EXPECT_GT(sessions.UnacknowledgedBytes(), limits.MostUnacknowledgedBytesOfAll - 4 * MiB) << "dropped too many";
    EXPECT_EQ(sessions.Find("live", "channel"), live);
    EXPECT_EQ(live->Outgoing.Count(), 1);
    EXPECT_FALSE(sessions.Find("peer0", "deaf"));
}

/// A WebSocket whose peer has been written as many frames as the test says.
class SlowSocket final : public standin::IWebSocket {
public:
    std::uint64_t WrittenFrames = 0;
    std::vector<std::shared_ptr<const Bytes>> Queued;

    using IWebSocket::Send;
    std::uint64_t Send(std::shared_ptr<const Bytes> frame) override {
        Queued.push_back(std::move(frame));
        return ++queued_;
    }
    std::uint64_t Written() const override { return WrittenFrames; }
    void MarkInUse() override {}
    void SetOwner(std::string) override {}
    void Close() override {}
    void Abort() override {}

private:
    std::uint64_t queued_ = 0;
};

/// With slow readers every frame was copied into its connection's queue besides the session, which no limit counted:
/// 1.3 GB at the peak. The connection shares the session's frames.
TEST(ChannelSessions, AConnectionSharesTheFramesOfItsSession) {
    const ManualClock clock;
    const standin::ChannelLimits limits;
    standin::Sessions sessions(limits);
    const auto session = sessions.Open("peer", "slow");
    const auto socket = std::make_shared<SlowSocket>();
    session->Attach(socket);
    session->SendEvent("Player_x", AnyRecord(api::ServerMessageEvent{.Message = std::string(1000, 'x')}));
    ASSERT_EQ(session->Outgoing.Count(), 1);
    const auto isShared = [&](const SlowSocket& connection) {
        return std::ranges::find(connection.Queued, session->Outgoing.TryGet(1), &std::shared_ptr<const Bytes>::get) !=
               connection.Queued.end();
    };
    EXPECT_TRUE(isShared(*socket));
    session->Attach({});
    const auto again = std::make_shared<SlowSocket>();
    session->Attach(again);  // a channel taken up again writes its window once more
    EXPECT_TRUE(isShared(*again));
}

/// 20 accounts that read nothing but acknowledged every number in their pongs held 2,216 MB in 60 s: their sessions
/// held nothing, so neither a session's limit nor that of all of them applied to what waited for the sockets. A pong
/// drops only what its socket has written, and the rest stays counted.
TEST(ChannelSessions, AnAcknowledgementDropsOnlyWhatTheSocketHasWritten) {
    const ManualClock clock;
    const standin::ChannelLimits limits;
    standin::Sessions sessions(limits);
    const auto session = sessions.Open("peer", "blind");
    const auto socket = std::make_shared<SlowSocket>();
    session->Attach(socket);  // which pings first
    for (int count = 0; count < 3; ++count) {
        session->SendEvent("Player_x", AnyRecord(api::ServerMessageEvent{.Message = "answer"}));
    }
    socket->WrittenFrames = 2;  // the ping and the first answer
    session->Acknowledge(3);
    EXPECT_EQ(session->Outgoing.Count(), 2) << "held after a pong that claims all three";
    EXPECT_EQ(sessions.UnacknowledgedBytes(), session->Outgoing.Size());
    socket->WrittenFrames = 4;
    session->Acknowledge(3);
    EXPECT_EQ(session->Outgoing.Count(), 0);
}

/// A public key blob of `bits` bits, with the largest exponent that the form holds. Any odd modulus serves to encrypt.
std::string PublicKeyOf(std::uint32_t bits) {
    std::string blob{'\x06', '\x02', '\0', '\0', '\0', '\xa4', '\0', '\0', 'R', 'S', 'A', '1'};
    for (const std::uint32_t word : {bits, 0xffff'ffffu}) {
        for (int shift = 0; shift < 32; shift += 8) blob += static_cast<char>(word >> shift);
    }
    std::string modulus(bits / 8, '\0');  // the least significant byte first
    std::ranges::generate(modulus, [random = std::mt19937(bits)]() mutable { return static_cast<char>(random()); });
    modulus.front() = static_cast<char>(modulus.front() | 1);
    modulus.back() = static_cast<char>(modulus.back() | 0x80);
    return ToBase64(ByteView(blob + modulus));
}

/// Each sign-in encrypts a token with the account's public key, which its peer chose: with a key of 16,384 bits, 20
/// sign-ins cost many times what they cost with the client's own key of 1024 bits. A key of more than 4096 bits is
/// refused, and costs no more than the client's.
TEST_F(PeerCosts, APublicKeyLargerThan4096BitsIsRefusedBeforeAnySignInCostsMuch) {
    StartServer();
    const auto signIns = [&](const std::string& keyId, std::string_view publicKey) {
        auto& device = NewDevice(server_->Port());
        const double start = ThreadSeconds();
        const auto failure = FailureIn(device.Rest->Register(Text(publicKey), keyId, nullptr));
        for (int count = 0; count < 20; ++count) {
            Await(HttpClient().Post(server_->Address() + "api/auth/rsaauthenticate?keyId=" + keyId, {}));
        }
        return std::pair(failure, ThreadSeconds() - start);
    };
    const auto [usualFailure, usual] = signIns("usual", RsaKeyPair::Generate().PublicKey);
    EXPECT_EQ(usualFailure, "");
    EXPECT_EQ(signIns("largest", PublicKeyOf(4096)).first, "");
    const auto [failure, seconds] = signIns("huge", PublicKeyOf(16384));
    EXPECT_THAT(failure, testing::HasSubstr("The key is too large: 16384 bits"));
    RecordProperty("Seconds", fmt::format("{:.3f} against {:.3f} with the client's key", seconds, usual));
    EXPECT_LT(seconds, 2 * usual + 0.02) << "seconds for 20 sign-ins, against " << usual << " with the client's key";
}

/// Each sign-in stores a token for a day, and looked through all of them for those that had expired: sign-ins cost
/// more the more there had been that day. Forgetting the expired ones costs as much however many are held.
TEST(TokenStore, ASignInCostsAsMuchAfterTenThousandAsAtFirst) {
    const ManualClock clock;
    const ScratchFolder folder;
    standin::Storage storage(folder / "data");
    const auto expiry = Clock::UtcNow() + TimeSpan::FromDays(1);
    std::vector<double> seconds;
    for (int thousand = 0; thousand < 10; ++thousand) {
        const double start = ThreadSeconds();
        storage.Transact([&] {
            for (int count = 0; count < 1000; ++count) storage.IssueToken({"account", expiry});
        });
        seconds.push_back(ThreadSeconds() - start);
    }
    RecordProperty("Seconds",
                   fmt::format("{:.3f} for the first thousand, {:.3f} for the last", seconds.front(), seconds.back()));
    EXPECT_LT(seconds.back(), 3 * seconds.front() + 0.01) << "seconds for the last thousand against the first";

    EXPECT_EQ(storage.FindToken(ToBase64(storage.IssueToken({"account", expiry})))->AccountId, "account");
}

/// A sign-in needs only the id of a key, and each kept a token for a day: 2,486 sign-ins a second stored about 1.8 GB
/// an hour. An account keeps its newest few, each new one taking the place of the oldest.
TEST(TokenStore, AnAccountKeepsOnlyItsNewestTokens) {
    const ManualClock clock;
    const ScratchFolder folder;
    standin::Storage storage(folder / "data");
    const auto expiry = Clock::UtcNow() + TimeSpan::FromDays(1);
    const auto other = ToBase64(storage.IssueToken({"other", expiry}));
    std::vector<std::string> tokens;
    for (int count = 0; count < 100; ++count) {
        tokens.push_back(ToBase64(storage.IssueToken({"account", expiry + TimeSpan::FromSeconds(count)})));
    }
    const auto kept =
        std::ranges::count_if(tokens, [&](const std::string& token) { return storage.FindToken(token).has_value(); });
    EXPECT_EQ(kept, 8);
    EXPECT_TRUE(storage.FindToken(tokens.back()));
    EXPECT_FALSE(storage.FindToken(tokens.front()));
    EXPECT_TRUE(storage.FindToken(other));
}

/// Anyone may ask for a league's table, which holds its first thousand, and accounts are free: each asking read and
/// sorted every standing of the season, so that it cost more with every account that a peer registered. It costs
/// about as much with 20,000 standings as with one thousand.
TEST(StandingStore, ALeaguesTableCostsAsMuchWhateverTheStandingsBehindIt) {
    const ManualClock clock;
    const ScratchFolder folder;
    standin::Storage storage(folder / "data");
    std::int32_t accounts = 0;
    const auto addStandings = [&](std::int32_t count) {
        storage.Transact([&] {
            for (; count > 0; --count, ++accounts) {
                const auto id = fmt::format("account{}", accounts);
                storage.AddAccount(id);
                storage.SaveStanding({.AccountId = id, .Value = accounts % 500, .League = "Gold", .Season = "Winter"});
            }
        });
    };
    const auto secondsFor20Tables = [&] {
        const double start = ThreadSeconds();
        for (int count = 0; count < 20; ++count) EXPECT_EQ(storage.Standings("Winter", "Gold", 1000).size(), 1000u);
        return ThreadSeconds() - start;
    };
    addStandings(1000);
    const double few = secondsFor20Tables();
    addStandings(19'000);
    const double many = secondsFor20Tables();
    RecordProperty("Seconds", fmt::format("{:.3f} for 20 tables of 20,000 standings, {:.3f} of 1000", many, few));
    EXPECT_LT(many, 2 * few + 0.01) << "seconds for 20 tables of 20,000 standings, against " << few << " of 1000";

    // The best come first, and of those that have as many points, the one that got there first.
    const auto table = storage.Standings("Winter", "Gold", 1000);
    EXPECT_EQ(table.front().AccountId, "account499");
    EXPECT_EQ(table[1].AccountId, "account999");
    EXPECT_EQ(table.back().AccountId, "account19975");
    EXPECT_TRUE(std::ranges::is_sorted(table, std::ranges::greater(), &api::ProfileRatingInfo::Value));
}

/// A player asks for the group of a tournament that it has entered, and accounts are free: each asking read every
/// entry of the tournament to find the group's, so that it cost more with every account that entered. It costs about
/// as much with 10,000 entries as with 500.
TEST(TournamentStore, AGroupCostsAsMuchWhateverTheEntriesBehindIt) {
    constexpr std::int32_t GroupSize = 50;
    const ManualClock clock;
    const ScratchFolder folder;
    standin::Storage storage(folder / "data");
    std::int32_t accounts = 0;
    const auto enter = [&](std::int32_t count) {
        storage.Transact([&] {
            for (; count > 0; --count, ++accounts) {
                const auto id = fmt::format("account{}", accounts);
                storage.AddAccount(id);
                storage.JoinTournament("Cup", id, GroupSize);
                storage.AddTournamentScore("Cup", id, accounts % 7);
            }
        });
    };
    const auto secondsFor200Groups = [&] {
        const double start = ThreadSeconds();
        for (int count = 0; count < 200; ++count) EXPECT_EQ(storage.TournamentGroup("Cup", "account60").size(), 50u);
        return ThreadSeconds() - start;
    };
    enter(500);
    const double few = secondsFor200Groups();
    enter(9500);
    const double many = secondsFor200Groups();
    RecordProperty("Seconds", fmt::format("{:.3f} for 200 groups of 10,000 entries, {:.3f} of 500", many, few));
    EXPECT_LT(many, 2 * few + 0.01) << "seconds for 200 groups of 10,000 entries, against " << few << " of 500";

    // The group is the account's own, the best first, and of those that have as many points, the one that came first.
    const auto group = storage.TournamentGroup("Cup", "account60");
    EXPECT_EQ(group.front().Profile->Id, "account55");
    EXPECT_EQ(group[1].Profile->Id, "account62");
    EXPECT_EQ(group.back().Profile->Id, "account98");
    EXPECT_EQ(group.back().Rank, 50);
}

std::uintmax_t FolderSize(const std::filesystem::path& folder) {
    std::uintmax_t size = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        if (file.is_regular_file()) size += file.file_size();
    }
    return size;
}

/// A signed-in peer attached keys without end, and each was read with its account: 17,106 keys from 8 accounts took
/// another player's account from 0.28 to 2.72 ms. An account holds at most 16 keys.
TEST_F(PeerCosts, AnAccountHoldsAFewKeysHoweverManyAPeerAttaches) {
    auto& player = NewPlayer();
    const auto publicKey = Text(RsaKeyPair::Generate().PublicKey);
    int attached = 0;
    std::string refusal;
    for (int count = 0; count < 20; ++count) {
        auto call = player.Session->AttachRsaCredentials(publicKey, Text(Guid::NewGuid().ToString("N")), nullptr);
        if (const auto failure = FailureIn(call); failure.empty()) {
            ++attached;
        } else {
            refusal = failure;
        }
    }
    EXPECT_EQ(attached, 15);
    EXPECT_THAT(refusal, testing::HasSubstr("The account has 16 keys"));
    EXPECT_EQ(Await(player.Session->GetAccount()).Account->Credentials->size(), 16u);
}

/// A custom state of 4 MB of one letter travels in 4 kB and was stored for good, as often as an account, free to
/// register, sent it. The state is held to a size, and one too large is refused and changes nothing.
TEST_F(PeerCosts, ACustomStateIsHeldToASizeThatALiveClientStaysFarBelow) {
    auto& player = NewPlayer();
    ValueMap usual{{"TutorialStep", "1000"},
                   {"HandledNotifications", Join(",", std::vector(100, std::string(32, 'f')))}};
    EXPECT_TRUE(Await(player.Session->SetCustomAccountState(usual)).Success);
    const auto before = FolderSize(options_.DataFolder);

    const ValueMap huge{{"TutorialStep", std::string(4 * MiB, 'x')}};
    const api::WebApiRequest post{.Method = "POST", .Action = "Post", .Content = huge};
    EXPECT_LT(api::EncodeEnvelope(RequestOf(9, "CustomAccountState", AnyRecord(post))).size(), 8u << 10);
    EXPECT_THAT(FailureIn(player.Session->SetCustomAccountState(huge)),
                testing::HasSubstr("custom state is too large"));
    EXPECT_LT(FolderSize(options_.DataFolder), before + MiB);
    EXPECT_EQ(*Await(player.Session->GetAccount()).Account->CustomState, usual);
}

/// 31 accounts asking for a 65,000-byte custom state, each within its own allowance, still held the server at a whole
/// core with the bytes of all shared: an answer was spent from what was left of the allowance, and what it cost beyond
/// that was forgiven, so that a request of a few bytes was answered with 65 KB as often as the allowance refilled by a
/// few bytes. What an answer costs beyond what is left is owed, and the account's next message waits for it.
TEST_F(PeerCosts, AnAnswerThatCostsMoreThanIsLeftIsOwed) {
    options_.Channel.BytesPerSecond = 64 << 10;  // and four seconds of it at once
    StartServer();
    auto& greedy = NewDevice(server_->Port());
    Register(greedy);
    std::string noise(60'000, ' ');
    std::ranges::generate(noise,
                          [random = std::mt19937(5)]() mutable { return static_cast<char>('!' + random() % 94); });
    ASSERT_TRUE(Await(greedy.Session->SetCustomAccountState(ValueMap{{"TutorialStep", noise}})).Success);

    RawChannel peer(server_->Port(), greedy.Session->AuthToken, "greedy");
    const api::WebApiRequest getAccount{.Method = "GET", .Action = "Get"};
    // A request a step and a pong every fifth, each after the allowance has filled by a little more than it costs.
    std::int32_t number = 0;
    for (int step = 0; step < 100 && peer.Pump(); ++step) {
        if (step % 5 < 4) {
            peer.Send(RequestOf(++number, "account", AnyRecord(getAccount)));
        } else {
            peer.Send({.Type = MessageType::Pong,
                       .Content = AnyRecord(api::PongResponse{.LastReceivedMessageNumber = number})});
        }
        Step();
    }
    for (int step = 0; step < 20 && peer.Pump(); ++step) Step();
    const auto answers = CountOf(peer, MessageType::Response);
    RecordProperty("Answers", std::to_string(answers));
    EXPECT_LT(answers, 10u)
        << "answers of 60 KB in 2 s to an account that may spend 64 KiB a second and 256 KiB at once";
    EXPECT_FALSE(peer.IsOpen());

    // Its client comes back once it has paid.
    Pass(TimeSpan::FromSeconds(8));
    RawChannel again(server_->Port(), greedy.Session->AuthToken, "again");
    again.Send(RequestOf(1, "account", AnyRecord(getAccount)));
    AwaitAnswers(again, 1);
    EXPECT_EQ(CountOf(again, MessageType::Response), 1u);
}

/// The accounts that share the bytes of all were those whose allowance was not full again when it was counted, so 31
/// accounts that each spent 1.3 MB a second of their 2 MiB made 40 MB a second between them. Those that have spent
/// lately share, however little of their own they spend.
TEST_F(PeerCosts, AccountsThatEachSpendLittleOfTheirOwnStillShareTheBytesOfAll) {
    options_.Channel.BytesPerSecond = 256 << 10;
    options_.Channel.BytesPerSecondOfAll = 128 << 10;  // 32 KiB a second for each of four
    options_.Channel.BurstSeconds = 1;
    StartServer();
    std::string noise(30'000, ' ');
    std::ranges::generate(noise,
                          [random = std::mt19937(6)]() mutable { return static_cast<char>('!' + random() % 94); });
    std::vector<std::string> tokens;
    for (int account = 0; account < 4; ++account) {
        auto& device = NewDevice(server_->Port());
        Register(device);
        ASSERT_TRUE(Await(device.Session->SetCustomAccountState(ValueMap{{"TutorialStep", noise}})).Success);
        tokens.push_back(device.Session->AuthToken);
    }
    // Each asks for its account of 30 KB every 200 ms, 150 KB a second, and comes back when it is closed.
    const api::WebApiRequest getAccount{.Method = "GET", .Action = "Get"};
    std::vector<std::unique_ptr<RawChannel>> peers(tokens.size());
    std::vector<std::int32_t> sent(tokens.size());
    std::size_t answers = 0;
    for (int step = 0; step < 400; ++step) {
        for (std::size_t index = 0; index < peers.size(); ++index) {
            auto& peer = peers[index];
            if (peer) answers += CountOf(*peer, MessageType::Response);
            if (peer) peer->ForgetReceived();
            if (!peer || !peer->Pump()) {
                peer = std::make_unique<RawChannel>(server_->Port(), tokens[index], Guid::NewGuid().ToString("N"));
                sent[index] = 0;
            }
            if (step % 10 == 0) peer->Send(RequestOf(++sent[index], "account", AnyRecord(getAccount)));
            if (step % 10 == 5) {
                peer->Send({.Type = MessageType::Pong,
                            .Content = AnyRecord(api::PongResponse{.LastReceivedMessageNumber = sent[index]})});
            }
        }
        Step();
    }
    for (auto& peer : peers) answers += CountOf(*peer, MessageType::Response);
    RecordProperty("Answers", std::to_string(answers));
    EXPECT_LT(answers, 100u) << "answers of 30 KB in 8 s to four accounts that share 128 KiB a second, each asking 40";
    EXPECT_GT(answers, 20u);
}

/// 20,000 refused reports took the quota from 25 to 152 MB, and each report from 0.33 to 2.4 ms; reports from many
/// addresses had no cap. A refused report leaves nothing behind, the oldest expire first, and all reporters together
/// have a quota of their own.
TEST(IssueReportQuota, RemembersOnlyWhatItTakesAndCapsAllReporters) {
    ManualClock clock;
    standin::IssueReportQuota quota;
    const auto report = [](std::size_t index, std::size_t size) {
        return standin::HttpRequest{.Query = {{"reporter", fmt::format("{}{}@box", index, std::string(1000, 'r'))}},
                                    .Body = std::string(size, 'x'),
                                    .RemoteAddress = fmt::format("127.0.0.{}", index % 100)};
    };
    std::size_t taken = 0, bytes = 0, index = 0;
    for (; index < 400; ++index) {
        try {
            quota.Spend(report(index, MiB));
            ++taken;
            bytes += MiB;
        } catch (const standin::RefusalException& refusal) {
            EXPECT_THAT(refusal.what(), testing::HasSubstr("The server has taken too many reports."));
        }
    }
    EXPECT_EQ(taken, std::min(standin::IssueReportQuota::MostOfAll, standin::IssueReportQuota::MostBytesOfAll / MiB));
    EXPECT_LE(bytes, standin::IssueReportQuota::MostBytesOfAll);

    // A refused report costs as much at the end as at the start.
    const auto before = HeapInUse();
    std::vector<double> seconds;
    for (int thousand = 0; thousand < 20; ++thousand) {
        const double start = ThreadSeconds();
        for (int count = 0; count < 1000; ++count)
            EXPECT_THROW(quota.Spend(report(++index, 10)), standin::RefusalException);
        seconds.push_back(ThreadSeconds() - start);
    }
    const auto held = HeapInUse() - std::min(before, HeapInUse());
    RecordProperty("Held", std::to_string(held));
    RecordProperty("Seconds",
                   fmt::format("{:.3f} for the first thousand, {:.3f} for the last", seconds.front(), seconds.back()));
    EXPECT_LT(held, MiB) << "held by 20,000 refused reports";
    EXPECT_LT(seconds.back(), 3 * seconds.front() + 0.01) << "seconds for the last thousand against the first";

    clock.Advance(standin::IssueReportQuota::Period);
    EXPECT_NO_THROW(quota.Spend(report(0, MiB)));
}

}  // namespace
}  // namespace scorvex::test
