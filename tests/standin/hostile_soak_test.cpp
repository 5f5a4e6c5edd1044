#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <random>
#include <thread>

#include "base/guid.h"
#include "shared/commands/journal.h"
#include "shared/commands/tactical/cheats/cheat_commands.h"
#include "shared/commands/tactical/turn_commands.h"
#include "shared/server_api/api_response.h"
#include "shared/server_api/battle_room_messages.h"
#include "shared/server_api/message_windows.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/world/tactical/tactical_helpers.h"
#include "standin/game/player.h"
#include "tests/standin/raw_channel.h"
#include "tests/standin/standin_fixture.h"
#include "tests/standin/standin_program.h"

// A peer sends each attack that the server has met for 10 s while a player fights bots, and the server's memory stays
// low throughout; and many accounts ask for large answers of a server program while another player's requests are
// timed. They take a minute or more, so they are not in the usual run:
//
//     build/release/bin/standin-tests --gtest_also_run_disabled_tests --gtest_filter='HostileSoak.*'
namespace scorvex::test {
namespace {

constexpr std::size_t MiB = 1 << 20;
constexpr auto AttackTime = TimeSpan::FromSeconds(10);

/// This process's resident memory, in bytes. The server is the most of it.
std::size_t ResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6)) * 1024;
    }
    return 0;
}

api::MessageEnvelope RequestOf(std::int32_t number, const std::string& destination, AnyRecord content) {
    return {
        .Number = number, .Destination = destination, .Type = api::MessageType::Request, .Content = std::move(content)};
}

std::size_t CountOf(const RawChannel& peer, api::MessageType type) {
    return std::ranges::count(peer.Received(), type, &api::MessageEnvelope::Type);
}

/// One attack, a little of it in each frame.
struct Attack {
    std::string Name;
    std::function<void()> Step;
    std::function<void()> Stop;
};

/// Channels of the attacker's account, each opened again under a new id once the server has closed it. Those that do
/// not read take nothing after the upgrade, behind a receive buffer of 4 KB.
class Channels {
public:
    Channels(std::uint16_t port, std::string authToken, bool reads = true)
        : port_(port), authToken_(std::move(authToken)), reads_(reads) {}

    /// The open channel, and whether it is new.
    std::pair<RawChannel&, bool> Current() {
        const bool isNew = !channel_ || !channel_->Pump();
        if (isNew) {
            channel_ =
                std::make_unique<RawChannel>(port_, authToken_, Guid::NewGuid().ToString("N"), reads_ ? 0 : 4096);
            if (!reads_) channel_->StopReading();
        }
        return {*channel_, isNew};
    }
    void Close() { channel_.reset(); }

private:
    std::uint16_t port_;
    std::string authToken_;
    bool reads_;
    std::unique_ptr<RawChannel> channel_;
};

/// Characters at random of so many kinds, which compress the less the more kinds there are.
std::string Noise(std::size_t size, int kinds) {
    std::string noise(size, ' ');
    std::ranges::generate(noise, [random = std::mt19937(11), kinds]() mutable {
        return static_cast<char>('!' + random() % static_cast<unsigned>(kinds));
    });
    return noise;
}

/// Sends requests written by hand from addresses of the loopback network in turn, and keeps the latest connections.
class Requests {
public:
    explicit Requests(std::uint16_t port) : port_(port) {}

    void Send(const std::string& request) {
        auto& pending = pending_.emplace_back(LoopbackSocket::ConnectFrom(port_, 0x7f000002 + sent_++ % 8));
        pending.Socket.Send(request);
        while (pending_.size() > 32) pending_.pop_front();
    }
    /// The bodies of the answers that have come whole since the last call.
    std::vector<std::string> Answers() {
        std::vector<std::string> bodies;
        for (auto& pending : pending_) {
            pending.Socket.Receive(pending.Answer);
            const auto end = pending.Answer.find("\r\n\r\n");
            const auto at = pending.Answer.find("Content-Length: ");
            if (end == std::string::npos || at == std::string::npos || pending.IsRead) continue;
            const auto size = std::stoul(pending.Answer.substr(at + 16));
            if (pending.Answer.size() < end + 4 + size) continue;
            bodies.push_back(pending.Answer.substr(end + 4, size));
            pending.IsRead = true;
        }
        return bodies;
    }
    void Clear() { pending_.clear(); }

private:
    struct Pending {
        LoopbackSocket Socket;
        std::string Answer;
        bool IsRead = false;
    };

    std::uint16_t port_;
    std::uint32_t sent_ = 0;
    std::deque<Pending> pending_;
};

class HostileSoak : public StandinFixture {};

using SteadyClock = std::chrono::steady_clock;

/// The resident memory of a process, in bytes.
std::size_t ResidentBytesOf(pid_t process) {
    std::ifstream status(fmt::format("/proc/{}/status", process));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6)) * 1024;
    }
    return 0;
}

/// The body of the answer to a request written by hand, sent to a port from an address of the loopback network.
std::string AskAt(std::uint16_t port, std::string_view request, std::uint32_t from = 0x7f000001) {
    const auto socket = LoopbackSocket::ConnectFrom(port, from);
    socket.Send(request);
    std::string answer;
    for (const auto until = SteadyClock::now() + std::chrono::seconds(5); SteadyClock::now() < until;) {
        const bool isOpen = socket.Receive(answer);
        const auto end = answer.find("\r\n\r\n");
        const auto at = ToLower(answer).find("content-length:");
        if (end != answer.npos && at != answer.npos) {
            const auto size = std::stoul(answer.substr(at + 15));
            if (answer.size() >= end + 4 + size) return answer.substr(end + 4, size);
        }
        if (!isOpen) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    throw IOException("The server has not answered.");
}

/// Milliseconds at the median, the 99th percentile and the most.
std::string Spread(std::vector<double> milliseconds) {
    if (milliseconds.empty()) return "none";
    std::ranges::sort(milliseconds);
    const auto at = [&](double part) {
        return milliseconds[std::min(milliseconds.size() - 1, static_cast<std::size_t>(part * milliseconds.size()))];
    };
    return fmt::format("{} requests, p50 {:.1f} ms, p99 {:.1f} ms, most {:.1f} ms", milliseconds.size(), at(0.5),
                       at(0.99), milliseconds.back());
}

double Percentile99(std::vector<double> milliseconds) {
    if (milliseconds.empty()) return 0;
    std::ranges::sort(milliseconds);
    return milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100)];
}

/// 31 accounts asking for a 65,000-byte custom state, each within its own allowance, held the program at a whole core:
/// another player's requests waited 1.3 s at the 99th percentile, and 0.8 GB stayed once they had gone. The program is
/// the one that is built, or the one that SCORVEX_STANDIN names; times are real.
TEST_F(HostileSoak, DISABLED_AnotherPlayerIsServedWhileManyAccountsAskForLargeCustomStates) {
    constexpr int attackers = 31;
    constexpr auto attackTime = std::chrono::seconds(20);
    std::filesystem::create_directories(folder_ / "shipped");
    std::ofstream(folder_ / "shipped/gamedata.gdjs") << SmallGameJson();
    const char* chosen = std::getenv("SCORVEX_STANDIN");
    Program program(folder_ / ".", options_.DataFolder, chosen ? chosen : "");
    const auto port = program.Port();

    const auto publicKey = RsaKeyPair::Generate().PublicKey;
    const auto registerFrom = [&](std::uint32_t from) {
        const auto reply = FromMessagePack<api::ApiResponse<api::AuthenticateResponse>>(AskAt(
            port,
            fmt::format("PUT /api/account?keyId={}&rsaPublicKey={} HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n",
                        Guid::NewGuid().ToString("N"), EscapeUriData(publicKey)),
            from));
        if (!reply.Result) throw IOException(OrEmpty(reply.Message));
        return OrEmpty(reply.Result->AuthToken);
    };
    const auto playerToken = registerFrom(0x7f000001);
    std::vector<std::string> tokens;
    for (int account = 0; account < attackers; ++account) tokens.push_back(registerFrom(0x7f000002 + account % 16));

    // Each attacker's channel stores its state, then asks for its account again and again, within its allowance, and
    // acknowledges what it has taken.
    const api::WebApiRequest getAccount{.Method = "GET", .Action = "Get"};
    const api::WebApiRequest setState{
        .Method = "POST", .Action = "Post", .Content = Value(ValueMap{{"TutorialStep", Noise(65'000, 94)}})};
    struct Attacker {
        std::unique_ptr<RawChannel> Channel;
        std::int32_t Sent = 0;
    };
    std::vector<Attacker> channels(attackers);
    std::atomic<bool> isAttacking = false;
    const auto openChannel = [&](int index) {
        auto& attacker = channels[index];
        attacker.Channel = std::make_unique<RawChannel>(port, tokens[index], Guid::NewGuid().ToString("N"));
        attacker.Sent = 1;
        attacker.Channel->Send(RequestOf(1, "CustomAccountState", AnyRecord(setState)));
    };
    for (int index = 0; index < attackers; ++index) openChannel(index);
    for (const auto until = SteadyClock::now() + std::chrono::seconds(2); SteadyClock::now() < until;) {
        for (auto& attacker : channels) attacker.Channel->Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto atStart = ResidentBytesOf(program.Process());

    // The other player asks for the status over HTTP, and for a room's status on its channel, every 20 ms.
    std::vector<double> quietTimes, attackTimes, attackStatusTimes;
    std::atomic<bool> isTiming = true;
    std::thread player([&] {
        RawChannel channel(port, playerToken, "player");
        std::int32_t number = 0;
        auto next = SteadyClock::now();
        while (isTiming) {
            auto& times = isAttacking ? attackTimes : quietTimes;
            const auto start = SteadyClock::now();
            AskAt(port, "GET /api/server/status HTTP/1.1\r\nHost: x\r\n\r\n");
            times.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
            if (isAttacking) attackStatusTimes.push_back(times.back());
            const auto asked = SteadyClock::now();
            channel.Send(RequestOf(++number, "Rooms", AnyRecord(api::RoomStatusRequest{.RoomId = "Matchmaker"})));
            const auto isAnswered = [&] {
                return std::ranges::any_of(channel.Received(), [&](const api::MessageEnvelope& envelope) {
                    return envelope.Type == api::MessageType::Response && envelope.Number == number;
                });
            };
            while (channel.Pump() && !isAnswered() && SteadyClock::now() - asked < std::chrono::seconds(5))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            times.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - asked).count());
            channel.Send({.Type = api::MessageType::Pong,
                          .Content = AnyRecord(api::PongResponse{.LastReceivedMessageNumber = number})});
            next += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next);
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(5));

    std::size_t peak = 0, reopened = 0, answers = 0, stateBytes = 0;
    isAttacking = true;
    const auto attackStart = SteadyClock::now();
    for (int tick = 0; SteadyClock::now() - attackStart < attackTime; ++tick) {
        for (int index = 0; index < attackers; ++index) {
            auto& attacker = channels[index];
            answers += CountOf(*attacker.Channel, api::MessageType::Response);
            for (const auto& envelope : attacker.Channel->Received()) {
                const auto* record = envelope.Content.If<AnyRecord>();
                if (const auto* account = record ? record->As<api::AccountResponse>() : nullptr)
                    stateBytes += ToMessagePack(*account).size();
            }
            attacker.Channel->ForgetReceived();
            if (!attacker.Channel->Pump()) {
                openChannel(index);
                ++reopened;
            }
            // 30 answers of 65 KB a second: 1.9 MB, within the 2 MiB of an account.
            if (tick % 10 < 3) attacker.Channel->Send(RequestOf(++attacker.Sent, "account", AnyRecord(getAccount)));
            if (tick % 10 == 9) {
                attacker.Channel->Send(
                    {.Type = api::MessageType::Pong,
                     .Content = AnyRecord(api::PongResponse{.LastReceivedMessageNumber = attacker.Sent})});
            }
        }
        peak = std::max(peak, ResidentBytesOf(program.Process()));
        std::this_thread::sleep_until(attackStart + tick * std::chrono::milliseconds(10));
    }
    isAttacking = false;
    for (auto& attacker : channels) attacker.Channel.reset();
    std::this_thread::sleep_for(std::chrono::seconds(15));
    isTiming = false;
    player.join();
    const auto atEnd = ResidentBytesOf(program.Process());

    const auto report = fmt::format(
        "outside the attack {}; during it {} (the status alone {}); {} channels opened again, {} answers, {} MB of "
        "accounts; memory {} MiB "
        "at the start, {} MiB at the most, {} MiB 15 s after",
        Spread(quietTimes), Spread(attackTimes), Spread(attackStatusTimes), reopened, answers, stateBytes / 1'000'000,
        atStart / MiB, peak / MiB, atEnd / MiB);
    RecordProperty("Served", report);
    fmt::print("{}\n", report);
    EXPECT_LT(Percentile99(attackTimes), 50) << "ms at the 99th percentile";
    EXPECT_LT(atEnd, atStart + 50 * MiB);
}

TEST_F(HostileSoak, DISABLED_EachAttackForTenSecondsWhileABotBattleGoesOn) {
    options_.MostConnections = 64;  // which a few accounts reach
    auto& victim = NewPlayer();
    auto& attacker = NewPlayer();
    const auto port = server_->Port();
    Channels channels(port, attacker.Session->AuthToken);

    // Accounts are free, and some attacks take several, each with an allowance of its own. Each has a custom state
    // that compresses little, which each `account/Get` brings.
    const ValueMap customState{{"TutorialStep", Noise(60'000, 94)}};
    std::vector<std::string> accomplices;
    for (int account = 0; account < 9; ++account) {
        auto& device = NewDevice(port);
        Register(device);
        ASSERT_TRUE(Await(device.Session->SetCustomAccountState(customState)).Success);
        accomplices.push_back(device.Session->AuthToken);
    }
    const auto channelsOf = [&](std::size_t each, bool reads = true) {
        std::deque<Channels> all;
        for (std::size_t index = 0; index < each * accomplices.size(); ++index) {
            all.emplace_back(port, accomplices[index % accomplices.size()], reads);
        }
        return all;
    };
    auto blind = channelsOf(1, false);
    std::vector<std::int32_t> blindSent(blind.size());
    auto several = channelsOf(3);
    auto texts = channelsOf(1);
    // Seven an account that only ping, beside its own client's channel.
    std::vector<std::unique_ptr<RawChannel>> pingers(7 * accomplices.size());
    const api::MessageEnvelope pong{.Type = api::MessageType::Pong, .Content = AnyRecord(api::PongResponse())};
    const api::WebApiRequest getAccount{.Method = "GET", .Action = "Get"};

    // What each attack sends, made once.
    std::vector<Bytes> early;  // numbered ahead of the first, which never comes
    for (std::int32_t number = 2; number <= api::MessageWindowSize; ++number) {
        early.push_back(NilsFrame(number, 1 << 16));
    }
    const auto costly = NilsFrame(1, api::MostEnvelopeValues - 16);
    std::vector<Bytes> paced;  // each within the allowance that a few seconds bring, ahead of the first
    for (std::int32_t number = 2; number <= 4; ++number) paced.push_back(NilsFrame(number, 200'000));
    std::size_t frames = 0;
    const auto large = api::EncodeEnvelope({.Destination = Noise(15 * MiB / 2, 26),
                                            .Type = api::MessageType::Pong,
                                            .Content = AnyRecord(api::PongResponse())});
    std::string lists = "[[]";
    while (lists.size() < 15 * MiB / 2) lists += ",[]";
    lists += "]";
    const std::string part(60'000, 'x');
    const auto reportBody =
        fmt::format("--b\r\nContent-Disposition: attachment; name=\"memorylogs.log\"\r\n\r\n{}\r\n\r\n--b--", part);
    std::deque<LoopbackSocket> sockets;
    const auto keepAtMost = [&](std::size_t count) {
        while (sockets.size() > count) sockets.pop_front();
    };
    std::size_t sent = 0;
    const auto roomId = attacker.City->RoomId;
    Requests requests(port);
    std::deque<RawChannel> visitors;
    const auto publicKey = RsaKeyPair::Generate().PublicKey;
    std::unique_ptr<RawChannel> held;

    // A player of its own starts the first mission, readies it and gives it up, again and again. It leaves each battle,
    // since its own client would keep every battle's world.
    auto& quitter = NewPlayer();
    int missionStep = 0;
    int givenUp = 0, visited = 0, comebacks = 0;
    Promise<api::BattleRoomResponse> started;
    Promise<Shared<BattleRoomClient>> joined;
    Promise<> loaded;
    const auto quit = [&] {
        switch (missionStep) {
            case 0:
                started = quitter.City->StartCampaignMission("TutorialMission1", quitter.Squad(), quitter.Car());
                return void(++missionStep);
            case 1:
                if (!started.IsCompleted()) return;
                joined = quitter.Session->JoinBattleRoomAsync(started.GetResult().BattleRoomId, *gameData_);
                return void(++missionStep);
            case 2:
                if (!joined.IsCompleted()) return;
                quitter.Battle = joined.GetResult();
                loaded = quitter.Battle->LoadWorld(services_);
                return void(++missionStep);
            case 3:
                if (!loaded.IsCompleted()) return;
                loaded.GetResult();
                quitter.Matchmaker->SetReady(true);
                return void(++missionStep);
            case 4:
                if (quitter.Field().Grid.GetMission().Round == 0) return;
                quitter.Battle->CommandProcessor->Execute(SurrenderCommand(quitter.Team(), SurrenderReason::Leave));
                return void(++missionStep);
            default:
                if (!quitter.Battle->Resolution.IsCompleted()) return;
                quitter.Battle->Dispose();
                missionStep = 0;
                ++givenUp;
        }
    };

    // The attacker's own battle, where it cheats: a fighter of the other side killed, on the battle as it stands.
    Await(attacker.City->StartCampaignMission("TutorialMission1", attacker.Squad(), attacker.Car()));
    EnterBattle(attacker);
    const auto battleId = attacker.Battle->RoomId;
    const Shared<Command> kill = std::make_shared<KillCommand>(attacker.LivingPlaycards(TeamId::Team2).at(0));
    const auto& revision = attacker.Battle->GameWorld->Revision();
    const api::battle_room::GameWorldUpdateRequest cheat{
        {}, {revision, Journal::ComputeHash(revision, *kill), attacker.Battle->GameWorld->Time.Span(), kill}};

    const std::vector<Attack> attacks = {
        {"early messages",
         [&] {
             auto [channel, isNew] = channels.Current();
             if (isNew) sent = 0;
             for (int count = 0; count < 4; ++count) channel.SendFrame(early[sent++ % early.size()]);
         },
         [&] { channels.Close(); }},
        {"unacknowledged answers",
         [&] {
             auto [channel, isNew] = channels.Current();
             if (isNew) {
                 sent = 1;
                 channel.Send(RequestOf(1, "Rooms", AnyRecord(api::JoinRoomRequest{.RoomId = roomId})));
             }
             for (int count = 0; count < 20; ++count) {
                 channel.Send(RequestOf(static_cast<std::int32_t>(++sent), roomId,
                                        AnyRecord(api::player_room::GameWorldStateRequest())));
             }
         },
         [&] { channels.Close(); }},
        {"refused battle commands",
         [&] {
             auto [channel, isNew] = channels.Current();
             if (isNew) {
                 sent = 1;
                 channel.Send(RequestOf(1, "Rooms", AnyRecord(api::JoinRoomRequest{.RoomId = battleId})));
             }
             for (int count = 0; count < 20; ++count) {
                 channel.Send(RequestOf(static_cast<std::int32_t>(++sent), battleId, AnyRecord(cheat)));
             }
         },
         [&] { channels.Close(); }},
        {"frames just under the limit",
         [&] {
             auto [channel, isNew] = channels.Current();
             for (int count = 0; count < 2; ++count) channel.SendFrame(costly);
         },
         [&] { channels.Close(); }},
        {"issue reports",
         [&] {
             for (int count = 0; count < 4; ++count) {
                 auto& socket = sockets.emplace_back(LoopbackSocket::ConnectFrom(port, 0x7f000002 + count));
                 socket.Send(
                     fmt::format("POST /api/issuereport?reporter={}@box&type=Improvement HTTP/1.1\r\nHost: x\r\n"
                                 "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: {}\r\n\r\n{}",
                                 Guid::NewGuid().ToString("N"), reportBody.size(), reportBody));
             }
             keepAtMost(32);
         },
         [&] { sockets.clear(); }},
        {"registrations that enter their cities and go",
         [&] {
             for (int count = 0; count < 4; ++count) {
                 requests.Send(
                     fmt::format("PUT /api/account?keyId={}&rsaPublicKey={} HTTP/1.1\r\nHost: x\r\n"
                                 "Content-Length: 0\r\n\r\n",
                                 Guid::NewGuid().ToString("N"), EscapeUriData(publicKey)));
             }
             for (const auto& answer : requests.Answers()) {
                 const auto reply = FromMessagePack<api::ApiResponse<api::AuthenticateResponse>>(answer);
                 if (!reply.Result) continue;
                 auto& visitor = visitors.emplace_back(port, *reply.Result->AuthToken);
                 ++visited;
                 const auto city = standin::Player::RoomIdOf(*reply.Result->AccountId);
                 visitor.Send(RequestOf(1, "Rooms", AnyRecord(api::JoinRoomRequest{.RoomId = city})));
                 visitor.Send(RequestOf(2, city, AnyRecord(api::player_room::GameWorldStateRequest())));
             }
             while (visitors.size() > 16) visitors.pop_front();
         },
         [&] {
             requests.Clear();
             visitors.clear();
         }},
        {"the first mission started and given up",
         [&] {
             for (int count = 0; count < 8; ++count) quit();
         },
         [&] {}},
        {"league tables",
         [&] {
             for (int count = 0; count < 8; ++count) {
                 requests.Send("GET /api/rating?seasonId=s&leagueId=l HTTP/1.1\r\nHost: x\r\n\r\n");
             }
             requests.Answers();
         },
         [&] { requests.Clear(); }},
        {"a channel taken up again and again",
         [&] {
             if (!held) {
                 held = std::make_unique<RawChannel>(port, attacker.Session->AuthToken, "held");
                 held->Send(RequestOf(1, "Rooms", AnyRecord(api::JoinRoomRequest{.RoomId = roomId})));
                 for (std::int32_t number = 2; number <= 40; ++number) {
                     held->Send(RequestOf(number, roomId, AnyRecord(api::player_room::GameWorldStateRequest())));
                 }
                 return;
             }
             held = std::make_unique<RawChannel>(port, attacker.Session->AuthToken, "held");
             ++comebacks;
         },
         [&] { held.reset(); }},
        {"idle connections",
         [&] {
             for (int count = 0; count < 12; ++count) sockets.push_back(LoopbackSocket::Connect(port));
             keepAtMost(64);
         },
         [&] { sockets.clear(); }},
        {"blind acknowledgements",
         [&] {
             // An answer every other frame, 1.3 MB a second, stays within each account's allowance.
             if (frames++ % 2 != 0) return;
             for (std::size_t index = 0; index < blind.size(); ++index) {
                 auto [channel, isNew] = blind[index].Current();
                 auto& number = blindSent[index];
                 if (isNew) number = 0;
                 channel.Send(RequestOf(++number, "account", AnyRecord(getAccount)));
                 channel.Send({.Type = api::MessageType::Pong,
                               .Content = AnyRecord(api::PongResponse{.LastReceivedMessageNumber = number + 1})});
             }
         },
         [&] {
             for (auto& each : blind) each.Close();
         }},
        {"early messages paced and released together",
         [&] {
             auto [channel, isNew] = channels.Current();
             if (isNew) sent = frames = 0;
             if (frames++ % 160 != 0) return;  // 3.2 s, which pays for one
             if (sent < paced.size()) return channel.SendFrame(paced[sent++]);
             channel.Send(RequestOf(1, "Rooms", AnyRecord(api::RoomStatusRequest{.RoomId = "Matchmaker"})));
             channels.Close();
         },
         [&] { channels.Close(); }},
        {"channels that only ping",
         [&] {
             for (std::size_t index = 0; index < pingers.size(); ++index) {
                 auto& pinger = pingers[index];
                 if (pinger && pinger->Pump()) {
                     pinger->Send(pong);
                 } else {
                     pinger = std::make_unique<RawChannel>(port, accomplices[index % accomplices.size()],
                                                           Guid::NewGuid().ToString("N"));
                 }
             }
         },
         [&] { std::ranges::fill(pingers, nullptr); }},
        {"large messages",
         [&] {
             // One channel after another sends one, each account's 4 s apart, within its allowance; each pongs to
             // stay open.
             const auto slot = frames++ % 600;
             for (std::size_t index = 0; index < several.size(); ++index) {
                 auto [channel, isNew] = several[index].Current();
                 const auto turn = index % accomplices.size() * 7 + index / accomplices.size() * 200;
                 slot == turn ? channel.SendFrame(large) : channel.Send(pong);
             }
         },
         [&] {
             for (auto& each : several) each.Close();
         }},
        {"large text messages",
         [&] {
             const auto slot = frames++ % 200;
             for (std::size_t index = 0; index < texts.size(); ++index) {
                 auto [channel, isNew] = texts[index].Current();
                 if (slot == 20 * index) channel.SendFrame(ByteView(lists), true);
             }
         },
         [&] {
             for (auto& each : texts) each.Close();
         }},
    };

    const Attack* current = nullptr;
    std::size_t peak = 0;
    eachFrame_ = [&] {
        if (current) current->Step();
        peak = std::max(peak, ResidentBytes());
    };

    // The player passes each turn after a while, and the bot wins in the end.
    Stopwatch sinceTurn;
    bool hadTurn = false;
    const auto act = [&] {
        const bool hasTurn = victim.HasTurn();
        if (hasTurn && !hadTurn) sinceTurn.Restart();
        hadTurn = hasTurn;
        if (hasTurn && sinceTurn.Elapsed() >= TimeSpan::FromSeconds(3)) {
            victim.Battle->CommandProcessor->Execute(EndTurnCommand(victim.Team()));
            hadTurn = false;
        }
    };

    const auto atStart = ResidentBytes();
    for (const auto& attack : attacks) {
        current = &attack;
        const Stopwatch watch;
        const auto start = std::chrono::steady_clock::now();
        int battles = 0;
        while (watch.Elapsed() < AttackTime) {
            Search(victim);
            AcceptMatch(victim);
            Begin({&victim});
            StepUntil([&] {
                if (!victim.Battle->Resolution.IsCompleted()) act();
                return victim.Battle->Resolution.IsCompleted();
            });
            EXPECT_EQ(victim.Battle->Resolution.GetResult().WinningTeam,
                      (victim.Team() == TeamId::Team1 ? TeamId::Team2 : TeamId::Team1))
                << attack.Name;
            victim.Battle->Dispose();
            Sync(victim);
            ++battles;
        }
        current = nullptr;
        attack.Stop();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        RecordProperty(attack.Name, fmt::format("{} battles, {} MiB at most, {:.1f} s of real time", battles,
                                                peak / MiB, spent.count()));
        EXPECT_LT(peak, 200 * MiB) << "after " << attack.Name;
    }
    RecordProperty("Attackers", fmt::format("{} accounts registered, {} of them in their cities; {} missions given up; "
                                            "{} comebacks",
                                            server_->AccountIds().size(), visited, givenUp, comebacks));
    EXPECT_GT(givenUp, 10);
    EXPECT_THAT(ServerErrors(), testing::IsEmpty());

    // What the attacks took goes back once they have stopped.
    Pass(TimeSpan::FromSeconds(15));
    const auto atEnd = ResidentBytes();
    RecordProperty("Memory", fmt::format("{} MiB before the attacks, {} MiB after", atStart / MiB, atEnd / MiB));
    EXPECT_LT(atEnd, atStart + 16 * MiB);
    Await(victim.City->RequestBattleRoom());
}

}  // namespace
}  // namespace scorvex::test
