#include <fstream>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/build_parameters.h"
#include "base/digest.h"
#include "base/wire.h"
#include "shared/commands/strategy/cheat_commands.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/server_api/api_response.h"
#include "shared/server_api/profile_messages.h"
#include "tests/standin/standin_fixture.h"

namespace scorvex::test {
namespace {

using api::NotificationMessageType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::string ContentsOf(const std::filesystem::path& path) {
    // Binary mode and the unformatted iterators keep whitespace and line ends as they are stored,
    // which the comparison of an attachment's bytes needs. A path that cannot be opened gives an
    // empty string.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// Whether a connection to that IPv4 address and port is taken.
bool Accepts(in_addr host, std::uint16_t port) {
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port is turned to network byte order here, while the host must already be in it, as
    // getifaddrs delivers it and as htonl makes it.
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = host};
    // The kernel completes a connection to a listening socket by itself, so the blocking call
    // succeeds without the server having to take a step.
    const bool isTaken = connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(descriptor);
    return isTaken;
}

// Adds two helpers to the fixture: a purchase sent past the client's session, and the reading of a
// player's news.
class StandinCity : public StandinFixture {
protected:
    // Posts a purchase as plain HTTP, with the token in a header and the query pasted in
    // unescaped, so callers pass text that is fit for a URL. A refusal is returned like any other
    // answer: depending on its kind it shows in Message or as a Result without success.
    api::ApiResponse<api::SuccessResponse> Purchase(const std::string& token, const std::string& query) {
        HttpHeaders headers;
        headers.Add("X-Auth-Token", token);
        const auto reply = Await(HttpClient().Post(server_->Address() + "api/store/purchase?" + query, {}, headers));
        return FromMessagePack<api::ApiResponse<api::SuccessResponse>>(ByteView(reply.Body).AsText());
    }

    // Without a time it asks for the whole feed. The tests index into the result and use back(),
    // so they count on the oldest message coming first.
    std::vector<api::NotificationMessageInfo> Feed(Device& device, std::optional<DateTime> after = {}) {
        return *Await(device.City->RequestNotifications(after, {}, {})).Messages;
    }
};

TEST_F(StandinCity, TellsItsStatusAndHandsOutTheGameData) {
    StartServer();
    auto& device = NewDevice(server_->Port());

    const auto status = Await(device.Rest->GetServerStatus());
    EXPECT_EQ(status->Mode, api::ServerMode::Running);
    EXPECT_EQ(status->CodeHash, BuildParameters::CodeHash);
    EXPECT_EQ(status->GameDataVersion, gameData_->Version);
    // The hash is taken over the body exactly as downloaded, so the status has to describe the
    // very bytes that are handed out.
    EXPECT_EQ(status->GameDataHash, Md5Hex(Await(device.Rest->DownloadGameData("ru-RU")).Body));

    // Changes the status of the running server in place; the next request sees it with no restart.
    server_->Status().Mode = api::ServerMode::Maintenance;
    EXPECT_EQ(Await(device.Rest->GetServerStatus())->Mode, api::ServerMode::Maintenance);
    EXPECT_THAT(FailureIn(device.Rest->Register(device.Keys.PublicKey, device.KeyId, nullptr)),
                HasSubstr("not taking"));
    // The refused registration has left no account behind.
    EXPECT_THAT(server_->AccountIds(), IsEmpty());
}

TEST_F(StandinCity, KeepsTheAccountAndWhatItBoughtAcrossARestart) {
    auto& device = NewPlayer();
    const auto accountId = device.Session->AccountId;
    device.City->CommandProcessor->Execute(PurchaseItemCommand("Parts", 2));
    // The quote, bracket and semicolon would end a database statement put together from text; the
    // name has to come back unchanged after the restart.
    EXPECT_TRUE(Await(device.Session->ChangeProfileName("Robert'); DROP TABLE keys;--")).Success);
    // 100 characters exceed the limit of 32. The refusal must leave the earlier name in place,
    // which is checked after the restart.
    EXPECT_THAT(FailureIn(device.Session->ChangeProfileName(std::string(100, 'x'))), HasSubstr("1 to 32 characters"));
    EXPECT_TRUE(Await(device.Session->SetCustomAccountState(ValueMap{{"TutorialStep", "1000"}})).Success);
    // Brings the purchase to the server before the revision is noted; a command still waiting in
    // the client would not be there after the restart.
    Sync(device);
    const auto revision = device.City->GameWorld->Revision();

    StartServer();
    StepUntil([&] { return device.City->IsAbandoned(); });  // the old token still holds, but the rooms are gone
    LogIn(device);

    EXPECT_EQ(device.Session->AccountId, accountId);
    // An equal revision shows that the stored world was loaded, with nothing lost and nothing
    // replayed twice.
    EXPECT_EQ(device.City->GameWorld->Revision(), revision);
    EXPECT_EQ(device.Quantity("WeaponParts"), 10);
    EXPECT_EQ(Await(device.Session->GetMyProfile()).Profile->Name, "Robert'); DROP TABLE keys;--");
    const auto account = Await(device.Session->GetAccount()).Account;
    EXPECT_EQ(account->CustomState->At("TutorialStep"), Value("1000"));
    EXPECT_EQ(account->Credentials->at(0).Identifier, device.KeyId);
    EXPECT_THAT(ServerErrors(), IsEmpty());
}

TEST_F(StandinCity, MigratesAWorldToNewGameData) {
    auto& device = NewPlayer();
    // Only the version text changes, from 2026.1.1 to 2026.2.1, so the world saved under the first
    // has to be carried over at the next login. Its middle number then reads 2.
    UseGameData(Replace(SmallGameJson(), "2026.1.1", "2026.2.1"));
    StartServer();
    LogIn(device);
    EXPECT_EQ(device.City->GameWorld->GameDataVersion().value().Minor, 2);
}

TEST_F(StandinCity, AdmitsOnlyKnownKeysAndLiveTokens) {
    auto& device = NewPlayer();
    auto& thief = NewDevice(server_->Port());
    // The second device has a key pair of its own that was never registered, so its key id leads
    // to no account.
    EXPECT_THAT(FailureIn(thief.Rest->RsaAuthenticate(thief.KeyId, thief.Keys.PrivateKey)), HasSubstr("is not found"));
    EXPECT_THAT(FailureIn(thief.Rest->FbAuthenticate("token")), HasSubstr("is not found"));
    EXPECT_THAT(FailureIn(thief.Rest->Register(device.Keys.PublicKey, device.KeyId, nullptr)), HasSubstr("already"));
    // The text is far too short to be a public key. Any reason for the refusal will do, as long as
    // there is one.
    EXPECT_NE(FailureIn(thief.Rest->Register("AAAA", thief.KeyId, nullptr)), "");
    // None of the refused attempts has created an account: the first player's is still the only
    // one.
    EXPECT_THAT(server_->AccountIds(), ElementsAre(device.Session->AccountId));

    const auto token = device.Session->AuthToken;
    // A token is judged by itself, whoever asks about it: here a device without an account does.
    EXPECT_TRUE(Await(thief.Rest->ValidateAuthToken(token))->IsValid);
    EXPECT_FALSE(Await(thief.Rest->ValidateAuthToken("A" + token))->IsValid);
    // One day is enough to end the token. It is then refused as expired and not as unknown.
    clock_.Advance(TimeSpan::FromDays(1));
    EXPECT_FALSE(Await(thief.Rest->ValidateAuthToken(token))->IsValid);
    EXPECT_THAT(FailureIn(thief.Rest->GetAccountLockState(token)), HasSubstr("expired"));
}

TEST_F(StandinCity, ClosesTheSessionOfABannedAccountAndForgetsADeletedOne) {
    auto& device = NewPlayer();
    server_->SetLockState(device.Session->AccountId, {.Status = api::AccountLockStatus::Banned});
    // The ban reaches a session that is already open, but the client learns of it only while both
    // sides are stepped.
    StepUntil([&] { return device.Session->IsDisposed(); });
    EXPECT_EQ(Await(device.Rest->GetAccountLockState(device.Session->AuthToken))->Status,
              api::AccountLockStatus::Banned);

    // A banned player can still log in and read the account with its lock state; it is joining the
    // player's room that fails.
    device.Session = Await(device.Rest->RsaAuthenticate(device.KeyId, device.Keys.PrivateKey));
    EXPECT_EQ(Await(device.Session->GetAccount()).Account->LockState->Status, api::AccountLockStatus::Banned);
    EXPECT_NE(FailureIn(device.Session->JoinPlayerRoomAsync(*gameData_)), "");

    // A default-made lock state lifts the ban, and the full login works again.
    server_->SetLockState(device.Session->AccountId, {});
    LogIn(device);
    EXPECT_EQ(Await(device.Session->DeleteAccount()).Account->LockState->Status, api::AccountLockStatus::Deleted);
    // After deletion the key is treated like one that was never registered, with the same message.
    EXPECT_THAT(FailureIn(device.Rest->RsaAuthenticate(device.KeyId, device.Keys.PrivateKey)),
                HasSubstr("is not found"));
}

TEST_F(StandinCity, GrantsEachPromoCodeAndEachTransactionOnce) {
    auto& device = NewPlayer();
    EXPECT_FALSE(Await(device.Session->ActivatePromoCode("Goodbye")).Success);
    // Spaces around a code and the case of its letters do not count, so the next line sends the
    // same code again and gets nothing for it.
    EXPECT_TRUE(Await(device.Session->ActivatePromoCode(" hello ")).Success);
    EXPECT_FALSE(Await(device.Session->ActivatePromoCode("HELLO")).Success);
    EXPECT_EQ(device.Quantity("WeaponParts"), 7);

    const auto token = device.Session->AuthToken;
    EXPECT_THAT(OrEmpty(Purchase("forged", "productId=GemPack&transactionId=1").Message), HasSubstr("token"));
    // The refused purchase does not use up its transaction: the next line succeeds with the same
    // number 1.
    EXPECT_THAT(OrEmpty(Purchase(token, "productId=Moon&transactionId=1").Message), HasSubstr("product"));
    EXPECT_TRUE(Purchase(token, "productId=GemPack&transactionId=1").Result->Success);
    Sync(device);
    const auto gold = device.Quantity("RealMoney");
    EXPECT_GE(gold, 105);

    StartServer();
    // The restarted server still knows transaction 1, and the token from before the restart still
    // holds. The repeat is answered with a Result that has no success, not with a message about
    // the token.
    EXPECT_FALSE(Purchase(token, "productId=GemPack&transactionId=1").Result->Success);
    EXPECT_TRUE(Purchase(token, "productId=GemPack&transactionId=2").Result->Success);
    LogIn(device);
    // One pack brings 5, for transaction 2 alone. Had the repeat been granted too, it would be 10.
    EXPECT_EQ(device.Quantity("RealMoney"), gold + 5);
}

/// With the database's log cut to half between two runs, the server kept 95 of 200 confirmed purchases without a word:
/// the log had held them all since its start. The log goes into the database once the server has been idle for a
/// moment, and one found shorter than it was is told of; the server goes on with what it holds, since what the cut
/// took cannot be had again.
TEST_F(StandinCity, ALogCutShortBetweenRunsIsToldOfAndTakesNothingOnceTheServerHasBeenIdle) {
    auto& device = NewPlayer();
    const auto token = device.Session->AuthToken;
    // Counts the purchases over both rounds and serves as the last transaction number, so no
    // number is bought twice: the first round takes 1 to 30, the second 31 to 60.
    int bought = 0;
    const auto buy = [&](int count) {
        for (; count > 0; --count) {
            const auto reply = Purchase(token, fmt::format("productId=GemPack&transactionId={}", ++bought));
            ASSERT_TRUE(reply.Result && reply.Result->Success) << OrEmpty(reply.Message);
        }
    };
    std::uintmax_t logSize = 0;
    // A new server on what a crash leaves of the folder, with the log cut to half.
    const auto crashAndCut = [&] {
        const auto copy = folder_ / fmt::format("crashed-after-{}", bought);
        // Copied while the server still runs, so the database has not been closed and its log is
        // as a crash would leave it. The count in the folder's name keeps the two copies apart.
        std::filesystem::copy(options_.DataFolder, copy, std::filesystem::copy_options::recursive);
        const auto log = copy / "standin.sqlite-wal";
        // A log that is missing counts as empty, and there is then nothing to cut.
        logSize = std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0;
        if (logSize > 0) std::filesystem::resize_file(log, logSize / 2);
        // Has to come before StartServer, which opens the folder named in the options. The next
        // copy is then taken from this one.
        options_.DataFolder = copy;
        StartServer();
    };
    // A purchase that was kept is not granted again.
    const auto kept = [&] {
        int count = 0;
        // Asking changes the state: a purchase that was lost is granted by the repeat and stored
        // anew. A second count in the same run would therefore find them all, so each run is
        // counted once.
        for (int id = 1; id <= bought; ++id)
            count += !Purchase(token, fmt::format("productId=GemPack&transactionId={}", id)).Result->Success;
        return count;
    };

    Pass(TimeSpan::FromSeconds(2));
    buy(30);
    // The pause moves the 30 purchases from the log into the database, so the cut that follows
    // finds an empty log.
    Pass(TimeSpan::FromSeconds(2));
    crashAndCut();
    EXPECT_EQ(logSize, 0u) << "the log still holds what was stored before the pause";
    EXPECT_EQ(kept(), 30);
    EXPECT_THAT(ServerErrors(), IsEmpty());

    // No pause follows this time, so the second 30 are in the log when it is cut.
    buy(30);
    crashAndCut();
    RecordProperty("LogSize", std::to_string(logSize));
    EXPECT_THAT(ServerErrors(),
                ElementsAre(HasSubstr("The database's log was cut short while the server was stopped")));
    // The first 30 are in the database and out of the cut's reach, so at least they remain. Fewer
    // than 60 shows that the cut did take something.
    EXPECT_THAT(kept(), testing::AllOf(testing::Ge(30), testing::Lt(60)));
}

TEST_F(StandinCity, RanksASeasonAndPaysForItsEnd) {
    auto& second = NewPlayer();
    auto& first = NewPlayer();
    EXPECT_EQ(first.Helpers().Player.League(), "Bronze");
    for (const auto& [device, score] : {std::pair(&second, 150), std::pair(&first, 190)}) {
        // Executed by the server itself, so the client's world does not have it yet; the login
        // after it loads the new state.
        server_->Execute(device->Session->AccountId, std::make_shared<AddItemCheatCommand>("Score", score));
        LogIn(*device);
    }
    const auto table = Await(first.Rest->GetRatings("Winter", "Silver"))->Ratings;
    ASSERT_EQ(table->size(), 2u);
    // The table goes by score and not by age: the player made last has 190 and leads the one with
    // 150.
    EXPECT_EQ(table->at(0).AccountId, first.Session->AccountId);
    EXPECT_EQ(table->at(1).Value, 150);
    EXPECT_EQ(table->at(1).Name, "Scorvex") << "no name chosen yet";
    EXPECT_THAT(*Await(first.Rest->GetTopLeagueRatingSnapshot())->Ratings, IsEmpty());

    const auto promotions = Feed(second);
    // One message is for entering Bronze, the other for the move to Silver.
    ASSERT_EQ(promotions.size(), 2u);
    EXPECT_EQ(promotions[1].Type, NotificationMessageType::LeagueChanged);

    clock_.Advance(TimeSpan::FromDays(30));
    LogIn(first);  // its score is trimmed, but not its place
    LogIn(second);
    // Asking from the date of the last known message leaves that message out, so only what the
    // season's end brought remains.
    const auto news = Feed(second, promotions[1].CreationDate);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].Type, NotificationMessageType::SeasonFinished);
    EXPECT_EQ(GetField(news[0].Content.Get<AnyRecord>().View(), "Place"), Value(2));
    EXPECT_EQ(second.Quantity("Money"), 1'000'777);
    // The snapshot, empty while the season ran, keeps the 190 reached at its end, although the
    // login has since trimmed the player's own score.
    EXPECT_EQ(Await(first.Rest->GetTopLeagueRatingSnapshot())->Ratings->at(0).Value, 190);
}

/// A league of 41,000 players went past what a client reads in one answer. The answer holds the top of the league, and
/// a place at the season's end still counts everybody.
TEST_F(StandinCity, ARatingAnswerHoldsTheTopOfItsLeague) {
    options_.MostRatingRows = 2;
    std::vector<Device*> players;
    // The scores give the places 3, 1 and 2. With two rows allowed, the answer holds players[1]
    // and players[2] and leaves out players[0].
    for (const auto score : {150, 190, 170}) {
        auto& device = NewPlayer();
        server_->Execute(device.Session->AccountId, std::make_shared<AddItemCheatCommand>("Score", score));
        LogIn(device);
        // The pointers are used after further players have been made, so the fixture must not move
        // its devices when it adds one.
        players.push_back(&device);
    }
    const auto table = *Await(players[0]->Rest->GetRatings("Winter", "Silver"))->Ratings;
    std::vector<std::pair<std::string, std::int32_t>> rows;
    for (const auto& row : table) rows.emplace_back(*row.AccountId, row.Rank);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::int32_t>>{{players[1]->Session->AccountId, 1},
                                                                       {players[2]->Session->AccountId, 2}}));

    clock_.Advance(TimeSpan::FromDays(30));
    LogIn(*players[0]);
    const auto news = Feed(*players[0]);
    ASSERT_FALSE(news.empty());
    EXPECT_EQ(news.back().Type, NotificationMessageType::SeasonFinished);
    // The player with 150 was missing from the answer of two rows and is still told place 3.
    EXPECT_EQ(GetField(news.back().Content.Get<AnyRecord>().View(), "Place"), Value(3));
}

TEST_F(StandinCity, MovesAPlayerWhoseOwnCommandsBringEnoughScoreToTheNextLeague) {
    // Lets the server accept cheat commands that come from a client. The tests that call
    // server_->Execute do without it.
    options_.Cheats = true;
    StartServer();
    auto& device = NewPlayer();
    ASSERT_EQ(device.Helpers().Player.League(), "Bronze");
    const auto before = Feed(device).size();
    ASSERT_EQ(before, 1u) << "the first league gives a reward on entry, which is news";
    EXPECT_EQ(Feed(device)[0].Type, NotificationMessageType::LeagueChanged);

    device.City->CommandProcessor->Execute(AddItemCheatCommand("Score", 40));
    Sync(device);
    EXPECT_EQ(device.Helpers().Player.League(), "Bronze") << "not yet enough";
    EXPECT_EQ(Feed(device).size(), before);

    // 40 and 110 make 150, a score that is in Silver in the other tests too.
    device.City->CommandProcessor->Execute(AddItemCheatCommand("Score", 110));
    Sync(device);
    // Sync only delivers the command. The change of league is the server's reply to it and arrives
    // in a later step.
    StepUntil([&] { return device.Helpers().Player.League() != Text("Bronze"); });
    EXPECT_EQ(device.Helpers().Player.League(), "Silver") << "at once, without a new login";
    const auto news = Feed(device);
    ASSERT_EQ(news.size(), before + 1);
    EXPECT_EQ(news.back().Type, NotificationMessageType::LeagueChanged);
    EXPECT_THAT(ServerErrors(), IsEmpty());
}

TEST_F(StandinCity, PlacesAGangThatHasReachedTheSeasonsLevelInItsFirstLeagueWithoutANotice) {
    options_.Cheats = true;
    // With this game data the seasons open at a level that a new gang has not reached, so it
    // starts with an empty league.
    UseGameData(LateSeasonsGameJson());
    auto& device = NewPlayer();
    EXPECT_EQ(device.Helpers().Player.League(), Text()) << "below the seasons' level";

    // Its own command raises the gang to the seasons' level; at its next start it is in the first league, with no
    // notice, since it was in no league before and its entry brings nothing.
    const auto& items = device.Helpers().Items;
    device.City->CommandProcessor->Execute(
        UpgradePlaycardCheatCommand(items.GetItem(items.List("Ivan").First()).Id, 2));
    Sync(device);
    // The new login is the start at which the gang is placed. The next test covers placement
    // within a running session.
    LogIn(device);
    ASSERT_EQ(device.Helpers().Player.League(), "Bronze");
    EXPECT_EQ(device.Helpers().Player.Season(), "Winter");
    EXPECT_THAT(Feed(device), IsEmpty());
    const auto table = *Await(device.Rest->GetRatings("Winter", "Bronze"))->Ratings;
    ASSERT_EQ(table.size(), 1u) << "the league's table lists it";
    EXPECT_EQ(table[0].AccountId, device.Session->AccountId);

    // A later change of league is news.
    device.City->CommandProcessor->Execute(AddItemCheatCommand("Score", 150));
    Sync(device);
    StepUntil([&] { return device.Helpers().Player.League() == Text("Silver"); });
    const auto news = Feed(device);
    // Being the only message, it also shows that the entry into Bronze was not told later.
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].Type, NotificationMessageType::LeagueChanged);
    EXPECT_THAT(ServerErrors(), IsEmpty());
}

TEST_F(StandinCity, PlacesAGangInItsFirstLeagueAsSoonAsItsClientCatchesUpAfterTheCommandThatOpensTheSeasons) {
    options_.Cheats = true;
    UseGameData(LateSeasonsGameJson());
    auto& device = NewPlayer();
    ASSERT_EQ(device.Helpers().Player.League(), Text());
    // Kept only to compare addresses: a world that is loaded again would be another object.
    const auto* world = device.City->GameWorld.get();

    // The command that opens the seasons still waits to be sent when the client asks what it has missed, as the
    // league screen does: it goes first, and the league follows it as an update, in the same session.
    const auto& items = device.Helpers().Items;
    device.City->CommandProcessor->Execute(
        UpgradePlaycardCheatCommand(items.GetItem(items.List("Ivan").First()).Id, 2));
    // Called without a Sync before it, so that the command is still waiting in the client.
    device.City->CatchUp();
    Pass(TimeSpan::FromSeconds(2));
    EXPECT_EQ(device.Helpers().Player.League(), "Bronze");
    EXPECT_EQ(device.Helpers().Player.Season(), "Winter");
    Sync(device);
    EXPECT_EQ(device.City->GameWorld.get(), world) << "no command refused, no world loaded again";
    EXPECT_THAT(Feed(device), IsEmpty()) << "a first league is no news";

    // What the player does next follows the server's update.
    device.City->CommandProcessor->Execute(AddItemCheatCommand("Score", 10));
    // Were the client out of step with the server after the update, this command would be refused
    // and the world loaded again, which the unchanged pointer rules out.
    Sync(device);
    EXPECT_EQ(device.City->GameWorld.get(), world);
    EXPECT_THAT(ServerErrors(), IsEmpty());
}

TEST_F(StandinCity, KeepsIssueReportsAndServesOnlyItsDeliveryFolder) {
    options_.DeliveryFolder = folder_ / "shipped";
    std::filesystem::create_directories(folder_ / "shipped/promo/gems");
    // The temporary stream closes at the end of the statement, so the picture is complete before
    // anyone asks for it.
    std::ofstream(folder_ / "shipped/promo/gems/en-us.png") << "picture";
    StartServer();

    // The empty line between line ends is also what parts headers from content in a multipart
    // form, so it must not be taken for such a border.
    IssueAttachment logs{.Content = ByteView("line\r\n\r\nline\r\n").ToBytes()};
    // The sent file name climbs out of the folder. The server has to ignore it and store the
    // content under its own name, attachment-1.
    logs.Headers.Add("Content-Disposition", "form-data; name=\"logs\"; filename=\"../../escape\"");
    const auto address =
        Await(NewDevice(server_->Port()).Rest->SendIssueReport("me", "SupportEmail", "Где ящик?", {logs}));
    EXPECT_THAT(address.ToString(), HasSubstr("True"));
    // One report was sent, so the first entry of the folder is that report.
    const auto report = std::filesystem::directory_iterator(options_.DataFolder / "issues")->path();
    EXPECT_THAT(ContentsOf(report / "report.txt"), HasSubstr("\nГде ящик?\n"));
    EXPECT_EQ(ContentsOf(report / "attachment-1"), "line\r\n\r\nline\r\n");

    const HttpClient http;
    const auto fetch = [&](const std::string& path) { return http.DownloadAsStream(server_->ContentAddress() + path); };
    EXPECT_EQ(ByteView(Await(fetch("promo/gems/en-us.png")).Body).AsText(), "picture");
    // In turn a folder, an encoded step upwards, an encoded absolute path, and a name with an
    // encoded zero byte that would shrink to the existing picture if it were handled as a C
    // string.
    for (const std::string path : {"promo", "..%2Fpromo_codes.yaml", "%2Fetc%2Fpasswd", "promo/gems/en-us.png%00"}) {
        EXPECT_NE(FailureIn(fetch(path)), "") << path;
    }
}

TEST_F(StandinCity, CannotBeReachedFromAnotherMachine) {
    StartServer();
    // Shows first that the probe can succeed, so that the refusals below mean something.
    EXPECT_TRUE(Accepts({htonl(INADDR_LOOPBACK)}, server_->Port()));
    ifaddrs* interfaces = nullptr;
    ASSERT_EQ(getifaddrs(&interfaces), 0);
    int others = 0;
    for (const auto* each = interfaces; each; each = each->ifa_next) {
        // An interface may be listed without an address, and IPv6 or link-layer entries do not fit
        // the cast below.
        if (!each->ifa_addr || each->ifa_addr->sa_family != AF_INET) continue;
        const auto host = reinterpret_cast<const sockaddr_in*>(each->ifa_addr)->sin_addr;
        if (ntohl(host.s_addr) >> 24 == IN_LOOPBACKNET) continue;
        ++others;
        EXPECT_FALSE(Accepts(host, server_->Port())) << each->ifa_name;
    }
    freeifaddrs(interfaces);
    // With nothing to probe the loop has proved nothing, so the test is reported as skipped and
    // not as passed.
    if (others == 0) GTEST_SKIP() << "This machine has no address but its loopback.";
}

TEST_F(StandinCity, RefusesToStartOnWhatIsTakenOrFaulty) {
    StartServer();
    const auto failureOf = [](const standin::ServerOptions& options) {
        // The temporary server is gone at the end of the statement; what counts is how its
        // construction fails.
        return FailureOf([&] { standin::Server{options}; });
    };
    auto other = options_;
    // Folder and port are both taken here, and the message shows that the folder is checked first.
    EXPECT_THAT(failureOf(other), HasSubstr("in use by another server"));
    other.DataFolder = folder_ / "other";
    EXPECT_THAT(failureOf(other), HasSubstr("Cannot listen on port"));
    // The port is still taken, yet the file is what is complained of, so it is read before the
    // port is tried. The unknown item stands on the second line, hence the 2 in the message.
    std::ofstream(other.PromoCodesFile) << "A: {Money: 1}\nB: {Moon: 1}\n";
    EXPECT_THAT(failureOf(other), HasSubstr("promo_codes.yaml:2: there is no item Moon"));
}

}  // namespace
}  // namespace scorvex::test
