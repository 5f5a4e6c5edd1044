#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <list>
#include <random>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/encoding.h"
#include "base/guid.h"
#include "client/net/logging/memory_logs.h"
#include "engine/core/owner.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/server_api/profile_messages.h"
#include "standin/storage/issue_reports.h"
#include "standin/web/transports.h"
#include "tests/standin/loopback_socket.h"
#include "tests/standin/raw_channel.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/base/manual_clock.h"

namespace scorvex::test {
namespace {

using HostilePeer = StandinFixture;

/// Whether the server has yet to close it, once what it has sent has been read.
bool IsOpen(const LoopbackSocket& socket) {
    std::string received;
    for (std::size_t size = 1; received.size() != size;) {
        size = received.size();
        if (!socket.Receive(received)) return false;
    }
    return true;
}

/// Follows whether a device's channel is up, for as long as it lives.
class ConnectionWatch {
public:
    explicit ConnectionWatch(const Device& device) {
        device.Session->ConnectionLost.Connect(listener_, [this](auto&, auto&) { IsConnected = false; });
        device.Session->ConnectionEstablished.Connect(listener_, [this](auto&, auto&) { IsConnected = true; });
    }
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    bool IsConnected = true;

private:
    engine::Owner listener_;
};

/// Each peer that stops halfway is closed when its step is overdue, while a live client stays.
TEST_F(HostilePeer, IsClosedWhenItStopsHalfway) {
    auto& player = NewPlayer();
    frameTime_ = TimeSpan::FromMilliseconds(500);
    const auto port = server_->Port();
    const auto connect = [&](std::string_view bytes) {
        auto socket = LoopbackSocket::Connect(port);
        socket.Send(bytes);
        return socket;
    };
    const auto silent = connect("");
    const auto header = connect("GET /api/server/status HTTP/1.1\r\nHost: x\r\n");
    const auto body = connect("POST /api/issuereport HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nabc");
    const auto channel =
        connect(fmt::format("GET /ws/?authToken={} HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\n"
                            "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                            "Sec-WebSocket-Version: 13\r\n\r\n",
                            EscapeUriData(player.Session->AuthToken)));
    const struct {
        TimeSpan Until;
        std::vector<bool> Open;  // silent, header, body, channel
    } moments[] = {
        {TimeSpan::FromSeconds(9), {true, true, true, true}},
        {TimeSpan::FromSeconds(12), {false, false, true, true}},
        {TimeSpan::FromSeconds(32), {false, false, false, true}},
        {TimeSpan::FromSeconds(62), {false, false, false, false}},
    };
    const Stopwatch watch;
    for (const auto& moment : moments) {
        Pass(moment.Until - watch.Elapsed());
        EXPECT_EQ((std::vector{IsOpen(silent), IsOpen(header), IsOpen(body), IsOpen(channel)}), moment.Open)
            << moment.Until.ToString();
    }
    Await(player.City->RequestBattleRoom());  // the live client has kept its channel
}

/// The peer found that 1,100 idle connections took every descriptor of the server.
TEST_F(HostilePeer, ManyIdleConnectionsLockNobodyOut) {
    constexpr std::size_t flood = 1100;
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const auto saved = limit;
    limit.rlim_cur = std::max<rlim_t>(limit.rlim_cur, std::min<rlim_t>(limit.rlim_max, 4 * flood));
    if (limit.rlim_cur < 3 * flood || setrlimit(RLIMIT_NOFILE, &limit) != 0) GTEST_SKIP() << "Too few descriptors.";

    StartServer();
    std::vector<LoopbackSocket> idle;
    while (idle.size() < flood) {
        for (int count = 0; count < 50; ++count) idle.push_back(LoopbackSocket::Connect(server_->Port()));
        Step();
    }
    Step();
    auto& device = NewDevice(server_->Port());
    Register(device);
    EnterCity(device);

    const auto open = std::ranges::count_if(idle, IsOpen);
    EXPECT_LE(open, 256);
    EXPECT_GT(open, 100);
    EXPECT_FALSE(IsOpen(idle.front())) << "The oldest goes first.";
    EXPECT_TRUE(IsOpen(idle.back()));
    idle.clear();
    setrlimit(RLIMIT_NOFILE, &saved);
}

/// The peer found that a client that answers pings and comes back 5 s after it is cut was connected 29% of the time
/// at 150 idle connections a second, 17% at 300 and 9% at 600: the cap closed the idlest, the player who thinks. A
/// signed-in channel outlasts those that have sent nothing.
TEST_F(HostilePeer, ASignedInChannelOutlastsConnectionsThatHaveSentNothing) {
    options_.MostConnections = 32;
    auto& player = NewPlayer();
    ConnectionWatch watch(player);

    frameTime_ = TimeSpan::FromMilliseconds(100);
    std::deque<LoopbackSocket> flood;
    int connected = 0;
    constexpr int steps = 200;
    for (int step = 0; step < steps; ++step) {
        for (int count = 0; count < 60; ++count) flood.push_back(LoopbackSocket::Connect(server_->Port()));
        while (flood.size() > 64) flood.pop_front();
        Step();
        connected += watch.IsConnected;
    }
    RecordProperty("ConnectedSteps", fmt::format("{} of {}", connected, steps));
    EXPECT_GT(connected, steps * 95 / 100) << "steps of " << steps << " connected at 600 connections a second";
    EXPECT_LT(std::ranges::count_if(flood, IsOpen), 32);
    Await(player.City->RequestBattleRoom());
}

/// 33 free accounts held 264 channels that each sent a pong every 100 ms, and a client that answered pings and played
/// was connected 50% of the time at a move a second: among channels the idlest went first, and a pong made a channel
/// as fresh as a move. A channel that has carried a message makes way only after those that have only been kept alive,
/// and a message that is not taken, as a repeat or one ahead of a gap that never fills, keeps it alive and no more:
/// sent in place of the pongs, each had the player connected 0 to 4 steps of 300.
TEST_F(HostilePeer, APlayerWhoPlaysKeepsItsChannelAgainstChannelsThatOnlyPing) {
    options_.MostConnections = 32;
    auto& player = NewPlayer();
    ConnectionWatch watch(player);
    std::vector<std::string> tokens;
    for (int account = 0; account < 5; ++account) {
        auto& device = NewDevice(server_->Port());
        Register(device);
        tokens.push_back(device.Session->AuthToken);
    }

    const auto event = [](std::int32_t number) {
        return api::MessageEnvelope{.Number = number,
                                    .Destination = "Rooms",
                                    .Type = api::MessageType::Event,
                                    .Content = AnyRecord(api::PongResponse())};
    };
    const struct {
        const char* Name;
        std::function<api::MessageEnvelope()> Keep;  // what a pinger sends at each step
    } kinds[] = {
        {"a pong",
         [] {
             return api::MessageEnvelope{.Type = api::MessageType::Pong, .Content = AnyRecord(api::PongResponse())};
         }},
        {"a message ahead of a gap", [&] { return event(2); }},
        {"a message under a number already taken", [&] { return event(0); }},
    };
    frameTime_ = TimeSpan::FromMilliseconds(100);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        std::vector<std::unique_ptr<RawChannel>> pingers(35);  // seven for each account, beside its own client's
        int connected = 0, reopened = 0;
        constexpr int steps = 300;
        for (int step = 0; step < steps; ++step) {
            for (std::size_t index = 0; index < pingers.size(); ++index) {
                auto& pinger = pingers[index];
                if (pinger && pinger->Pump()) {
                    pinger->Send(kind.Keep());
                } else {
                    reopened += pinger != nullptr;
                    pinger = std::make_unique<RawChannel>(server_->Port(), tokens[index % tokens.size()],
                                                          Guid::NewGuid().ToString("N"));
                }
            }
            if (step % 10 == 0) player.Session->GetAccount();  // a move a second
            Step();
            connected += watch.IsConnected;
        }
        RecordProperty(fmt::format("ConnectedSteps {}", kind.Name),
                       fmt::format("{} of {}, {} channels opened again", connected, steps, reopened));
        EXPECT_GT(reopened, 20) << "channels that only ping have made way";
        EXPECT_GT(connected, steps * 95 / 100) << "steps of " << steps << " connected";
    }
    Await(player.City->RequestBattleRoom());
}

/// A peer whose channels each asked for a room's status every 100 ms kept them all fresher than a player's, whose own
/// channel went first past the cap: a player idle in the city or making a move a second was connected 17% of the
/// time. Of channels in use, those of the account with the most make way first.
TEST_F(HostilePeer, APlayerKeepsItsChannelAgainstAnAccountWhoseManyChannelsAskForLittle) {
    options_.MostConnections = 32;
    const struct {
        const char* Name;
        int MovePeriod;  // in steps of 100 ms, 0 for none
    } players[] = {{"a player idle in the city", 0}, {"a player making a move a second", 10}};
    frameTime_ = TimeSpan::FromMilliseconds(100);
    for (const auto& kind : players) {
        SCOPED_TRACE(kind.Name);
        auto& player = NewPlayer();
        ConnectionWatch watch(player);
        std::vector<std::string> tokens;
        for (int account = 0; account < 5; ++account) {
            auto& device = NewDevice(server_->Port());
            Register(device);
            tokens.push_back(device.Session->AuthToken);
        }
        std::vector<std::unique_ptr<RawChannel>> askers(35);  // seven for each account
        std::vector<std::int32_t> asked(askers.size());
        int connected = 0, reopened = 0;
        constexpr int steps = 300;
        for (int step = 0; step < steps; ++step) {
            for (std::size_t index = 0; index < askers.size(); ++index) {
                auto& asker = askers[index];
                if (!asker || !asker->Pump()) {
                    reopened += asker != nullptr;
                    asker = std::make_unique<RawChannel>(server_->Port(), tokens[index % tokens.size()],
                                                         Guid::NewGuid().ToString("N"));
                    asked[index] = 0;
                }
                asker->Send({.Number = ++asked[index],
                             .Destination = "Rooms",
                             .Type = api::MessageType::Request,
                             .Content = AnyRecord(api::RoomStatusRequest{.RoomId = "Matchmaker"})});
            }
            if (kind.MovePeriod > 0 && step % kind.MovePeriod == 0) player.Session->GetAccount();
            Step();
            connected += watch.IsConnected;
        }
        RecordProperty(fmt::format("ConnectedSteps {}", kind.Name),
                       fmt::format("{} of {}, {} channels opened again", connected, steps, reopened));
        EXPECT_GT(reopened, 20) << "the askers' channels have made way";
        EXPECT_GT(connected, steps * 95 / 100) << "steps of " << steps << " connected";
        Await(player.City->RequestBattleRoom());
    }
}

/// Seconds of this thread's processor time.
double ThreadSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// The undefined-behaviour sanitizer tests an object's dynamic type by writing the object through a pipe, which a
/// process out of descriptors cannot open, and so takes every object there for one of another type. Under that
/// sanitizer the running test starts again in a child process that passes over that one check, and its result is the
/// child's; answers whether the test goes on in this process.
bool RunsInThisProcess(const std::filesystem::path& suppressions) {
#if __has_feature(undefined_behavior_sanitizer)
    constexpr std::string_view mark = "SCORVEX_WITHOUT_TYPE_CHECKS=1";
    std::vector<std::string> environment;
    std::string options = "UBSAN_OPTIONS=";
    for (char** each = environ; *each; ++each) {
        const std::string_view variable = *each;
        if (variable == mark) return true;
        if (variable.starts_with(options)) {
            options = fmt::format("{}:", variable);
        } else {
            environment.emplace_back(variable);
        }
    }
    std::ofstream(suppressions) << "vptr:*\n";
    environment.push_back(options + "suppressions=" + suppressions.string());
    environment.emplace_back(mark);

    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> words{"/proc/self/exe",
                                   fmt::format("--gtest_filter={}.{}", test->test_suite_name(), test->name())};
    std::vector<char*> arguments, variables;
    for (auto& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    for (auto& variable : environment) variables.push_back(variable.data());
    variables.push_back(nullptr);
    std::fflush(stdout);
    pid_t child = 0;
    const int error = posix_spawn(&child, arguments[0], nullptr, nullptr, arguments.data(), variables.data());
    int status = 0;
    EXPECT_EQ(error, 0) << "the test could not start again";
    if (error == 0) waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test failed in its own process";
    return false;
#else
    (void)suppressions;
    return true;
#endif
}

/// Lets the process open only so many more descriptors, until it is lifted or destroyed.
class DescriptorLimit {
public:
    explicit DescriptorLimit(std::size_t spare) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        auto limit = saved_;
        const auto open = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
        limit.rlim_cur = static_cast<rlim_t>(open) + spare;
        isSet_ = limit.rlim_cur <= limit.rlim_max && setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;
    ~DescriptorLimit() { Lift(); }

    bool IsSet() const { return isSet_; }
    void Lift() {
        if (std::exchange(isSet_, false)) setrlimit(RLIMIT_NOFILE, &saved_);
    }

private:
    rlimit saved_{};
    bool isSet_ = false;
};

/// Connections until no descriptor is left, each of which sends `request` at once.
std::list<LoopbackSocket> ConnectWhileItCan(std::uint16_t port, std::string_view request = {}) {
    std::list<LoopbackSocket> sockets;
    for (;;) {
        try {
            sockets.push_back(LoopbackSocket::Connect(port));
        } catch (const std::exception&) {
            return sockets;
        }
        sockets.back().Send(request);
    }
}

/// Out of descriptors, a failed accept neither spins nor shuts the server for good: it pauses, and a place freed lets
/// the next client in.
TEST_F(HostilePeer, AFailedAcceptPausesAndThenTakesTheNextClient) {
    if (!RunsInThisProcess(folder_ / "type_checks.supp")) return;
    StartServer();
    DescriptorLimit limit(64);
    if (!limit.IsSet()) GTEST_SKIP() << "No limit to set.";

    // They take every descriptor left, so the server can accept none of them.
    auto waiting = ConnectWhileItCan(server_->Port());
    ASSERT_GT(waiting.size(), 30u);
    const double before = ThreadSeconds();
    for (int step = 0; step < 200; ++step) Step();
    const double busy = ThreadSeconds() - before;
    EXPECT_LT(busy, 0.15) << "the server spins on its accepts";

    limit.Lift();
    for (int count = 0; count < 20; ++count) waiting.pop_front();
    Pass(TimeSpan::FromMilliseconds(500));
    auto& device = NewDevice(server_->Port());
    Register(device);
    EnterCity(device);
}

/// After an accept has failed for want of descriptors, connections that have only asked for something make way, so
/// that the next try takes several of those that wait and not one each pause.
TEST_F(HostilePeer, AFailedAcceptMakesRoomForSeveralWaitingClients) {
    if (!RunsInThisProcess(folder_ / "type_checks.supp")) return;
    StartServer();
    DescriptorLimit limit(64);
    if (!limit.IsSet()) GTEST_SKIP() << "No limit to set.";

    constexpr std::string_view ask = "GET /api/server/status HTTP/1.1\r\nHost: x\r\n\r\n";
    std::list<LoopbackSocket> idle;  // each costs a descriptor on both ends
    for (int count = 0; count < 20; ++count) {
        idle.push_back(LoopbackSocket::Connect(server_->Port()));
        idle.back().Send(ask);
    }
    for (int step = 0; step < 5; ++step) Step();
    const auto waiting = ConnectWhileItCan(server_->Port(), ask);
    ASSERT_GT(waiting.size(), 10u);
    frameTime_ = TimeSpan::FromMilliseconds(10);
    for (int step = 0; step < 15; ++step) Step();  // one pause and a half
    const auto answered = std::ranges::count_if(waiting, [](const LoopbackSocket& socket) {
        std::string answer;
        socket.Receive(answer);
        return answer.starts_with("HTTP/1.1 200");
    });
    RecordProperty("Answered", fmt::format("{} of {}", answered, waiting.size()));
    EXPECT_GE(answered, 4) << "of " << waiting.size() << " waiting";
}

/// The peer found that 40 requests for a file of 8 MB, from connections that took none of the answer, held 320 MB
/// until their deadlines, and 256 connections could ask that of every file; the game data was copied alike. A file
/// is read as the peer takes it, and the game data is not copied for each answer.
TEST_F(HostilePeer, AnswersThatThePeerDoesNotTakeHoldLittle) {
    constexpr std::size_t MiB = 1 << 20;
    options_.DeliveryFolder = folder_ / "shipped";
    std::filesystem::create_directories(options_.DeliveryFolder);
    std::ofstream(options_.DeliveryFolder / "bundle", std::ios::binary) << std::string(8 * MiB, 'b');
    // Blanks after the document, which the reader passes over, make it as big as a real one.
    UseGameData(SmallGameJson() + std::string(4 * MiB, ' '));
    StartServer();

    const auto before = HeapInUse();
    std::vector<LoopbackSocket> peers;
    for (const std::string_view ask : {"GET /cdn/bundle HTTP/1.1\r\nHost: x\r\n\r\n",
                                       "GET /api/gameparameters/gamedata HTTP/1.1\r\nHost: x\r\n\r\n"}) {
        for (int count = 0; count < 20; ++count) {
            peers.push_back(LoopbackSocket::Connect(server_->Port()));
            peers.back().Send(ask);
        }
    }
    for (int step = 0; step < 20; ++step) Step();
    const auto held = HeapInUse() - std::min(before, HeapInUse());
    RecordProperty("Held", std::to_string(held));
    EXPECT_LT(held, 8 * MiB) << "held for 20 answers of 8 MB and 20 of 4 MB that nobody takes";

    // What a peer does take comes whole.
    const HttpClient http;
    EXPECT_EQ(Await(http.DownloadAsStream(server_->ContentAddress() + "bundle")).Body.size(), 8 * MiB);
    EXPECT_EQ(Await(http.DownloadAsStream(server_->Address() + "api/gameparameters/gamedata")).Body.size(),
              SmallGameJson().size() + 4 * MiB);
}

/// The peer found that 240 request bodies, each trickled a byte every 10 s, held 2.9 GB, and 240 WebSocket messages of
/// one token 2.4 GB: each took the room that its length claimed at once. A message holds only what has come of it, a
/// report goes to a file as it comes, any other body is small, and past a budget of all that is coming the connections
/// whose messages have been coming the longest are closed, so that a player's message still comes.
TEST_F(HostilePeer, MessagesThatStopHalfwayHoldOnlyWhatHasCome) {
    constexpr std::size_t MiB = 1 << 20;
    options_.MostBytesInFlight = 8 * MiB;
    auto& player = NewPlayer();
    ConnectionWatch watch(player);
    const auto port = server_->Port();
    std::vector<std::string> tokens;  // each account has a few sessions
    for (int account = 0; account < 4; ++account) {
        auto& device = NewDevice(port);
        Register(device);
        tokens.push_back(device.Session->AuthToken);
    }
    const auto before = HeapInUse();
    const auto held = [&] { return HeapInUse() - std::min(before, HeapInUse()); };

    // Bodies and a message that claim their largest and trickle.
    std::vector<LoopbackSocket> bodies;
    std::vector<std::unique_ptr<RawChannel>> channels;
    for (int count = 0; count < 16; ++count) {
        for (const auto& [path, size] :
             {std::pair{"api/issuereport?reporter=a@box&type=Bug", standin::MaxRequestBodySize},
              std::pair{"push", api::MaxFrameSize}}) {
            bodies.push_back(LoopbackSocket::Connect(port));
            bodies.back().Send(
                fmt::format("POST /{} HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/mixed; boundary=b\r\n"
                            "Content-Length: {}\r\n\r\n--b",
                            path, size));
        }
        channels.push_back(
            std::make_unique<RawChannel>(port, tokens[count % tokens.size()], Guid::NewGuid().ToString("N")));
        channels.back()->SendBytes(RawChannel::FrameHeader(api::MaxFrameSize) + "xyz");
    }
    for (int step = 0; step < 20; ++step) {
        for (auto& channel : channels) channel->Pump();
        Step();
    }
    const auto trickled = held();
    EXPECT_LT(trickled, 8 * MiB) << "held for 32 bodies and 16 messages that claim 10 to 12 MiB each";
    EXPECT_EQ(std::ranges::count_if(bodies, IsOpen), 32) << "they may yet come";

    // Messages that come in earnest and never end take the budget of all, and the oldest make way.
    const std::string piece(MiB, 'x');
    for (auto& channel : channels) {
        for (int count = 0; count < 2; ++count) channel->SendBytes(piece);
        for (int step = 0; step < 10 && !channel->HasSentAll() && channel->Pump(); ++step) Step();
    }
    for (int step = 0; step < 20; ++step) {
        for (auto& channel : channels) channel->Pump();
        Step();
    }
    const auto coming = held();
    const auto open = std::ranges::count_if(channels, [](const auto& channel) { return channel->Pump(); });
    RecordProperty("Held",
                   fmt::format("{} bytes trickled, {} bytes coming, {} of 16 still open", trickled, coming, open));
    EXPECT_LT(coming, 16 * MiB) << "held for 16 messages of 2 MiB that never end";
    EXPECT_LT(open, 16);
    EXPECT_FALSE(channels.front()->Pump()) << "the oldest has made way";

    // The player's report comes beside them, the oldest of theirs making way, and the player plays on.
    IssueAttachment logs;
    logs.Headers.Add("Content-Disposition", "attachment; name=\"memorylogs.log\"");
    logs.Content = Bytes(3 * MiB, 'l');
    EXPECT_EQ(FailureIn(player.Rest->SendIssueReport("player@box", "Bug", "Broken.", {logs})), "");
    Await(player.City->RequestBattleRoom());
    const auto reports = std::filesystem::directory_iterator(options_.DataFolder / "issues");
    EXPECT_EQ(std::filesystem::file_size(reports->path() / "attachment-1"), 3 * MiB);
    EXPECT_TRUE(std::filesystem::is_empty(options_.DataFolder / "incoming")) << "the report's body has gone";
    EXPECT_TRUE(watch.IsConnected);
}

/// Any body but a report's or a poll's is small, and one that claims more is refused at its headers.
TEST_F(HostilePeer, ALargeBodyIsRefusedAtItsHeaders) {
    StartServer();
    const auto socket = LoopbackSocket::Connect(server_->Port());
    socket.Send(fmt::format("PUT /api/account?keyId=k HTTP/1.1\r\nHost: x\r\nContent-Length: {}\r\n\r\n",
                            standin::SmallRequestBodySize + 1));
    std::string answer;
    for (int step = 0; step < 100 && socket.Receive(answer) && answer.empty(); ++step) Step();
    EXPECT_THAT(answer, testing::StartsWith("HTTP/1.1 413"));
    EXPECT_TRUE(server_->AccountIds().empty());
}

/// The limits of a session hold only once a WebSocket has opened its channel: one token had 240 WebSockets, each with
/// a message on the way, before any did. A token has a few that have opened none, and past them the oldest is closed;
/// its channels that are open stay.
TEST_F(HostilePeer, ATokenHasAFewWebSocketsThatHaveOpenedNoChannel) {
    auto& player = NewPlayer();
    ConnectionWatch watch(player);
    std::vector<LoopbackSocket> waiting;
    for (int count = 0; count < 12; ++count) {
        waiting.push_back(LoopbackSocket::Connect(server_->Port()));
        waiting.back().Send(
            fmt::format("GET /ws/?authToken={} HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\nSec-WebSocket-Version: 13\r\n\r\n",
                        EscapeUriData(player.Session->AuthToken)));
        for (int step = 0; step < 3; ++step) Step();
    }
    for (int step = 0; step < 10; ++step) Step();
    const auto open = std::ranges::count_if(waiting, IsOpen);
    EXPECT_EQ(open, static_cast<std::ptrdiff_t>(standin::Transports::MostUnconnectedOfToken));
    EXPECT_TRUE(IsOpen(waiting.back())) << "the newest stays";
    EXPECT_TRUE(watch.IsConnected);
    Await(player.City->RequestBattleRoom());
}

/// Whatever its users send, a WebSocket holds no more than its bound for a peer that does not read: past it, the
/// connection is closed. A peer that reads takes everything.
TEST(WebSocketBound, ClosesAConnectionThatHoldsTooMuchForAPeerThatDoesNotRead) {
    const ManualClock clock;
    std::string noise(64 << 10, ' ');
    std::ranges::generate(noise, [random = std::mt19937(9)]() mutable { return static_cast<char>(random()); });
    const auto answer = api::EncodeEnvelope(
        {.Type = api::MessageType::Event, .Content = AnyRecord(api::ServerMessageEvent{.Message = noise})});
    // Each frame that comes is answered with 64 KiB.
    const auto upgrade = [&](const standin::HttpRequest&, std::weak_ptr<standin::IWebSocket> socket) {
        return standin::FrameListener([&answer, socket](ByteView, bool) { socket.lock()->Send(answer); });
    };
    standin::WebServer server(0, {.Upgrade = upgrade}, 16, 1 << 20);
    for (const bool reads : {true, false}) {
        RawChannel peer(server.Port(), "token", "peer", reads ? 0 : 4096);
        const auto poll = [&](int times) {
            for (int step = 0; step < times; ++step) {
                server.Poll(TimeSpan::FromMilliseconds(1));
                peer.Pump();
            }
        };
        for (int step = 0; step < 100 && peer.Received().empty(); ++step) poll(1);
        if (!reads) peer.StopReading();
        for (int count = 0; count < 100 && peer.Pump(); ++count) {
            peer.Send({.Type = api::MessageType::Pong});
            poll(4);
        }
        poll(20);
        EXPECT_EQ(peer.IsOpen(), reads) << (reads ? "a peer that reads" : "a peer that does not");
        if (reads) EXPECT_EQ(peer.Received().size(), 102u);  // the handshake's two frames and a hundred pongs
    }
}

/// Reports need no token, so each account and each address has a quota an hour. A report with the client's whole log
/// fits: 30,000 lines of 300 bytes.
TEST_F(HostilePeer, ReportsWithinAQuota) {
    StartServer();
    auto& device = NewDevice(server_->Port());
    IssueAttachment logs;
    logs.Headers.Add("Content-Disposition", "attachment; name=\"memorylogs.log\"");
    logs.Content = Bytes(30'000 * 300, 'x');
    const auto report = [&](const std::string& reporter) {
        return FailureIn(device.Rest->SendIssueReport(reporter, "Improvement", "Logs from client.", {logs}));
    };
    for (std::size_t count = 0; count < standin::IssueReportQuota::MostBytesOfAccount / logs.Content.size(); ++count)
        ASSERT_EQ(report("first@box"), "");
    EXPECT_THAT(report("first@box"), testing::HasSubstr("The account has sent too many reports."));
    while (report(Guid::NewGuid().ToString() + "@box").empty()) continue;
    EXPECT_THAT(report("other@box"), testing::HasSubstr("This address has sent too many reports."));
    logs.Content.resize(standin::MaxRequestBodySize);
    clock_.Advance(standin::IssueReportQuota::Period);
    EXPECT_NE(report("first@box"), "");
    logs.Content.resize(100);
    EXPECT_EQ(report("first@box"), "");
}

/// The peer found that one address registered 30,000 accounts and entered their cities in 114 s, which took 2.2 GB of
/// memory and 622 MB of disk for good. An address may register so many accounts at once and more as time passes, and
/// all addresses together, since a peer may take any of the loopback network's, so many more that are kept.
TEST_F(HostilePeer, RegistrationsAreHeldToAnAllowanceOfTheAddressAndOfAll) {
    options_.RegistrationsOfAll.Burst = 50;
    StartServer();
    frameTime_ = TimeSpan::Zero;  // nothing fills again while they register
    const auto publicKey = RsaKeyPair::Generate().PublicKey;
    const auto kept = [&](std::uint32_t from) {
        for (int count = 0; count < 100; ++count) EXPECT_TRUE(RegisterAs(publicKey, from).Result);
        return server_->AccountIds().size();
    };
    // Past its allowance an address's account takes the place of one of its own, and past that of all, of any.
    EXPECT_EQ(kept(0x7f000001), 20u);
    EXPECT_EQ(kept(0x7f000002), 40u);
    EXPECT_EQ(kept(0x7f000003), 50u);

    clock_.Advance(TimeSpan::FromSeconds(30));
    EXPECT_EQ(kept(0x7f000004), 65u) << "the allowance of all has filled by 15";
}

/// Ten addresses of the loopback network spent the allowance of all in 0.18 s and then took each registration as it
/// filled again: a newcomer asking once a second was refused 60 times of 60. Past the allowance a new account takes
/// the place of the oldest lately registered that never entered its city, and an account that has played stays.
TEST_F(HostilePeer, ANewcomerRegistersWhileAPeerTakesEveryAccountAsTheAllowanceFills) {
    options_.RegistrationsOfAll = {.PerSecond = 0, .Burst = 5};
    auto& player = NewPlayer();
    const auto publicKey = RsaKeyPair::Generate().PublicKey;
    std::vector<std::string> taken;
    for (std::uint32_t from = 0x7f000001; from < 0x7f000004; ++from) {
        for (int count = 0; count < 20; ++count) {
            if (const auto reply = RegisterAs(publicKey, from); reply.Result)
                taken.push_back(OrEmpty(reply.Result->AccountId));
        }
    }
    EXPECT_EQ(taken.size(), 60u);
    const auto newcomer = RegisterAs(publicKey);  // from the address that the peer has used up, as every player's
    EXPECT_TRUE(newcomer.Result) << OrEmpty(newcomer.Message);
    const auto accounts = server_->AccountIds();
    EXPECT_EQ(accounts.size(), 5u);
    EXPECT_THAT(accounts, testing::Contains(player.Session->AccountId));
    if (newcomer.Result) EXPECT_THAT(accounts, testing::Contains(OrEmpty(newcomer.Result->AccountId)));
}

/// The peer found that 16 threads asking for the league's table, which needs no token and answers 256 KB, held the
/// server at a whole core. What is made for the plain HTTP requests of an address is spent from its allowance, and one
/// that has spent it is refused at little cost until it has filled again; other addresses are served meanwhile.
TEST_F(HostilePeer, PlainRequestsAreHeldToTheAllowanceOfTheirAddress) {
    options_.RestBytesOfAddress = {.PerSecond = 16 << 10, .Burst = 64 << 10};
    StartServer();
    frameTime_ = TimeSpan::Zero;  // nothing fills again while it asks
    constexpr std::string_view ask = "GET /api/rating?seasonId=s&leagueId=l HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto answered = [&](std::uint32_t from) {
        int count = 0;
        for (; count < 100; ++count) {
            const auto reply = FromMessagePack<api::ApiResponse<api::RatingsResponse>>(Ask(ask, from));
            if (!reply.Result) {
                EXPECT_THAT(OrEmpty(reply.Message), testing::HasSubstr("This address has asked too much of late."));
                break;
            }
        }
        return count;
    };
    EXPECT_EQ(answered(0x7f000002), 16);
    EXPECT_EQ(answered(0x7f000003), 16);
    auto& device = NewDevice(server_->Port());
    EXPECT_EQ(Await(device.Rest->GetServerStatus())->Mode, api::ServerMode::Running);
    clock_.Advance(TimeSpan::FromSeconds(1));
    EXPECT_THAT(answered(0x7f000002), testing::AllOf(testing::Ge(3), testing::Le(4))) << "a second later";
}

/// 64 addresses asking for the rating, each within its allowance, held the server at a whole core: others waited 106 ms
/// at the median. The addresses that have asked of late share the bytes of all.
TEST_F(HostilePeer, PlainRequestsFromManyAddressesShareTheBytesOfAll) {
    options_.RestBytesOfAddress = {.PerSecond = 16 << 10, .Burst = 64 << 10};
    options_.RestBytesPerSecondOfAll = 64 << 10;
    StartServer();
    frameTime_ = TimeSpan::Zero;  // nothing fills again while they ask
    constexpr std::string_view ask = "GET /api/rating?seasonId=s&leagueId=l HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto answered = [&] {
        int count = 0;
        for (std::uint32_t from = 0x7f000002; from < 0x7f00000a; ++from) {
            for (int asked = 0; asked < 100; ++asked) {
                if (!FromMessagePack<api::ApiResponse<api::RatingsResponse>>(Ask(ask, from)).Result) break;
                ++count;
            }
        }
        return count;
    };
    EXPECT_EQ(answered(), 8 * 16);
    clock_.Advance(TimeSpan::FromSeconds(1));
    const auto later = answered();
    RecordProperty("Answered", std::to_string(later));
    EXPECT_LE(later, 20) << "a second later, where each address alone would have 3 or 4";
    auto& device = NewDevice(server_->Port());
    EXPECT_EQ(Await(device.Rest->GetServerStatus())->Mode, api::ServerMode::Running);
}

/// Four connections sending bodies of one-byte chunks held the server at a whole core, within the allowance of their
/// bytes. No client sends a body in chunks, and one that comes so is refused before it is read.
TEST_F(HostilePeer, ABodyInChunksIsRefusedBeforeItIsRead) {
    StartServer();
    const auto socket = LoopbackSocket::Connect(server_->Port());
    std::string chunks;
    for (int count = 0; count < 1000; ++count) chunks += "1\r\nx\r\n";
    socket.Send(
        "POST /api/issuereport?reporter=a@box&type=Improvement HTTP/1.1\r\nHost: x\r\n"
        "Transfer-Encoding: chunked\r\n\r\n" +
        chunks);
    std::string answer;
    for (int step = 0; step < 100 && socket.Receive(answer); ++step) Step();
    EXPECT_THAT(answer, testing::StartsWith("HTTP/1.1 411"));
    EXPECT_FALSE(std::filesystem::exists(options_.DataFolder / "issues"));
}

/// The peer found that 64 tiny reports from 4 addresses of the loopback network, in 0.02 s, had every player's report
/// refused for an hour. A few addresses use up only their own quotas.
TEST_F(HostilePeer, ReportsFromAFewAddressesLeaveRoomForEveryoneElse) {
    StartServer();
    const std::string body = "--b\r\nContent-Disposition: form-data; name=\"description\"\r\n\r\nx\r\n\r\n--b--";
    const auto report = [&](std::uint32_t from) {
        const auto answer =
            Ask(fmt::format("POST /api/issuereport?reporter={}@box&type=Bug HTTP/1.1\r\nHost: x\r\n"
                            "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: {}\r\n\r\n{}",
                            Guid::NewGuid().ToString("N"), body.size(), body),
                from);
        return FromMessagePack<api::ApiResponse<api::ReportIssueResponse>>(answer).Result != nullptr;
    };
    int taken = 0;
    for (std::uint32_t from = 0x7f000002; from <= 0x7f000005; ++from) {
        while (report(from)) ++taken;
    }
    EXPECT_EQ(taken, 64);
    auto& player = NewDevice(server_->Port());
    EXPECT_EQ(FailureIn(player.Rest->SendIssueReport("player@box", "Bug", "Broken.", {})), "");
}

/// 32 addresses of the loopback network used up the quota of all reports in 0.16 s, and then every player's report was
/// refused for an hour. A player's client signs its reports with its token, and those count against the player's
/// account and a quota of their own, which unsigned reports never use up.
TEST_F(HostilePeer, UnsignedReportsFromEveryAddressLeaveRoomForAPlayersSignedOne) {
    auto& player = NewPlayer();
    const std::string body = "--b\r\nContent-Disposition: form-data; name=\"description\"\r\n\r\nx\r\n\r\n--b--";
    // An unsigned report names any reporter it likes, the player's account among them.
    const auto report = [&](std::uint32_t from, std::string_view token, const std::string& reporter) {
        const auto answer = Ask(fmt::format("POST /api/issuereport?reporter={}@box&type=Bug HTTP/1.1\r\nHost: x\r\n"
                                            "X-Auth-Token: {}\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                                            "Content-Length: {}\r\n\r\n{}",
                                            reporter, token, body.size(), body),
                                from);
        return OrEmpty(FromMessagePack<api::ApiResponse<api::ReportIssueResponse>>(answer).Message);
    };
    int taken = 0;
    for (std::uint32_t from = 0x7f000002; from < 0x7f000022; ++from) {
        while (report(from, "forged", Guid::NewGuid().ToString("N")).empty()) ++taken;
    }
    EXPECT_EQ(taken, static_cast<int>(standin::IssueReportQuota::MostOfAll));
    EXPECT_THAT(report(0x7f000001, "", player.Session->AccountId),
                testing::HasSubstr("The server has taken too many reports."));

    EXPECT_EQ(FailureIn(player.Rest->SendIssueReport("player@box", "Bug", "Broken.", {})), "");
    for (std::size_t count = 1; count < standin::IssueReportQuota::MostOfAccount; ++count)
        EXPECT_EQ(report(0x7f000001, player.Session->AuthToken, "player"), "");
    EXPECT_THAT(report(0x7f000001, player.Session->AuthToken, "player"),
                testing::HasSubstr("The account has sent too many reports."));
}

/// The peer found that a reporter's name with line breaks added lines of its own to the report, and that a player's
/// name took characters that show nothing or turn the text around them. Such a name is refused as any unfit one is,
/// and a reporter's name keeps to its line, with those characters written as their codes.
TEST_F(HostilePeer, NamesTakeNoCharactersThatHideOrTurnText) {
    auto& player = NewPlayer();
    const std::string unseen = "a character that shows nothing or changes the text around it";
    const struct {
        std::string Name;
        std::string Refusal;  // empty for a name that is taken
    } names[] = {
        {"Łukasz Иван 李小龙 🙂", ""},
        {"Jose\u0301", ""},  // a combining accent shows on its letter
        {"Zero\u200Bwidth", unseen + ": U+200B"},
        {"\u202Etxet", unseen + ": U+202E"},
        {"\u2066isolated\u2069", unseen + ": U+2066"},
        {"line\u2028break", unseen + ": U+2028"},
        {"soft\u00ADhyphen", unseen + ": U+00AD"},
        {"\uFEFFmark", unseen + ": U+FEFF"},
        {"tab\tbed", unseen + ": U+0009"},
    };
    for (const auto& [name, refusal] : names) {
        const auto failure = FailureIn(player.Session->ChangeProfileName(name));
        if (refusal.empty()) {
            EXPECT_EQ(failure, "") << name;
        } else {
            EXPECT_THAT(failure, testing::HasSubstr(refusal)) << name;
        }
    }
    EXPECT_EQ(Await(player.Session->GetMyProfile()).Profile->Name, names[1].Name);

    Await(player.Rest->SendIssueReport("me\r\nType: Forged\n\u2028Forged: yes", "Bug\nInjected", "Broken.", {}));
    std::ifstream report(std::filesystem::directory_iterator(options_.DataFolder / "issues")->path() / "report.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(report, line) && !line.empty();) lines.push_back(line);
    EXPECT_THAT(lines, testing::ElementsAre("Reporter: me\\u{000D}\\u{000A}Type: Forged\\u{000A}\\u{2028}Forged: yes",
                                            "Type: Bug\\u{000A}Injected"));
}

/// The peer found fair names refused: Persian ones with a non-joiner, Sinhala "Sri" and Indic half forms with a joiner,
/// emoji joined into one and flags of tags, and 32 letters written decomposed; and names taken that show nothing, of
/// Hangul fillers or blank Braille, or a letter buried under 31 marks. Joiners are taken where Unicode's identifiers
/// take them, characters are counted composed, and a refusal says why.
TEST_F(HostilePeer, FairNamesAreTakenAndUnfitOnesRefusedWithTheirReason) {
    auto& player = NewPlayer();
    std::string decomposed, stacked = "a";
    for (int count = 0; count < 32; ++count) decomposed += "e\u0301";
    for (int count = 0; count < 31; ++count) stacked += "\u0301";
    const std::string unseen = "a character that shows nothing or changes the text around it";
    const std::string blank = "The name shows nothing: it has only blanks and fillers.";
    const struct {
        std::string Name;
        std::string Refusal;  // empty for a name that is taken
    } names[] = {
        {"\u0639\u0644\u06CC\u200C\u0631\u0636\u0627", ""},  // Persian, a non-joiner between joining letters
        {"\u0DC1\u0DCA\u200D\u0DBB\u0DD3", ""},              // Sinhala "Sri", a joiner after a virama
        {"\u0915\u094D\u200D\u0937", ""},                    // a Devanagari half form
        {"\u0915\u094D\u200C\u0937", ""},                    // a non-joiner after a virama
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", ""},  // a family of emoji
        {"\U0001F3F3\uFE0F\u200D\U0001F308", ""},            // a rainbow flag
        {"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", ""},  // the flag of a country's part
        {decomposed, ""},  // 64 code points, 32 once composed
        {"a\u200Db", unseen + ": U+200D"},
        {"\u0644\u200C", unseen + ": U+200C"},  // joins nothing after it
        {"ab\u200C", unseen + ": U+200C"},
        {"x\U000E0067\U000E007F", unseen + ": U+E0067"},           // tags of no flag
        {"\U0001F3F4\U000E0067\U000E0062", unseen + ": U+E0067"},  // a flag never ended
        {"\u3164", blank},
        {"\u2800\u2800", blank},
        {"\u3164 \u115F\u3000\uFFA0", blank},
        {stacked, "a character with too many marks on it: U+00E1"},  // the first composes with its letter
        {std::string(33, 'x'), "A name has 1 to 32 characters."},
        {decomposed + "e", "A name has 1 to 32 characters."},
    };
    for (const auto& [name, refusal] : names) {
        const auto failure = FailureIn(player.Session->ChangeProfileName(name));
        if (refusal.empty()) {
            EXPECT_EQ(failure, "") << name;
        } else {
            EXPECT_THAT(failure, testing::HasSubstr(refusal)) << name;
        }
    }
    EXPECT_EQ(Await(player.Session->GetMyProfile()).Profile->Name, decomposed) << "the last name taken";
}

/// The peer found that the first mission, started, readied and given up 1,000 times in 14 s, kept 68 KB a battle
/// after its sockets had closed: a battle that was over was dropped only once no session was in its room, and a
/// session need never leave. It goes once its player has started another, and a few minutes after its end in any case.
TEST_F(HostilePeer, FinishedBattlesAreDroppedWhateverTheSessionsDo) {
    auto& player = NewPlayer();
    const auto giveUp = [&] {
        Await(player.City->StartCampaignMission("TutorialMission1", player.Squad(), player.Car()));
        Begin({&player});
        player.Battle->CommandProcessor->Execute(SurrenderCommand(player.Team(), SurrenderReason::Leave));
        Await(player.Battle->Resolution);
        Sync(player);
    };
    const auto giveUpAndLeave = [&](int times) {
        for (int count = 0; count < times; ++count) {
            giveUp();
            player.Battle->Dispose();
        }
        Pass(TimeSpan::FromSeconds(1));
    };
    // The client's log lines, in this process too, are left out.
    const auto heldByServer = [] {
        MemoryLogs::StartRun({});
        return HeapInUse();
    };
    giveUpAndLeave(5);
    const auto before = heldByServer();
    giveUpAndLeave(30);
    const auto after = heldByServer();
    const auto held = after - std::min(before, after);
    RecordProperty("HeldBy30Battles", std::to_string(held));
    EXPECT_LT(held, 512u << 10) << "held by 30 more battles that are over";

    // The last stays in its room, and is told when the battle has gone.
    giveUp();
    frameTime_ = TimeSpan::FromMilliseconds(500);
    Pass(TimeSpan::FromMinutes(4));
    EXPECT_FALSE(player.Battle->IsAbandoned());
    Pass(TimeSpan::FromMinutes(2));
    EXPECT_TRUE(player.Battle->IsAbandoned()) << "the battle is still there";
    Await(player.City->RequestBattleRoom());
}

}  // namespace
}  // namespace scorvex::test
