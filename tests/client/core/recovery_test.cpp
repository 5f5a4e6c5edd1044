// Recovering from a lost session and from damaged files, against the local game server.

#include <fstream>

#include <gmock/gmock.h>

#include "client/core/loading/game_settings.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/net/rest/server_api.h"
#include "engine/device/device.h"
#include "shared/server_api/web_api_messages.h"
#include "tests/support/base/paths.h"
#include "tests/support/client/game.h"

namespace scorvex::test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// Nothing listens there.
constexpr const char* DeadAddress = "http://127.0.0.1:1/";

class RecoveryTest : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp also keeps the test body from running, so without the scene the
        // tests are reported as skipped, not failed.
        if (!std::filesystem::exists(SourcePath("content/assets/Scenes/ObbLoader.yaml"))) {
            GTEST_SKIP() << "the whole client needs its first scene";
        }
    }

    ConnectionService& Watchdog() const { return game.Core().ConnectionService; }

    /// Runs for that long, and tells whether the session counted as connected in any frame.
    bool EverConnectedWithin(double seconds) {
        // Once set, the flag stays set, so a connection that lasts a single frame is caught even
        // if it is lost again. The loop always runs its full time.
        bool connected = false;
        for (int frame = 0; frame < seconds * Game::FramesPerSecond; ++frame) {
            game.Wait(1.0 / Game::FramesPerSecond);
            connected = connected || Watchdog().GameState() == ConnectionState::Connected;
        }
        return connected;
    }

    Game game;
};

TEST_F(RecoveryTest, AServerOfAnotherVersionNeverGivesAConnectedSessionWithoutAWorld) {
    game.LogIn();
    auto& status = game.Server().Status();
    // Kept so that the server can become the matching one again later in the test.
    const auto codeHash = status.CodeHash;
    status.CodeHash = "another build";
    Watchdog().GoToReconnect();
    EXPECT_FALSE(EverConnectedWithin(40)) << "each rebuild ends before the world, and so fails";
    EXPECT_THAT(game.TakeErrors(), Not(Contains(HasSubstr("not ready or disposed"))))
        << "nothing reads a world that the rebuild has not loaded";

    // The client is not told to reconnect a second time: its own repeated rebuilds must find that
    // the server matches again.
    status.CodeHash = codeHash;
    game.WaitUntil("the session again", [&] { return game.IsConnected(); }, 60);
    // Being connected is not enough, the world must be loaded as well.
    EXPECT_TRUE(Watchdog().StrategyGameInstance->HasWorld());
    game.TakeErrors();
}

TEST_F(RecoveryTest, ARebuildAsksTheAddressInForceAndMovesOnAfterAFailure) {
    game.LogIn();
    auto& settings = *Watchdog().GameSettings;
    // Read before the list is replaced, because the dead address then becomes the first one.
    const auto address = settings.GetServerAddressOrDefault();
    settings.ServersAddresses = {DeadAddress, address};
    // The api gets its own copy of the settings, so later changes to the live settings do not
    // reach it.
    Watchdog().ServerApi = std::make_shared<ServerApi>(std::make_shared<GameSettings>(settings));  // a dead one

    Watchdog().GoToReconnect();
    game.WaitUntil("the session at the second address", [&] { return game.IsConnected(); }, 60);
    // The live settings must have moved on to the second entry, so that later requests do not
    // begin at the dead one.
    EXPECT_EQ(settings.GetServerAddressOrDefault(), address);
    game.TakeErrors();
}

TEST_F(RecoveryTest, AServerThatHasGoneIsNamedSoOnceTheSessionIsGivenUpAndNoLongerOnceItIsBack) {
    game.LogIn();
    // The limit of 25 s covers the 18 s of silence and leaves 7 s for the status request to fail.
    game.StopServer();
    // The session is given up after 18 s of silence, and the first rebuild asks for the server's status at once.
    game.WaitUntil("the notice", [&] { return game.TryFind("UiConnectionIndicator/ServerUnavailable"); }, 25);
    EXPECT_NE(game.TryFind("UiConnectionIndicator/WaitingIndicator"), nullptr) << "and the game waits for it";

    game.StartServer();
    game.WaitUntil("the session again", [&] { return game.IsConnected(); }, 60);
    EXPECT_EQ(game.TryFind("UiConnectionIndicator/ServerUnavailable"), nullptr);
    game.TakeErrors();
}

TEST_F(RecoveryTest, AStoredCopyOfTheGameDataThatCannotBeReadIsSetAsideForAnother) {
    // The damaged file is named after the hash that the server announces, so by name and
    // preference it looks like exactly the copy that is wanted. Only reading it shows the damage.
    const std::string hash = OrEmpty(game.Server().Status().GameDataHash);
    ASSERT_FALSE(hash.empty());
    const auto plantDamagedCopy = [&] {
        const auto folder = game.DataFolder() / "GameData";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (hash + ".json")) << "{ damaged";
        engine::Device::Current().GetPreferences().SetString("GameDataHash", hash);
    };
    game.LogIn({.Prepare = plantDamagedCopy});  // fails unless the damaged copy is given up
    EXPECT_TRUE(game.IsConnected());
    game.TakeErrors();
}

TEST_F(RecoveryTest, ALoginThatKeepsFailingIsTriedAgainOnlyAfterAWait) {
    game.LogIn();
    game.Quit();
    // Drops the errors of the first run, so that the count below covers only the second launch.
    game.TakeErrors();
    // The keys are overwritten while the client is not running, so the next launch reads the
    // damaged ones.
    for (const auto& key : std::filesystem::directory_iterator(game.DataFolder() / "keys")) {
        std::ofstream(key.path(), std::ios::trunc) << "AAAA";  // the stored account's key no longer answers
    }

    game.Launch();
    game.Wait(30);
    EXPECT_FALSE(game.IsConnected());
    const auto errors = game.TakeErrors();
    const auto tries = std::ranges::count_if(
        errors, [](const std::string& error) { return error.find("Infinity Login error login") != std::string::npos; });
    EXPECT_GE(tries, 2) << "it is tried again";
    // The launch is watched for 30 s. With at least 2 s between tries, no more than about 30 / 2 =
    // 15 fit in, while a client trying again every frame would log far more.
    EXPECT_LE(tries, 15) << "after a wait of 2 s and more";
}

}  // namespace
}  // namespace scorvex::test
