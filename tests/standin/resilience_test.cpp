/*
 * Runs real client sessions while the line or the server itself fails, and checks that purchases
 * are neither lost nor doubled. Both tests execute commands on the client, collect the server's
 * echoes from the message broker, and then log in again to compare quantities with what the server
 * has kept. The first puts a faulty proxy before a server in this process; the second ends a
 * separate server program again and again over one data folder.
 */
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
#include "tests/standin/standin_program.h"
#include "tests/support/base/paths.h"

namespace scorvex::test {
namespace {

using Echo = api::player_room::GameWorldUpdateEvent;

// Turns quantities into purchases and back: 1000 purchases of "Parts" must add up to 5000
// WeaponParts.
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
    // Spoiled only after Register, which still needs the HTTP address even when the session is to
    // use WebSockets.
    if (!polls) device.Settings->Http = "http://127.0.0.1:1/";
    frameTime_ = TimeSpan::FromMilliseconds(100);
    EnterCity(device);
    EXPECT_EQ(device.Session->InitialConnection.GetResult(), GetParam());

    const auto world = device.City->GameWorld;
    std::vector<std::string> executed;
    std::vector<std::string> echoed;
    const auto watch = MessageBroker::Strategy.Receive<Echo>().Subscribe(
        [&](const Echo& echo) { echoed.push_back(*echo.ToRevision); });

    // The faults start once the city is entered, so they strike commands and echoes rather than
    // the login.
    proxy.IsFaulty = true;
    while (executed.size() < commandCount) {
        executed.push_back(device.City->CommandProcessor->Execute(PurchaseItemCommand("Parts", 1)).ToRevision());
        Pass(TimeSpan::FromMilliseconds(700));
    }
    // An echo too many also ends this wait, and then shows up in the comparison below instead of
    // hanging the test.
    StepUntil([&] { return echoed.size() >= commandCount; });
    proxy.IsFaulty = false;
    Await(device.City->RequestBattleRoom());  // whatever else was on its way has come by now

    // Comparing the whole lists of revisions catches a lost, a repeated and a swapped command
    // alike.
    EXPECT_TRUE(echoed == executed);
    EXPECT_EQ(device.City->GameWorld, world) << "The world had to be reloaded.";
    EXPECT_EQ(server_->WorldRevision(device.Session->AccountId), world->Revision());
    // Without at least six faults the run would say little about a bad network.
    EXPECT_GT(proxy.Cuts + proxy.Stalls + proxy.Refusals, 5);
    RecordProperty("Faults", fmt::format("{} cuts, {} stalls, {} refusals", proxy.Cuts, proxy.Stalls, proxy.Refusals));

    // Goes round the proxy and mends the address spoiled above; the new login then loads the
    // quantity from the server, not from the client's own reckoning.
    device.Settings->PointAt(server_->Port());
    LogIn(device);
    EXPECT_EQ(device.Quantity("WeaponParts"), commandCount * PartsPerLot);
}

INSTANTIATE_TEST_SUITE_P(, StandinBadNetwork,
                         testing::Values(ConnectionTransport::WebSockets, ConnectionTransport::HttpPolling),
                         [](const auto& run) { return std::string(EnumName(run.param)); });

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
        // Resets both counters, so each round counts from the quantity in `kept`.
        int sent = echoed = 0;
        const auto sendSome = [&] {
            for (auto count = 1 + random() % 20; count > 0; --count, ++sent) {
                device.City->CommandProcessor->Execute(PurchaseItemCommand("Parts", 1));
            }
            Step();
            // Jumps over the client's flush delay so that the waiting commands go out; the one to
            // six frames after it vary how far they get.
            clock_.Advance(PlayerRoomClient::FlushDelay);
            for (auto frames = 1 + random() % 6; frames > 0; --frames) Step();
        };
        sendSome();
        // At least one echo makes the lower bound below stricter than `kept` alone.
        StepUntil([&] { return echoed > 0; });
        for (auto bursts = 1 + random() % 8; bursts > 0; --bursts) sendSome();

        program.reset();
        Pass(TimeSpan::FromMilliseconds(200));  // echoes that were on their way count too
        program.emplace(folder_ / ".", options_.DataFolder);
        device.Settings->PointAt(program->Port());
        LogIn(device);

        // An echo is a promise, while a command without one may or may not have been stored. With
        // 10 lots kept, 12 echoed and 30 sent, anything from 22 to 40 is right.
        EXPECT_GE(device.Quantity("WeaponParts") / PartsPerLot, kept + echoed);
        EXPECT_LE(device.Quantity("WeaponParts") / PartsPerLot, kept + sent);
    }
}

}  // namespace
}  // namespace scorvex::test
