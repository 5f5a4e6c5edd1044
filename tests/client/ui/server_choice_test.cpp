// The start-up chooser of server and account, which testers see in place of the default server.

#include "client/ui/notices/server_choice.h"

#include <gmock/gmock.h>

#include "base/build_parameters.h"
#include "client/core/accounts/account_info.h"
#include "client/net/sockets/network_thread.h"
#include "client/ui/resources/colors.h"
#include "engine/animation/animator.h"
#include "engine/device/device.h"
#include "engine/device/files.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "standin/server.h"
#include "tests/support/base/paths.h"
#include "tests/support/client/ui_fixture.h"

namespace scorvex {

/// Two animated buttons, one with the default trigger.
class UiAnimatedButtonsCanvas final : public UiCanvas {
public:
    static const RecordType& Table();
};

SCORVEX_COMPONENT(UiAnimatedButtonsCanvas, UiCanvas)

namespace test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

// Runs a server inside the test process, with its data under the fixture's folder. It answers only
// while StepUntil turns it over, so a test can look at a row before and after the answer. The rows
// are read from the chooser found in the scene, which means that one chooser at a time may exist.
class ServerChoiceTest : public UiFixture {
protected:
    ServerChoiceTest()
        : server_({.DataFolder = Folder / "server", .GameData = engine::ReadFile(BuildPath("shipped/gamedata.gdjs"))}) {
        // The component types are registered before Start, so that the templates naming them can
        // be built.
        Components().Add<UiServerChoice, UiServerSetting, UiAccountInfo, UiButtonTestScript>();
        Start();
    }

    static engine::Preferences& Prefs() { return engine::Device::Current().GetPreferences(); }

    /// The chooser as the start-up makes it: it steps aside, and is then offered as a test build in the editor is.
    UiServerChoice& Offered() {
        auto& chooser = Canvases().CreateCanvas<UiServerChoice>();
        Ui.Step();
        // These are EXPECT checks because ASSERT returns without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_TRUE(chooser.IsReady);
        EXPECT_TRUE(chooser.IsSkipped);
        chooser.Offer();
        EXPECT_FALSE(chooser.IsReady);
        return chooser;
    }

    static Shared<GameSettings> Entry(std::string name, std::vector<std::string> addresses) {
        GameSettings entry;
        entry.ServerName = std::move(name);
        entry.ServersAddresses = std::move(addresses);
        return entry;
    }
    // The running server's address comes first and is the entry's default. The second is an
    // alternative that a stored choice may name.
    Shared<GameSettings> Local() const { return Entry("Local", {server_.Address(), "http://127.0.0.1:2/"}); }
    /// Nobody listens there.
    static Shared<GameSettings> Dead() { return Entry("Dead", {"http://127.0.0.1:1/"}); }

    // Writes the account's own record. Tests that depend on the list of ids set ACCOUNT_INFO_LIST
    // afterwards, which settles its content. Step "3" is shown as still in the tutorial, "1000" as
    // finished.
    static void Store(const std::string& id, const std::string& address, const std::string& step = "3") {
        AccountInfo account;
        account.Id = id;
        account.CustomState =
            ValueMap{{"ProfileName", "Name " + id}, {"Level", "7"}, {"TutorialStep", step}, {"ServerAddress", address}};
        account.Save();
    }

    /// Runs frames, with the server answering, until `condition` holds.
    void StepUntil(const std::function<bool()>& condition) {
        // The condition is tested before each frame, so one that already holds costs nothing. Each
        // pass runs a UI frame, gives the server 2 ms and then delivers what the network thread
        // has queued; without all three an answer would not reach the rows. The limit of 3000
        // passes comes to about 6 seconds of server time. A failed ASSERT leaves only this helper,
        // and the calling test goes on.
        for (int frame = 0; !condition(); ++frame) {
            ASSERT_LT(frame, 3000) << "the server did not answer";
            Ui.Step();
            server_.Step(TimeSpan::FromMilliseconds(2));
            sockets::DrainNetworkThread();
        }
    }

    // The path is looked up below the chooser's node. Callers fetch the rows anew after a change,
    // since the pool may then hold a different set.
    static std::vector<UiBaseToggleComponent*> Rows(std::string_view list) {
        auto& owner = *Dereference(engine::Scene::Current().FindComponent<UiServerChoice>())
                           .GetNode()
                           .FindChild(list)
                           ->GetComponent<UiToggleDataOwner>();
        return owner.Pool().Elements();
    }
    static std::string TextOf(UiBaseToggleComponent* row) {
        return row->GetNode().FindChild("Text")->GetComponent<engine::Label>()->Text;
    }
    static std::vector<std::string> AccountTexts() {
        std::vector<std::string> texts;
        for (auto* row : Rows(AccountsPath)) texts.push_back(TextOf(row));
        return texts;
    }
    static bool Pressable(UiBaseToggleComponent* row) { return row->GetComponent<engine::Button>()->Interactable; }
    engine::Button& Button(std::string_view path) { return *Ui.Find(path).GetComponent<engine::Button>(); }

    static constexpr std::string_view ServersPath = "ChoicePanel/Servers/View/Content";
    static constexpr std::string_view AccountsPath = "ChoicePanel/ServerInfoPanel/Accounts/View/Content";

    standin::Server server_;
};

TEST_F(ServerChoiceTest, OutsideATestBuildInTheEditorItStepsAsideAtOnceAndShowsNothing) {
    // Created as in Offered, but without the call to Offer, so start-up finds it ready and has
    // nothing to wait for.
    auto& chooser = Canvases().CreateCanvas<UiServerChoice>();
    Ui.Step();
    EXPECT_TRUE(chooser.IsReady);
    EXPECT_TRUE(chooser.IsSkipped);
    EXPECT_FALSE(chooser.IsShown());
}

TEST_F(ServerChoiceTest, ServerRowsShowTheirStateAndOnlyARunningServerOfThisBuildCanBeChosen) {
    auto& chooser = Offered();
    Ui.Step(3);
    EXPECT_THAT(Rows(ServersPath), IsEmpty()) << "it waits for the entries";
    chooser.GameSettingsList = std::vector{Dead(), Local()};
    // Waits for both outcomes: the dead entry's text ends with ">" once its coloured state is
    // added, and the live one becomes pressable.
    StepUntil([&] {
        const auto rows = Rows(ServersPath);
        return rows.size() == 2 && TextOf(rows[0]).ends_with(">") && Pressable(rows[1]);
    });
    EXPECT_EQ(TextOf(Rows(ServersPath)[0]),
              "Dead\n" + UiColorHelper::AddHtmlColorCode("Unavailable", UiColor::EnemyFrameColor));
    EXPECT_FALSE(Pressable(Rows(ServersPath)[0]));

    // An empty word marks the case in which the server may be chosen; otherwise it is the state
    // shown under the name.
    struct Case {
        api::ServerMode mode;
        std::string_view codeHash;
        std::string word;
        engine::Color color;
    };
    const auto running = api::ServerMode::Running;
    // A differing code hash bars a server even while it is running. The good case comes last, so
    // the checks after the loop see a row that could be chosen and still was not.
    for (const auto& [mode, codeHash, word, color] : std::initializer_list<Case>{
             {running, "other", "Wrong version", UiColor::EnemyFrameColor},
             {api::ServerMode::Maintenance, BuildParameters::CodeHash, "Maintenance", UiColor::EnemyFrameColor},
             {api::ServerMode::ShuttingDown, BuildParameters::CodeHash, "ShuttingDown", UiColor::TrainingPointsColor},
             {running, BuildParameters::CodeHash, "", {}}}) {
        // The status is changed before the row asks again, so the next answer already carries it.
        server_.Status().Mode = mode;
        server_.Status().CodeHash = std::string(codeHash);
        auto* row = Rows(ServersPath)[1];
        auto& setting = *row->GetComponent<UiServerSetting>();
        // Setting the same entry again starts a new query: the row drops to its bare name and
        // cannot be pressed until the answer comes.
        setting.SetSettings(setting.GameSettings);
        EXPECT_EQ(TextOf(row), "Local\n") << word;
        EXPECT_FALSE(Pressable(row)) << "not before the answer";
        if (word.empty()) {
            StepUntil([&] { return Pressable(row); });
            EXPECT_EQ(TextOf(row), "Local\n");
        } else {
            // The text is the signal here, because the row stays unpressable both before and after
            // the answer.
            StepUntil([&] { return TextOf(row) != "Local\n"; });
            EXPECT_EQ(TextOf(row), "Local\n" + UiColorHelper::AddHtmlColorCode(word, color));
            EXPECT_FALSE(Pressable(row)) << word;
        }
    }
    EXPECT_FALSE(Ui.TryFind("ServerInfoPanel")) << "nothing is chosen by itself without a stored server";
    EXPECT_FALSE(chooser.GameSettings);
    EXPECT_THROW(Rows(ServersPath)[1]->GetComponent<UiServerSetting>()->SetSettings(nullptr), ArgumentNullException);
}

TEST_F(ServerChoiceTest, TheStoredServerSelectsItsRowWithTheAccountsOfThatServerOnly) {
    const auto address = Local()->GetServerAddressOrDefault();
    Prefs().SetString(UiServerChoice::LAST_SERVER_CHOSEN, "http://127.0.0.1:2/");  // the entry's second address
    Store("ann", address, "1000");
    Store("bob", "http://elsewhere/");
    Store("cid", address);
    // Holds an empty item, an account of another server and an id without a record. All three are
    // passed over, which leaves ann and cid.
    Prefs().SetString(AccountInfo::ACCOUNT_INFO_LIST, "ann,,bob,cid,gone");
    Prefs().SetString(AccountInfo::ACCOUNT_ID_PREFS_KEY, "cid");

    auto& chooser = Offered();
    chooser.GameSettingsList = std::vector{Dead(), Local()};
    // No row is clicked: the stored address alone selects the entry, once the server has answered.
    StepUntil([&] { return static_cast<bool>(chooser.GameSettings); });
    EXPECT_EQ(chooser.GameSettings->ServerName, "Local");
    const auto grey = [](const std::string& id) {
        return UiColorHelper::AddHtmlColorCode(id, UiColor::MainScreenGrey);
    };
    // The word Tutorial stands between two spaces, so a finished account shows both spaces with
    // nothing between them.
    EXPECT_THAT(AccountTexts(),
                ElementsAre("Name ann [7]  \n" + grey("ann"), "Name cid [7] Tutorial \n" + grey("cid")));
    EXPECT_TRUE(Rows(AccountsPath)[1]->IsSelected()) << "the stored account";
    // The whole text is compared, so the ServerAddress held in the same state must not appear in
    // it.
    EXPECT_EQ(Ui.Find("AccountPanel/AccountText").GetComponent<engine::Label>()->Text,
              "cid\nProfileName: Name cid\nLevel: 7\nTutorialStep: 3\n");
    Ui.Click(Rows(AccountsPath)[0]->GetNode());
    EXPECT_THAT(Ui.Find("AccountPanel/AccountText").GetComponent<engine::Label>()->Text,
                HasSubstr("TutorialStep: Finished\n"));
    Ui.Screenshot("server-choice");

    Ui.Click("ContinueButton");
    EXPECT_TRUE(chooser.IsReady);
    // Continuing stores the account selected last, ann in place of cid, and replaces the stored
    // second address with the entry's default one.
    EXPECT_EQ(Prefs().GetString(AccountInfo::ACCOUNT_ID_PREFS_KEY), "ann");
    EXPECT_EQ(Prefs().GetString(UiServerChoice::LAST_SERVER_CHOSEN), address);
    EXPECT_EQ(chooser.AuthToken, "");
}

TEST_F(ServerChoiceTest, DeletingTakesOneAccountOrAllOfThemAndLeavesTheNewAccountPanel) {
    const auto address = Local()->GetServerAddressOrDefault();
    Prefs().SetString(UiServerChoice::LAST_SERVER_CHOSEN, address);
    Store("ann", address);
    Store("bob", address);
    Store("eve", "http://elsewhere/");
    Prefs().SetString(AccountInfo::ACCOUNT_INFO_LIST, "ann,bob,eve,gone");
    // A record that cannot be read as an account. It gets no row, but its id stays in the list
    // until everything is deleted.
    Prefs().SetString(AccountInfo::ACCOUNT_INFO_PREFIX + std::string("gone"), "not an account");
    Prefs().SetString(AccountInfo::ACCOUNT_ID_PREFS_KEY, "bob");
    auto& chooser = Offered();
    chooser.GameSettingsList = std::vector{Local()};
    StepUntil([&] { return static_cast<bool>(chooser.GameSettings); });

    // Deletes the selected account, bob, who is selected through the stored id. The ids of other
    // servers and the unreadable one keep their places.
    Ui.Click("DeleteButton");
    EXPECT_THAT(AccountInfo::GetIds(), ElementsAre("ann", "eve", "gone"));
    EXPECT_FALSE(AccountInfo::TryLoad("bob"));
    ASSERT_EQ(Rows(AccountsPath).size(), 1u);
    EXPECT_THAT(TextOf(Rows(AccountsPath)[0]), HasSubstr("ann"));

    // Goes by the stored list and not by the rows shown: only ann is visible, yet eve of the other
    // server and the unreadable record are removed as well.
    Ui.Click("DeleteAllButton");
    EXPECT_THAT(Rows(AccountsPath), IsEmpty());
    // The fallback "absent" tells a list stored as empty from a key that does not exist.
    EXPECT_EQ(Prefs().GetString(AccountInfo::ACCOUNT_INFO_LIST, "absent"), "");
    for (const auto* key : {"AccountInfo_ann", "AccountInfo_eve", "AccountInfo_gone", "AccountId"}) {
        EXPECT_FALSE(Prefs().HasKey(key)) << key;
    }
    EXPECT_TRUE(Ui.TryFind("NewAccountPanel/CreateNewAccount"));
    EXPECT_FALSE(Ui.TryFind("AccountPanel/AccountText"));
}

TEST_F(ServerChoiceTest, TheNewAccountActionsWaitForAServerAndTheTokenIsKeptOutOfPreferencesAndLogs) {
    // No last server is stored, so the row becomes pressable without being selected.
    Store("ann", Local()->GetServerAddressOrDefault());
    Prefs().SetString(AccountInfo::ACCOUNT_ID_PREFS_KEY, "ann");
    auto& chooser = Offered();
    chooser.GameSettingsList = std::vector{Local()};
    StepUntil([&] { return !Rows(ServersPath).empty() && Pressable(Rows(ServersPath)[0]); });

    // Nothing is selected: no server to continue with, so the stored account stays and nothing is ready.
    EXPECT_FALSE(Ui.TryFind("ServerInfoPanel"));
    for (const auto* name : {"CreateNewAccount", "LoginByAuthToken"}) {
        // Reached by path from the chooser's node, because the panel is hidden and Ui.TryFind
        // passes over it.
        auto& button = Dereference(
            chooser.GetNode().FindChild(fmt::format("ChoicePanel/ServerInfoPanel/NewAccountPanel/Buttons/{}", name)));
        EXPECT_FALSE(button.GetComponent<engine::Button>()->Interactable) << name;
        // Presses the button itself, without a click on the screen, to show that a disabled one
        // does nothing even then.
        button.GetComponent<engine::Button>()->Press();
    }
    EXPECT_FALSE(chooser.IsReady);
    EXPECT_EQ(Prefs().GetString(AccountInfo::ACCOUNT_ID_PREFS_KEY), "ann");

    // Choosing the server brings up the panel, and NewAccount then leads from the stored account
    // to the token input.
    Ui.Click(Rows(ServersPath)[0]->GetNode());
    ASSERT_TRUE(chooser.GameSettings);
    Ui.Click("NewAccount");
    auto& input = *Ui.Find("AuthTokenInput").GetComponent<engine::TextInput>();
    EXPECT_TRUE(input.Secret);
    EXPECT_EQ(input.Text(), "");
    input.SetText("t0ken-s3cret");
    Ui.Click("LoginByAuthToken");
    EXPECT_TRUE(chooser.IsReady);
    EXPECT_EQ(chooser.AuthToken, "t0ken-s3cret");
    // The token goes to the device's key store, under the name that must stay absent from the
    // preferences.
    EXPECT_EQ(engine::Device::Current().GetKeyStore().Get(UiServerChoice::AUTH_TOKEN_PREFIX), "t0ken-s3cret");
    EXPECT_FALSE(Prefs().HasKey(UiServerChoice::AUTH_TOKEN_PREFIX));
    EXPECT_FALSE(Prefs().HasKey(AccountInfo::ACCOUNT_ID_PREFS_KEY)) << "a token login is no stored account";
    for (const auto& line : Engine.TakeLog()) EXPECT_THAT(line, testing::Not(HasSubstr("t0ken-s3cret")));

    // The next start offers the token again, masked.
    chooser.Destroy();
    auto& next = Offered();
    next.GameSettingsList = std::vector{Local()};
    // This time the server is selected without a click, so the token login had stored it as the
    // last one chosen.
    StepUntil([&] { return static_cast<bool>(next.GameSettings); });
    EXPECT_EQ(Ui.Find("AuthTokenInput").GetComponent<engine::TextInput>()->Text(), "t0ken-s3cret");
    // The input returns the real text, while the texts drawn on screen must not contain it.
    EXPECT_THAT(Ui.VisibleTexts(), testing::Not(testing::Contains(HasSubstr("t0ken-s3cret"))));
    Ui.Click("CreateNewAccount");
    EXPECT_TRUE(next.IsReady);
    // Creating a new account passes on no token, although one is still filled in beside the
    // button.
    EXPECT_EQ(next.AuthToken, "");
}

TEST_F(ServerChoiceTest, TheAddServerPanelOpensWithItsHintAndCloses) {
    auto& chooser = Offered();
    EXPECT_FALSE(Ui.TryFind("AddServerButton")) << "adding by hand is not offered";
    chooser.GameSettingsList = std::vector<Shared<GameSettings>>{};
    Ui.Step();
    // The button is switched on by hand, since the chooser keeps it hidden and the panel could not
    // be opened otherwise.
    Ui.Find("ChoicePanel").FindChild("AddServerButton")->SetActive(true);
    Ui.Click("AddServerButton");
    EXPECT_EQ(Ui.Find("AddServerPanel/Window/Message").GetComponent<engine::Label>()->Text,
              "Enter server adress, \"Add server\" button check server status before add server to choice list");
    // Checking with no address typed leaves the window open; cancelling is what closes it.
    Ui.Click("CheckServerButton");
    EXPECT_TRUE(Ui.TryFind("AddServerPanel/Window"));
    Ui.Click("CancelAddServerButton");
    EXPECT_FALSE(Ui.TryFind("AddServerPanel/Window"));
}

TEST_F(ServerChoiceTest, AnAnimatedButtonSetsItsTriggerOnEachClick) {
    // Both buttons know the triggers Click and Press, so a wrong choice would show up as the other
    // one being set. Plain names no trigger and gets Click, while Named asks for Press. Idle is
    // the only state and lists no transitions.
    AddCanvas<UiAnimatedButtonsCanvas>(
        "include: Widgets/Screen\nUiAnimatedButtonsCanvas:\n"
        "/Plain:\n  include: Widgets/Button\n  Box: {left: [40, 0, 280, 88]}\n  UiButtonTestScript:\n"
        "  Animator: {controller: {parameters: {Click: trigger, Press: trigger}, states: {Idle: {clip: {}}}}}\n"
        "/Named:\n  include: Widgets/Button\n  Box: {right: [40, 0, 280, 88]}\n"
        "  UiButtonTestScript: {clickTriggerName: Press}\n"
        "  Animator: {controller: {parameters: {Click: trigger, Press: trigger}, states: {Idle: {clip: {}}}}}\n");
    Canvases().CreateCanvas<UiAnimatedButtonsCanvas>().Show();
    Ui.Step();
    auto& plain = *Ui.Find("Plain").GetComponent<engine::Animator>();
    auto& named = *Ui.Find("Named").GetComponent<engine::Animator>();
    Ui.Click("Plain");
    EXPECT_TRUE(plain.GetBool("Click"));
    EXPECT_FALSE(plain.GetBool("Press"));
    // Each button drives the animator on its own node, so the click on Plain leaves Named
    // untouched.
    EXPECT_FALSE(named.GetBool("Click"));
    Ui.Click("Named");
    EXPECT_TRUE(named.GetBool("Press"));
    // The named trigger replaces the default one and is not set in addition to it.
    EXPECT_FALSE(named.GetBool("Click"));
}

}  // namespace
}  // namespace test
}  // namespace scorvex
