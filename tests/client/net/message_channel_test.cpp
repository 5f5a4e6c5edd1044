/*
 * Drives a MessageChannel over WebSockets and HTTP polling, against a peer in another process and
 * against a server that runs inside the engine's frames. With the peer, the path or a message's
 * destination picks how the server behaves, and tests wait for a condition because its timing is
 * not fixed. With the server in frames, they can count frames and repeated messages exactly. Tests
 * judge the channel by the order and numbers of what arrives, by how the connection's promise
 * ends, and by the memory log.
 */
#include "client/net/channel/message_channel.h"

#include "client/net/logging/memory_logs.h"
#include "client/net/sockets/network_thread.h"
#include "shared/server_api/web_api_messages.h"
#include "tests/client/net/net_fixture.h"
#include "tests/client/net/scripted_server.h"

namespace scorvex {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

// Clock movement per frame for tests in which time must pass. Without it the clock stands still
// and no timeout or pause between polls can run out.
constexpr auto Tick = TimeSpan::FromSeconds(0.25);

class Channel : public test::NetFixture {
protected:
    // The promise stands for the whole life of the connection: it completes when the connection
    // ends, not when it is made. That is why Established waits for IsActive and hands back a
    // promise that is still open.
    Promise<> Socket(const std::string& mode, TimeSpan timeout = {}) {
        return channel_.Connect(peer_.Address("ws", mode), ConnectionTransport::WebSockets, timeout);
    }
    Promise<> Poll(const std::string& path, TimeSpan timeout = {}) {
        return channel_.Connect(peer_.Address("http", path), ConnectionTransport::HttpPolling, timeout);
    }
    Promise<> Established(const std::string& mode = "") {
        const auto connection = Socket(mode);
        StepUntil([&] { return channel_.IsActive(); });
        return connection;
    }

    /// Every request carries the token, as those that attach credentials do.
    std::int32_t Send(const std::string& destination) {
        // Returns the number that the channel gives the message. Numbers start at 1, go on over
        // later connections, and start again at 1 after a reset.
        return channel_.SendMessage(
            {.Destination = destination, .Content = AnyRecord(api::WebApiRequest{.Content = Token})});
    }
    /// The destination of the next envelope.
    std::string Receive(TimeSpan perFrame = {}) {
        const auto arrival = channel_.ReceiveMessageAsync();
        // Waits only for completion. If the channel failed the reader, GetResult below throws that
        // failure.
        Finish(arrival, perFrame);
        return OrEmpty(arrival.GetResult().Destination);
    }
    // Searches everything since the last StartRun, so a text logged by an earlier connection
    // counts too.
    static bool Logged(std::string_view text) { return Contains(MemoryLogs::Contents(), text); }

    test::Peer peer_;
    MessageChannel channel_;
};

TEST_F(Channel, DeliversEverythingOnceAndInOrderOverConnectionsThatBreak) {
    // All 300 are queued before there is any connection, and they already get their numbers here.
    for (int i = 1; i <= 300; ++i) ASSERT_EQ(Send(Format("m{0}", i)), i);
    auto connection = Socket("flaky");
    int reconnections = 0;
    for (int i = 1; i <= 300; ++i) {
        const auto arrival = channel_.ReceiveMessageAsync();
        StepUntil([&] {
            // The condition runs before each frame and doubles as the repair: a connection that
            // has ended is replaced on the same channel, so numbering and unconfirmed messages
            // carry over.
            if (connection.IsCompleted()) connection = Socket("flaky"), ++reconnections;
            return arrival.IsCompleted();
        });
        ASSERT_EQ(arrival.GetResult().Destination, Format("m{0}", i));
        ASSERT_EQ(arrival.GetResult().ResponseToNumber, i);
    }
    // Makes sure that the connection really broke many times. Otherwise the order above would
    // prove little.
    EXPECT_GE(reconnections, 8);
}

TEST_F(Channel, SortsEnvelopesAndSurvivesBadFrames) {
    const auto connection = Established();
    Send("noise");
    // One message brings three usable envelopes, with frames between them that the channel can
    // only log.
    for (const auto* expected : {"a", "b", "c"}) EXPECT_EQ(Receive(), expected);
    // Nothing is left to read after "c", and the bad frames did not end the connection.
    EXPECT_FALSE(channel_.ReceiveMessageAsync().IsCompleted() || connection.IsCompleted());
    EXPECT_THAT(MemoryLogs::Contents(),
                AllOf(HasSubstr("Failed to read WebSocket message."), HasSubstr("Unknown message type 'Ready'"),
                      HasSubstr("message #500 into receive queue")));
}

TEST_F(Channel, APingBringsAPongAResendAndTheServersTime) {
    const auto connection = Established("deaf");
    // Before the first ping the local clock stands in for the server's.
    EXPECT_EQ(channel_.ServerTime(), Clock::UtcNow());
    Send("heard");
    Send("missed");
    // The pong comes before "missed", which arrives only because the ping made the channel send it
    // again.
    for (const auto* expected : {"heard", "pong 1", "missed"}) EXPECT_EQ(Receive(), expected);

    clock_.Advance(MessageChannel::PingTimeout);
    engine_.Step(3);
    // The server's time runs on with the local clock from what the ping told, so it reads 2030
    // while the local clock is in 2026.
    EXPECT_EQ(channel_.ServerTime(), DateTime::Utc(2030, 1, 1, 12, 0, 30));
    // Exactly at the timeout the channel no longer counts as active, but the connection is still
    // open. One more tick takes it past the limit and ends it without a failure.
    EXPECT_FALSE(channel_.IsActive() || connection.IsCompleted());
    clock_.Advance(Tick);
    EXPECT_EQ(FailureIn(connection), "");
}

TEST_F(Channel, StartsAfreshWhenTheServerHasForgottenIt) {
    int resets = 0;
    const auto subscription = channel_.Reset().Subscribe([&] { ++resets; });
    const auto first = Established();
    Send("old");
    EXPECT_EQ(Receive(), "old");
    Send("cut");
    EXPECT_THAT(FailureIn(first), StartsWith("IOException"));
    // A broken connection is no reset, since the server may still know the channel.
    EXPECT_EQ(resets, 0);

    Established("forget");
    EXPECT_EQ(resets, 1);
    // After the reset numbering starts again at 1. The unconfirmed "cut" is dropped, so "new" is
    // the first to come back.
    EXPECT_EQ(Send("new"), 1);
    EXPECT_EQ(Receive(), "new");
}

TEST_F(Channel, TellsWhyAConnectionCouldNotBeMade) {
    const std::pair<const char*, const char*> cases[] = {
        {"denied", "in inner exception. ---> Exception: WebSocket connection closed. Reason '"},
        {"hasty", "Invalid first message type Ready while ConnectResponse is expected."},
        {"nameless", "Invalid or empty connection id ('') of ConnectResponse response."},
        {"kick", "ConnectionClosedException"},
    };
    // The clock stands still here, so each failure comes from what the server does and not from a
    // timeout.
    for (const auto& [mode, expected] : cases) EXPECT_THAT(FailureIn(Socket(mode)), HasSubstr(expected));

    const auto timeout = TimeSpan::FromSeconds(20);
    // Empties the log, as the attempts above may have left the text that the next wait looks for.
    MemoryLogs::StartRun({});
    const auto silent = Socket("silent", timeout);
    // Time stands still until the handshake begins, so the 20 seconds run out in the handshake and
    // not in the connecting before it.
    StepUntil([] { return Logged("Starting handshake"); });
    EXPECT_EQ(FailureIn(silent, Tick), "TimeoutException: Handshake with server failed: Operation timeout.");
    // Sends a WebSocket connection to the HTTP port, where it stalls before any handshake. This
    // timeout has a message of its own.
    EXPECT_EQ(FailureIn(channel_.Connect(Replace(peer_.Address("http", "stall").ToString(), "http", "ws"),
                                         ConnectionTransport::WebSockets, timeout),
                        Tick),
              "TimeoutException: WebSocket connection failed due timeout.");
    EXPECT_FALSE(channel_.IsActive());
}

TEST_F(Channel, TellsHowAConnectionEnded) {
    const std::pair<const char*, const char*> cases[] = {
        {"leave", ""},
        {"close", "ConnectionClosedException: Connection has been closed from server."},
        {"flood", "IOException: The WebSocket message exceeded the locally configured limit"},
    };
    for (const auto& [last, expected] : cases) {
        // A new channel for each case, so that no message of the case before is left to be sent
        // again.
        MessageChannel channel;
        channel.SendMessage({.Destination = last});
        EXPECT_EQ(FailureIn(channel.Connect(peer_.Address("ws", ""), ConnectionTransport::WebSockets, {})), expected);
        EXPECT_FALSE(channel.IsActive());
    }
}

TEST_F(Channel, DisposalSendsWhatIsQueuedAndFailsTheReader) {
    const auto connection = Established();
    const auto arrival = channel_.ReceiveMessageAsync();
    for (const auto* destination : {"a", "b", "last words"}) Send(destination);
    channel_.Dispose();
    // The pending read fails, while the connection itself ends without a failure.
    EXPECT_THROW(arrival.GetResult(), ObjectDisposedException);
    EXPECT_EQ(FailureIn(connection), "");

    MessageChannel witness;
    witness.Connect(peer_.Address("http", "push"), ConnectionTransport::HttpPolling, {});
    // Splitting gives one part more than there are marks, so more than 3 parts means at least
    // three received entries.
    StepUntil([] { return Split(MemoryLogs::Contents(), "[RECV]").size() > 3; }, Tick);
}

TEST_F(Channel, PollingCarriesOnFromAWebSocketAndNoticesAReset) {
    const auto socket = Established();
    Send("over the socket");
    EXPECT_EQ(Receive(), "over the socket");
    socket.Dispose();

    // Queued while there is no connection at all. The poll must deliver them in order on the
    // numbering that the socket began.
    for (int i = 0; i < 150; ++i) Send(Format("m{0}", i));
    const auto poll = Poll("push");
    for (int i = 0; i < 150; ++i) ASSERT_EQ(Receive(Tick), Format("m{0}", i));
    EXPECT_TRUE(channel_.IsActive());
    poll.Dispose();

    bool wasReset = false;
    const auto subscription = channel_.Reset().Subscribe([&] { wasReset = true; });
    const auto next = Poll("push/forget");
    StepUntil([&] { return wasReset; }, Tick);
    // Number 1 shows that a reset noticed by polling starts numbering afresh, as it does over a
    // socket.
    EXPECT_EQ(Send("new"), 1);
    EXPECT_EQ(Receive(Tick), "new");
    channel_.Dispose();
    EXPECT_EQ(FailureIn(next, Tick), "");
}

TEST_F(Channel, PollsSlowDownWhenIdleAndSpeedUpWithTraffic) {
    Poll("push");
    std::vector<double> pauses;
    for (std::size_t count = 1; count <= 6; ++count) {
        if (count == 4 || count == 5) Send("busy");
        engine_.Step(10);
        const auto start = Clock::UtcNow();
        // With n requests logged the split has n + 1 parts, so round `count` ends when request
        // number `count` starts.
        while (Split(MemoryLogs::Contents(), "Starting a new request").size() <= count) {
            clock_.Advance(Tick);
            engine_.Step(3);
        }
        pauses.push_back((Clock::UtcNow() - start).TotalSeconds());
        // Waits with the clock at rest until the answer has come, so the next pause is measured
        // from that moment.
        StepUntil([&] { return channel_.LastActivityTime() == Clock::UtcNow(); });
    }
    // Idle pauses grow from 2 to 3 seconds and stay there. The traffic of round 4 goes out with
    // the request that ends it, so only the pauses of rounds 5 and 6 shrink, to 2 and 1.
    EXPECT_THAT(pauses, testing::ElementsAre(2, 3, 3, 3, 2, 1));
}

TEST_F(Channel, AFailedPollIsNoSignOfLife) {
    const std::string stopped =
        "Invalid status code [InternalServerError] received from server. HTTP poll has stopped.";
    // A poll that times out is reported with the same status text as the 503 below.
    EXPECT_THAT(FailureIn(Poll("stall", TimeSpan::FromSeconds(5)), Tick), HasSubstr(stopped));
    EXPECT_THAT(FailureIn(Poll("status/503"), Tick), HasSubstr(stopped));
    EXPECT_THAT(FailureIn(Poll("coded/br"), Tick), HasSubstr("HTTP poll failed due connection error."));
    // A 409 means that the server has closed the connection, and is not reported as a failed poll.
    EXPECT_THAT(FailureIn(Poll("status/409"), Tick), StartsWith("ConnectionClosedException"));
    EXPECT_EQ(channel_.LastActivityTime(), DateTime::MinValue);
}

/// Against a server inside the engine's frames, which reads at the start of each what has come.
class ChannelInFrames : public test::SessionFixture {
protected:
    void Send(const std::string& destination) {
        channel_.SendMessage({.Destination = destination, .Content = AnyRecord(api::RoomStatusRequest())});
    }
    /// Runs frames, with a ping every fourth that tells what has come in order, until the server has that many
    /// envelopes or 200 frames have passed, and returns how many ran. Each is the client's, then the server's reading.
    int FramesUntilReceived(std::size_t count, const std::function<void(int)>& eachFrame) {
        int frame = 0;
        while (server_->Received.size() < count && frame < 200) {
            eachFrame(++frame);
            if (frame % 4 == 0) {
                // The server keeps only messages that came in order, so their count is also the
                // last number received, as long as nobody empties the list.
                const auto received = static_cast<std::int32_t>(server_->Received.size());
                server_->Send({.Type = api::MessageType::Ping,
                               .Content = AnyRecord(api::PingRequest{.LastReceivedMessageNumber = received,
                                                                     .ServerTime = Clock::UtcNow()})});
            }
            engine_.Step();
            // Lets the network thread finish its work between the two steps, so the number of
            // frames does not depend on how fast that thread runs.
            sockets::DrainNetworkThread();
            engine_.Step();
        }
        return frame;
    }

    MessageChannel channel_;
};

TEST_F(ChannelInFrames, WhatFollowsABurstGoesOutAsSoonAsTheBurstIsThroughThoughEachPingQueuesItAgain) {
    const auto connection =
        channel_.Connect(Uri(server_->GetServerWebSocketAddressOrDefault()), ConnectionTransport::WebSockets, {});
    StepUntil([&] { return channel_.IsActive(); });

    // Two go out each frame, and a ping every fourth comes while most of the burst still waits: what each queues
    // again must not hold up what follows.
    for (int i = 1; i <= 40; ++i) Send(Format("burst {0}", i));
    // At two a frame, 80 messages need 40 frames. The limit of 64 leaves 24 for pongs and repeated
    // copies.
    const int frames = FramesUntilReceived(80, [&](int frame) {
        if (frame <= 40) Send(Format("then {0}", frame));
    });
    EXPECT_LE(frames, 64) << "the last was sent in frame 40; each ping's pong takes a turn, and so does each copy "
                             "that it queued of what the server had yet to confirm";
    EXPECT_EQ(OrEmpty(server_->Received.back().Destination), "then 40");
    EXPECT_FALSE(connection.IsCompleted());
}

TEST_F(ChannelInFrames, APingQueuesAgainAllThatTheServerHasNotConfirmedThoughSomeHasYetToGoOut) {
    const auto connection =
        channel_.Connect(Uri(server_->GetServerWebSocketAddressOrDefault()), ConnectionTransport::WebSockets, {});
    StepUntil([&] { return channel_.IsActive(); });

    for (int i = 1; i <= 10; ++i) Send(Format("waiting {0}", i));
    // Sent before any frame runs, so the ping meets a queue from which not all has gone out.
    server_->Send(
        {.Type = api::MessageType::Ping,
         .Content = AnyRecord(api::PingRequest{.LastReceivedMessageNumber = 0, .ServerTime = Clock::UtcNow()})});
    // Runs a fixed number of frames instead of stopping at the tenth message, because the copies
    // come later and a surplus must show too.
    for (int frame = 0; frame < 40; ++frame) {
        engine_.Step();
        sockets::DrainNetworkThread();
        engine_.Step();
    }
    EXPECT_EQ(server_->Received.size(), 10U);
    EXPECT_EQ(server_->Repeats, 10) << "the ping confirmed none of them";
    EXPECT_FALSE(connection.IsCompleted());
}

}  // namespace
}  // namespace scorvex
