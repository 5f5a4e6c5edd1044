// The whole client against the local game server, without a window: the road from the first frame to a session.

#include <fstream>

#include <gmock/gmock.h>

#include "base/build_parameters.h"
#include "client/app/obb_loader.h"
#include "client/core/services/analytics/analytics_helper.h"
#include "client/core/services/analytics/analytics_services.h"
#include "client/core/services/store/purchases.h"
#include "client/core/session/strategy_game_instance.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/session_events.h"
#include "client/screens/hub/hub_state.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/rating_helper.h"
#include "client/ui/notices/connection_indicator.h"
#include "engine/device/device.h"
#include "engine/ui/label.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/model/precompiled_strings.h"
#include "shared/data/strategy/purchases.h"
#include "shared/server_api/account_messages.h"
#include "shared/server_api/web_api_messages.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/support/client/game.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

// Each test gets a Game of its own, with server and data folder. Launch starts the client and
// leaves the waiting to the test, while LogIn goes on until there is a session. TakeErrors hands
// over the errors logged so far and forgets them, so a check covers what happened since the last
// call.
class StartupTest : public testing::Test {
protected:
    StartupTest() {
        game.WaitPace = 4;  // nobody presses while the client waits, so game time may pass four frames at once
    }

    /// Runs until the start-up has shown the notice of that name.
    void WaitForNotice(std::string_view notice) {
        // Notices are looked up as children of the connection indicator, so the name is the node's
        // name and may be a longer path.
        game.WaitUntil(notice, [&] { return game.TryFind("UiConnectionIndicator/" + std::string(notice)) != nullptr; });
    }

    /// Has the server hand out game data that is not the shipped copy, which the client then stores.
    void ServeOtherGameData() {
        game.StopServer();
        // One more line break makes the copy differ from the shipped one while its content still
        // reads the same. The change is made while the server is down, so that it starts with it.
        game.ServerOptions.GameData += "\n";
        game.StartServer();
    }

    /// Each stored copy of the game data, with the time it was written.
    std::vector<std::pair<std::string, std::filesystem::file_time_type>> StoredGameData() const {
        // The write times let a test tell a copy that was kept from one that was fetched again
        // with the same content. The folder has to exist, or the iterator throws.
        std::vector<std::pair<std::string, std::filesystem::file_time_type>> files;
        for (const auto& entry : std::filesystem::directory_iterator(game.DataFolder() / "GameData")) {
            files.emplace_back(entry.path().filename().string(), entry.last_write_time());
        }
        return files;
    }

    Game game;
};

TEST_F(StartupTest, AFirstStartRegistersAndTheNextLogsInByItsKey) {
    // With the shipped data nothing would be stored, and the comparison between the two starts
    // would have nothing to compare.
    ServeOtherGameData();
    game.LogIn();
    ASSERT_THAT(game.Server().AccountIds(), SizeIs(1));
    const std::string account = game.Core().AccountId();
    EXPECT_EQ(account, game.Server().AccountIds().front());
    game.Screenshot("startup-loading");
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
    game.Wait(3);  // for the answers to what the first screen asks; a request cut off by the end fails, and says so
    std::vector<ConnectionState> states;
    // Subscribed just before the end, so the list holds only the states that closing the client
    // brings about.
    const auto watch = MessageBroker::Ui.Receive<UiConnectionStateChangedEvent>().Subscribe(
        [&](const auto& event) { states.push_back(event.ConnectionState); });
    game.Quit();
    EXPECT_THAT(states, IsEmpty()) << "the rooms that end with the program are not taken for a lost session";
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
    const auto stored = StoredGameData();
    ASSERT_THAT(stored, SizeIs(1));

    // The same data folder is used again, so the client finds the key that the first start left
    // there.
    game.LogIn();
    EXPECT_EQ(game.Core().AccountId(), account);
    EXPECT_EQ(StoredGameData(), stored) << "the stored game data was used, not fetched and written again";
    EXPECT_THAT(game.Server().AccountIds(), SizeIs(1)) << "the second start registered again";
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(StartupTest, TheStartUpHandsOverToTheHub) {
    // A release build sends a new player into the tutorial unasked, so its first screen is not the hub.
    if (!BuildParameters::IsTestBuild) GTEST_SKIP() << "only a test build lets a new player skip the tutorial";
    game.Play();
    EXPECT_TRUE(game.Core().UiService.UiStateMachine->IsCurrentState<UiMainState>());
    EXPECT_NE(game.TryFind("UiMatchmakerCanvas/BattleButton"), nullptr);
    EXPECT_EQ(game.TryFind("UiLoadingCanvas/Bar1"), nullptr) << "the loading screen has made way";
    game.Screenshot("startup-hub");
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(StartupTest, TheShippedGameDataServesWhenTheServerHasTheSame) {
    game.LogIn();
    // The server's game data is unchanged here, so the client can go on with its own copy and the
    // folder stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(game.DataFolder() / "GameData")) << "nothing was fetched";
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(StartupTest, AFirstStartWaitsForConsentAndStoresIt) {
    game.Launch({.HasConsented = false});
    WaitForNotice("AskPermition");
    game.Screenshot("startup-consent");
    // The client must not connect while the question is open; the session comes only after the
    // click.
    EXPECT_FALSE(game.IsConnected());
    game.Click("AskPermition/Window/Buttons/AskPermitionButton");
    game.WaitUntil("the session", [&] { return game.IsConnected(); });
    // The answer is written to the preferences, where a later start can find it.
    EXPECT_EQ(engine::Device::Current().GetPreferences().GetString("newUser"), "no");
    EXPECT_EQ(game.TryFind("UiConnectionIndicator/AskPermition"), nullptr);
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(StartupTest, AMissingExpansionFileIsFetchedAfterTwoNoticesAndThenTheGameStarts) {
    int fetches = 0;
    game.Launch({.Prepare = [&] {
        auto& downloader = engine::Engine::Current().AddService<ObbDownloader>();
        downloader.IsAvailable = true;
        // The original function is kept inside the new one. Until the first fetch there is no
        // path; afterwards the shipped one is returned, as if the download had put the file in
        // place.
        downloader.GetMainObbPath = [&, shipped = downloader.GetMainObbPath] {
            return fetches > 0 ? shipped() : std::string();
        };
        downloader.FetchObb = [&] { ++fetches; };
    }});
    const auto title = [&] { return game.Find("ObbProblemsWindow/Window/Title").GetComponent<engine::Label>()->Text; };
    const char* button = "ObbProblemsWindow/Window/Buttons/ObbProblemsWindowButton";
    WaitForNotice("ObbProblemsWindow");
    game.Screenshot("startup-expansion-file");
    EXPECT_EQ(title(), LocalizedStringsPrecompiled::GetString(PrecompiledStringId::obbReadPermissionTitle));
    game.Click(button);
    // Both notices use the same window and button and differ in their title, so waiting for the
    // window would not tell them apart. The pause gives the second title time to appear.
    game.Wait(1);
    EXPECT_EQ(title(), LocalizedStringsPrecompiled::GetString(PrecompiledStringId::obbWritePermissionTitle));
    EXPECT_EQ(fetches, 0) << "the file is fetched only after both notices";
    game.Click(button);

    game.WaitUntil("the session", [&] { return game.IsConnected(); });
    EXPECT_EQ(fetches, 1);
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(StartupTest, TheServerGoingAwayAndComingBackEndsInARestoredSessionWithNothingLost) {
    game.LogIn();
    game.WaitUntilSynced();
    const std::string account = game.Core().AccountId();
    // The quantity is read through the core each time and no world is held on to, so it can be
    // asked again after the session was restored.
    const auto money = [&] { return game.Core().StrategyGameService.GameWorld->Strategy().Items.GetQuantity("Money"); };
    const auto before = money();

    PurchaseItemCommand collect;
    collect.ShopLotId = "MoneyExchange";
    collect.Count = 1;
    ASSERT_TRUE(game.Core().StrategyGameService.TryExecute(std::move(collect)).has_value());
    // The command must have reached the server before it stops, since the test is about keeping
    // work that was done.
    game.WaitUntilSynced();
    game.StopServer();
    game.WaitUntil("the loss of the session", [&] { return !game.IsConnected(); });
    game.StartServer();
    // Reconnecting takes several attempts, so this wait gets a limit of its own.
    game.WaitUntil("the session again", [&] { return game.IsConnected(); }, 120);
    game.WaitUntilSynced();

    EXPECT_EQ(game.Core().AccountId(), account);
    EXPECT_THAT(game.Server().AccountIds(), SizeIs(1));
    // One exchange brings 25. A lost command would leave the old amount, and one replayed after
    // the reconnection would make it 50.
    EXPECT_EQ(money(), before + 25) << "the exchange is kept, and ran once";
    // Equal revisions show that client and server agree on the whole history, not just on the
    // money.
    EXPECT_EQ(game.Core().StrategyGameService.GameWorld->Revision(), game.Server().WorldRevision(account));
    game.TakeErrors();  // the failed reconnections are logged on the way
}

TEST_F(StartupTest, AStartAgainstAServerThatIsNotThereSaysSoPlainly) {
    game.StopServer();
    game.Launch();
    WaitForNotice("ServerUnavailable");
    // Leaves time for further attempts, so that a repeated error would show up in the count below.
    game.Wait(10);
    const auto errors = game.TakeErrors();
    ASSERT_THAT(errors, SizeIs(1)) << "the first failure is said, and the tries after it are not repeated as errors";
    // The address may differ from run to run, so the pattern accepts any. It has to match the
    // whole text, hence the free beginning.
    EXPECT_THAT(errors[0],
                testing::MatchesRegex(".*The game server at 'http://[^']+' does not answer: Connection refused"));
}

TEST_F(StartupTest, ALoginThatTakesTooLongIsGivenUpForANewAttempt) {
    // Registers the account beforehand, so that the login given up below is that of a known player
    // and the count of accounts can show a second registration.
    game.LogIn();
    game.Quit();
    game.TakeErrors();

    game.Launch();
    // The core may not exist yet in the first frames, so it is looked up on each try. The server
    // must stall after the instance was made but before the login is through.
    game.WaitUntil("the game instance", [&] {
        const auto* core = game.FindCore();
        return core && core->ConnectionService.StrategyGameInstance;
    });
    // The handle does not keep the instance alive; it turns false once the instance is destroyed.
    const engine::Handle<StrategyGameInstance> first = game.Core().ConnectionService.StrategyGameInstance;
    game.IsServerStalled = true;
    // The first attempt ends after 10 s and the second starts at 12 s, so at 15 s the old instance
    // is gone and the second attempt is still within its own 10 s.
    game.Wait(15);  // the attempt has 10 s, and the next one begins 2 s later
    EXPECT_FALSE(first) << "the new attempt has ended the old one's instance";
    game.IsServerStalled = false;

    game.WaitUntil("the session", [&] { return game.IsConnected(); }, 90);
    EXPECT_THAT(game.Server().AccountIds(), SizeIs(1));
    game.TakeErrors();  // the stalled requests time out
}

/// Registers, and has the server lock the account.
void LockAccount(Game& game, api::AccountLockStatus status) {
    // There is no account to lock before the first login. The client quits at the end so that the
    // next launch is the one to meet the lock.
    game.LogIn();
    api::AccountLockStateInfo lock;
    lock.Status = status;
    game.Server().SetLockState(game.Core().AccountId(), lock);
    game.Quit();
}

TEST_F(StartupTest, AClosedServerAWrongVersionAndABanEachEndInTheirNotice) {
    struct Case {
        const char* Name;
        std::function<void(Game&)> Arrange;
        const char* Notice;
    };
    // A temporary lock shows the same window as maintenance, while a ban and a deleted account
    // each have their own.
    const Case cases[] = {
        {"maintenance", [](Game& g) { g.Server().Status().Mode = api::ServerMode::Maintenance; }, "MaintenanceWindow"},
        {"wrong version", [](Game& g) { g.Server().Status().CodeHash = "another build"; },
         "VersionCheckFailed/EmptyWindow"},
        {"ban", [](Game& g) { LockAccount(g, api::AccountLockStatus::Banned); }, "Banned"},
        {"deleted account", [](Game& g) { LockAccount(g, api::AccountLockStatus::Deleted); }, "UserDeletedWindow"},
        {"locked account", [](Game& g) { LockAccount(g, api::AccountLockStatus::TemporaryLocked); },
         "MaintenanceWindow"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // Each case has its own game, so a lock or server status from one cannot decide the next.
        // The waiting is written out below because the fixture's helper looks at the fixture's
        // game.
        Game fresh;
        test.Arrange(fresh);
        fresh.Launch();
        fresh.WaitUntil(test.Notice,
                        [&] { return fresh.TryFind(std::string("UiConnectionIndicator/") + test.Notice) != nullptr; });
        fresh.Screenshot(std::string("startup-") + test.Name);
        EXPECT_FALSE(fresh.IsConnected());
        fresh.TakeErrors();
    }
}

TEST_F(StartupTest, DamagedPreferencesAndGameDataDoNotStopTheStart) {
    // Makes the client store a copy of the game data, since the shipped data would leave no file
    // to damage.
    ServeOtherGameData();
    game.LogIn();
    game.Quit();
    int damaged = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game.DataFolder())) {
        const bool isGameData = entry.path().parent_path().filename() == "GameData";
        // Just the preferences and the stored game data are overwritten. Other files in the folder
        // stay as they are.
        if (entry.is_regular_file() && (isGameData || entry.path().filename() == "preferences.json")) {
            std::ofstream(entry.path(), std::ios::trunc) << "{ damaged";
            ++damaged;
        }
    }
    // Guards the test itself: if a file were renamed or moved, nothing would be damaged and the
    // start below would prove nothing.
    ASSERT_GE(damaged, 2) << "the preferences and a stored copy of the game data";

    game.LogIn();
    EXPECT_TRUE(game.IsConnected());
    EXPECT_TRUE(std::filesystem::exists(game.DataFolder() / "preferences.json.damaged")) << "set aside, not lost";
    game.TakeErrors();
}

TEST_F(StartupTest, TheAccountIsDeletedOnlyAfterTheQuestionAndTheClientThenStops) {
    // A release build sends a new player into the tutorial unasked, so its first screen is not the hub.
    if (!BuildParameters::IsTestBuild) GTEST_SKIP() << "only a test build lets a new player skip the tutorial";
    game.Play();
    game.Core().UiService.UiStateMachine->MoveToUiSettingsState();
    game.Settle();
    // Goes through the whole dialogue, from the delete button to the given answer. Settling in
    // between lets the popup open before its button is looked for.
    const auto ask = [&](const char* answer) {
        game.Click("DeleteAccountButton");
        game.Settle();
        game.Click(std::string("UiPopupCanvas/Buttons/") + answer);
        game.Settle();
    };

    // Cancel has to come first, because after the other answer the account is gone and the client
    // is locked.
    ask("CancelButton");
    EXPECT_TRUE(game.IsConnected());
    EXPECT_EQ(game.TryFind("UiConnectionIndicator/UserDeletedWindow"), nullptr) << "nothing is sent";

    ask("OkButton");
    WaitForNotice("UserDeletedWindow");
    EXPECT_EQ(game.Core().ConnectionService.GameState(), ConnectionState::Locked);
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(StartupTest, HoldingAPressNearTheTopEdgeSendsTheLogsOnce) {
    game.LogIn();
    const auto reports = [&] {
        const auto folder = game.ServerOptions.DataFolder / "issues";
        // The folder may not exist before the first report, and iterating over it would throw. The
        // zero is typed so that both returns of the lambda have the same type.
        if (!std::filesystem::exists(folder)) return std::ptrdiff_t{0};
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    };
    // Y grows upwards: 0.95 of 720 is 684, just below the top edge.
    const engine::Vec2 spot{0.7f * 1280, 0.95f * 720};
    game.Press(spot);
    game.Wait(12);  // held: one report however long
    game.Release(spot);
    game.Wait(2);
    EXPECT_EQ(reports(), 1);

    // This press begins in the middle of the screen, at height 360, and is then moved to the same
    // spot and held. The count stays at 1, so it matters where a press begins.
    game.Press({0.7f * 1280, 0.5f * 720});  // outside, then in
    game.MoveTo(spot);
    game.Wait(7);
    game.Release(spot);
    game.Wait(2);
    EXPECT_EQ(reports(), 1);
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST_F(StartupTest, ARatingRequestThatFailedIsAskedAgainLater) {
    game.LogIn();
    auto& ratings = game.Core().UiService.UiHelper<RatingHelper>();
    auto& caller = engine::Node::Create("Ratings");
    int answers = 0;
    game.StopServer();
    ratings.RequestRating("Season1", "League1", caller, [&](const auto&) { ++answers; });
    game.Wait(5);
    // A failed request does not call back at all; the failure shows in the log only.
    EXPECT_EQ(answers, 0);
    EXPECT_THAT(game.TakeErrors(), testing::Contains(testing::HasSubstr("Rating request failed")));

    game.StartServer();
    game.WaitUntil("the session again", [&] { return game.IsConnected(); }, 120);
    // The same season and league are asked for again, which would bring nothing if the failed
    // request still counted as running or answered.
    ratings.RequestRating("Season1", "League1", caller, [&](const auto&) { ++answers; });
    game.WaitUntil("the ratings", [&] { return answers > 0; });
    EXPECT_EQ(answers, 1) << "the failed request's callback is gone";
    game.TakeErrors();
}

TEST(SupportMailTest, ChecksTheAddressAsTypedAndEscapesTheMessage) {
    struct Case {
        const char* Address;
        bool IsEmail;
    };
    // Capitals are accepted and a domain without a dot is not. The address with a space at its end
    // is refused because the text is not trimmed first.
    for (const Case& test : std::initializer_list<Case>{{"player@example.com", true},
                                                        {"PLAYER@EXAMPLE.COM", true},
                                                        {"player@localhost", false},
                                                        {"player@example.com ", false},
                                                        {"", false}}) {
        EXPECT_EQ(UiConnectionIndicator::IsEmail(test.Address), test.IsEmail) << test.Address;
    }
    const std::string mail = UiConnectionIndicator::SupportMail("a@b.cd", "say \"hi\"\nplease");
    EXPECT_THAT(mail, testing::HasSubstr(R"("subject":"User was banned")"));
    // In the raw string the backslashes are real characters: the quotes and the line break of the
    // message must arrive escaped, or the mail would not be valid JSON.
    EXPECT_THAT(mail, testing::HasSubstr(R"("value":"say \"hi\"\nplease")"));
    // The order of the two keys in the text is part of what is checked.
    EXPECT_LT(mail.find("personalizations"), mail.find("from"));
}

TEST(LocalStoreTest, APurchaseToldByTheStoresNameForItIsReportedAsRevenue) {
    Game game;
    // Set in Prepare, so that the client already logs in with analytics no longer in test-build
    // mode.
    game.LogIn({.Prepare = [] { AnalyticsServices::Current().IsTestBuild = false; }});
    game.WaitUntilSynced();
    const auto& lot = game.Core().GameData().GetInAppPurchase("GoldPinch");
    const std::string product = UiExtensions::GetProductId(lot);
    // If both names were the same, the test could not show that the lot is found by the store's
    // name.
    ASSERT_NE(product, lot.Id) << "the store names the lot otherwise than the game data";
    // As the bank tells of a purchase that the store made.
    game.Core().UiService.FindUiHelper<AnalyticsHelper>()->TrackInAppPurchaseAdd(product, "USD", "0.99", "1");
    game.Wait(3);  // the reports go out once a second
    EXPECT_THAT(game.TakeErrors(), testing::IsEmpty());
    std::ifstream file(game.DataFolder() / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // Each line is an array that begins with the service and the kind of report. The pattern stops
    // after the count, so what follows is left open.
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr(fmt::format(R"(["product","revenue","{}",1,)", product))));
}

}  // namespace
}  // namespace scorvex::test

namespace scorvex::test {
namespace {

TEST(AnalyticsTest, ALoggedInClientTellsEveryServiceWhoThePlayerIsAndNothingLeavesTheMachine) {
    Game game;
    game.LogIn({.Prepare = [] { AnalyticsServices::Current().IsTestBuild = false; }});
    game.Wait(3);
    const std::string account = game.Core().AccountId();
    std::ifstream file(game.DataFolder() / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);

    using testing::Contains;
    using testing::HasSubstr;
    for (const char* service : {"engine", "product", "mobile", "social", "attribution"}) {
        // Any line that begins with the service's name will do, as this only shows that each of
        // the five was reached.
        EXPECT_THAT(lines, Contains(HasSubstr(fmt::format(R"(["{}",)", service)))) << service;
    }
    for (const char* service : {"product", "mobile", "attribution"}) {
        // Here the whole line must match, so the id has to be exactly the account's. The engine
        // and social services are not asked for one.
        EXPECT_THAT(lines, Contains(fmt::format(R"(["{}","user","{}"])", service, account))) << service;
    }
    EXPECT_THAT(lines, Contains(HasSubstr(R"(["engine","event","SendApplicationStart",{"platform":"android"}])")));
    EXPECT_THAT(lines, Contains(R"(["product","set","balance_soft","200"])"));
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

TEST(LocalStoreTest, APurchaseCompletesWithoutMoneyAndTheServerGrantsItsGoods) {
    Game game;
    game.LogIn();
    game.WaitUntilSynced();
    game.Wait(3);  // the store answers its start-up in a later frame
    const auto& lot = game.Core().GameData().GetInAppPurchase("GoldPinch");
    const auto before = game.Core().StrategyGameService.GameWorld->Strategy().Items.GetQuantity("RealMoney");
    // Empty until the store has answered, which keeps a refusal apart from an answer that is still
    // to come.
    std::optional<bool> success;
    std::string error;
    Purchases::Instance().BuyProduct(lot, [&](const std::string&, bool isSuccess, const std::string& message) {
        success = isSuccess;
        error = message;
    });
    game.WaitUntil("the store's answer", [&] { return success.has_value(); });
    ASSERT_TRUE(*success) << error << Join("\n", game.TakeErrors());
    // The store's answer and the goods are two separate events, so the goods get their own wait.
    // The amount must be exactly 80 more, so a grant made twice at once would not pass.
    game.WaitUntil("the goods", [&] {
        return game.Core().StrategyGameService.GameWorld->Strategy().Items.GetQuantity("RealMoney") == before + 80;
    });
    EXPECT_THAT(game.TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace scorvex::test
