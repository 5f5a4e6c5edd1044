#include <csignal>
#include <fstream>
#include <random>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "client/net/bus/message_broker.h"
#include "shared/commands/strategy/shop_commands.h"
#include "tests/standin/faulty_proxy.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/base/paths.h"

namespace scorvex::test {
namespace {

using Echo = api::player_room::GameWorldUpdateEvent;

constexpr int PartsPerLot = 5;

class StandinBadNetwork : public StandinFixture, public testing::WithParamInterface<ConnectionTransport> {};

TEST_P(StandinBadNetwork, AThousandCommandsArriveOnceAndInOrder) {
    constexpr std::size_t commandCount = 1000;
    StartServer();
    FaultyProxy proxy(server_->Port(), 2026);
    eachFrame_ = [&] { proxy.Step(); };
    auto& device = NewDevice(proxy.Port());

    // The other transport leads nowhere, so the session cannot escape to it.
    const bool polls = GetParam() == ConnectionTransport::HttpPolling;
    if (polls) device.Settings->WebSocket = "ws://127.0.0.1:1/";
    Register(device);
    if (!polls) device.Settings->Http = "http://127.0.0.1:1/";
    frameTime_ = TimeSpan::FromMilliseconds(100);
    EnterCity(device);
    EXPECT_EQ(device.Session->InitialConnection.GetResult(), GetParam());

    const auto world = device.City->GameWorld;
    std::vector<std::string> executed;
    std::vector<std::string> echoed;
    const auto watch = MessageBroker::Strategy.Receive<Echo>().Subscribe(
        [&](const Echo& echo) { echoed.push_back(*echo.ToRevision); });

    proxy.IsFaulty = true;
    while (executed.size() < commandCount) {
        executed.push_back(device.City->CommandProcessor->Execute(PurchaseItemCommand("Parts", 1)).ToRevision());
        Pass(TimeSpan::FromMilliseconds(700));
    }
    StepUntil([&] { return echoed.size() >= commandCount; });
    proxy.IsFaulty = false;
    Await(device.City->RequestBattleRoom());  // whatever else was on its way has come by now

    EXPECT_TRUE(echoed == executed);
    EXPECT_EQ(device.City->GameWorld, world) << "The world had to be reloaded.";
    EXPECT_EQ(server_->WorldRevision(device.Session->AccountId), world->Revision());
    EXPECT_GT(proxy.Cuts + proxy.Stalls + proxy.Refusals, 5);
    RecordProperty("Faults", fmt::format("{} cuts, {} stalls, {} refusals", proxy.Cuts, proxy.Stalls, proxy.Refusals));

    device.Settings->PointAt(server_->Port());
    LogIn(device);
    EXPECT_EQ(device.Quantity("WeaponParts"), commandCount * PartsPerLot);
}

INSTANTIATE_TEST_SUITE_P(, StandinBadNetwork,
                         testing::Values(ConnectionTransport::WebSockets, ConnectionTransport::HttpPolling),
                         [](const auto& run) { return std::string(EnumName(run.param)); });

/// A running scorvex-standin, which ends by SIGKILL.
class Program {
public:
    Program(std::string contentFolder, std::string dataFolder) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw IOException("No pipe to the program.");
        std::vector<std::string> words{
            BuildPath("bin/scorvex-standin"), "--port", "0", "--data-dir", dataFolder, "--content-dir", contentFolder};
        std::vector<char*> arguments;
        for (auto& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        const int error = posix_spawn(&process_, arguments[0], &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        for (char next = 0; read(ends[0], &next, 1) == 1 && next != '\n';) FirstLine += next;
        close(ends[0]);
        if (error != 0) throw IOException("The program did not start.");
    }

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ~Program() {
        kill(process_, SIGKILL);
        waitpid(process_, nullptr, 0);
    }

    std::string FirstLine;

    std::uint16_t Port() const {
        return static_cast<std::uint16_t>(std::stoi(FirstLine.substr(FirstLine.rfind(':') + 1)));
    }

private:
    pid_t process_ = 0;
};

using StandinProgram = StandinFixture;

TEST_F(StandinProgram, KeepsEveryEchoedCommandWhenItIsKilled) {
    std::filesystem::create_directories(folder_ / "shipped");
    std::ofstream(folder_ / "shipped/gamedata.gdjs") << SmallGameJson();
    std::optional<Program> program(std::in_place, folder_ / ".", options_.DataFolder);
    ASSERT_THAT(program->FirstLine, testing::MatchesRegex("http://127.0.0.1:[0-9]+/"));

    // The program keeps real time, so ours must not race ahead of its pings.
    frameTime_ = TimeSpan::FromMilliseconds(1);
    auto& device = NewDevice(program->Port());
    Register(device);
    EnterCity(device);

    int echoed = 0;
    const auto watch = MessageBroker::Strategy.Receive<Echo>().Subscribe([&](const Echo&) { ++echoed; });
    std::mt19937 random(2026);
    for (int round = 0; round < 6; ++round) {
        const auto kept = device.Quantity("WeaponParts") / PartsPerLot;
        int sent = echoed = 0;
        const auto sendSome = [&] {
            for (auto count = 1 + random() % 20; count > 0; --count, ++sent) {
                device.City->CommandProcessor->Execute(PurchaseItemCommand("Parts", 1));
            }
            Step();
            clock_.Advance(PlayerRoomClient::FlushDelay);
            for (auto frames = 1 + random() % 6; frames > 0; --frames) Step();
        };
        sendSome();
        StepUntil([&] { return echoed > 0; });
        for (auto bursts = 1 + random() % 8; bursts > 0; --bursts) sendSome();

        program.reset();
        Pass(TimeSpan::FromMilliseconds(200));  // echoes that were on their way count too
        program.emplace(folder_ / ".", options_.DataFolder);
        device.Settings->PointAt(program->Port());
        LogIn(device);

        EXPECT_GE(device.Quantity("WeaponParts") / PartsPerLot, kept + echoed);
        EXPECT_LE(device.Quantity("WeaponParts") / PartsPerLot, kept + sent);
    }
}

}  // namespace
}  // namespace scorvex::test
