// The league reward window: the place in the league, the case and its drops, and the way on to the reward screens.

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/app/application.h"
#include "client/net/bus/message_broker.h"
#include "client/net/bus/screen_events.h"
#include "client/screens/bank/bank_registration.h"
#include "client/screens/leagues/league_reward_canvas.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/rewards/reward_states.h"
#include "client/screens/rewards/rewards_registration.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/resources/language_helper.h"
#include "engine/ui/label.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/leagues.h"
#include "shared/events/player_events.h"
#include "tests/client/ui/odd_case_drops.h"
#include "tests/support/client/hub_fixture.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;

// Drives the league reward window inside a running hub and checks what a player would read and
// where each way out leads. The fixture adds the bank and reward screens to the hub's registries.
// Its helpers then hand a hand-built season event straight to the state machine, so no server
// message is needed to open the window. The tests compare the window's own answers with the labels
// found by path in the scene, and follow clicks and published rewards by asking which state is
// current. Moves between screens are followed by Settle before anything is read.
class LeagueRewardTest : public HubFixture {
protected:
    LeagueRewardTest() {
        RegisterBankComponents(Components());
        RegisterBankStates(States);
        RegisterRewardComponents(Components());
        RegisterRewardStates(States);
    }

    void Open(std::string league, std::int32_t place, ItemsWithQuantity reward, const std::string& language = "en") {
        EnterHub(language);
        Show(std::move(league), place, std::move(reward));
    }
    // Needs the hub to have been entered, which Open does first; a test that is back in the hub
    // can call this alone. The ASSERT at the end leaves only this helper, so the calling test
    // still runs on after a failure.
    void Show(std::string league, std::int32_t place, ItemsWithQuantity reward) {
        auto event = std::make_shared<UiSeasonFinishedEvent>();
        event->seasonId = "Winter2026";
        event->leagueId = std::move(league);
        event->place = place;
        event->reward = std::make_shared<ItemsWithQuantity>(std::move(reward));
        Machine().MoveToUiLeagueRewardState(event);
        Settle();
        ASSERT_TRUE(Machine().IsCurrentState<UiLeagueRewardState>());
    }
    UiLeagueReward& Window() { return *Canvases().FindCanvas<UiLeagueReward>(); }

    /// Nothing here starts the store, which the bank asks for its prices; any other error fails.
    void TearDown() override {
        // The loop also passes when there are no errors, so the store's message is allowed but not
        // required.
        for (const auto& error : TakeErrors()) EXPECT_EQ(error, "storeController is Null");
    }
};

TEST_F(LeagueRewardTest, ThePlaceIsNamedByTheLeaguesTierAndDivision) {
    // The reward here plays no part in the texts; this gives the first round of the loop a window
    // to move back from.
    Open("Gold2", 0, {{"Money", 100}});
    // Place 0 reads as "100+", an id without a digit can still name a first division (Silver gives
    // "Silver I"), and Diamond has no division at all.
    const struct {
        std::string League;
        std::int32_t Place;
        std::string Text;
    } cases[] = {
        {"Gold2", 0, "Place 100+ in Gold II"},
        {"Bronze3", 7, "Place 7 in Bronze III"},
        {"Silver", 7, "Place 7 in Silver I"},
        {"Diamond", 1, "Place 1 in Diamond"},
    };
    for (const auto& [league, place, text] : cases) {
        Machine().MoveBack();
        Settle();
        Show(league, place, {});
        EXPECT_EQ(Window().GetLeagueName(place), text) << league;
        EXPECT_EQ(Ui.Find("Window/Place").GetComponent<engine::Label>()->Text, text) << league;
    }

    // A change of language names the place again.
    const std::string english = Ui.Find("Window/Place").GetComponent<engine::Label>()->Text;
    auto& languages = Core().UiService.UiHelper<LanguageHelper>();
    languages.SetCurrentLanguage("ru-RU", false);
    Window().OnLanguageChanged();
    // The last row left Diamond at place 1 on screen, so asking for place 1 must give the text
    // that the label now holds.
    const std::string russian = Window().GetLeagueName(1);
    // The window is not told of this switch back, so its label should still be Russian in the last
    // check.
    languages.SetCurrentLanguage("en-US", false);
    EXPECT_NE(russian, english);
    EXPECT_EQ(Ui.Find("Window/Place").GetComponent<engine::Label>()->Text, russian);
}

TEST_F(LeagueRewardTest, ShowsALabelForEachDropOfTheLeaguesCaseEquipmentAndUnnamedKindsIncluded) {
    Open("Platinum", 3, {{"Money", 100}});
    const League& league = Core().GameData().GetLeague("Platinum");
    EXPECT_EQ(Ui.Find("Window/CaseName").GetComponent<engine::Label>()->Text, league.RewardCaseName.Value());
    std::size_t shown = 0;
    // Each comparison adds 0 or 1, so five drops with one Talent among them ask for at least four
    // labels. Talents are left out of the count, and labels beyond it do not fail the check.
    for (const auto& drop : league.CaseRewards) shown += drop.Type != CaseDropType::Talent;
    EXPECT_GE(Window().Drops().size(), shown);

    // A drop of equipment, or of no named kind, still fills its label and those after it.
    OddCaseDrops drops(league);
    // Filling the open window a second time makes it read the altered drops without being opened
    // again.
    Window().SetCase();
    Settle();
    // Put back before the checks, because a failed ASSERT_EQ ends the test at once. The labels are
    // already filled by then.
    drops.Restore();
    // Exactly three, so labels left over from the first fill would fail here; it also guards the
    // indexing below.
    ASSERT_EQ(Window().Drops().size(), 3u);
    EXPECT_EQ(Window().Drops()[0]->TextComponent->Text, "2");
    EXPECT_EQ(Window().Drops()[1]->TextComponent->Text, "1 - 3");
    for (auto* drop : Window().Drops()) EXPECT_TRUE(drop->IconImageComponent->Picture) << drop->TextComponent->Text;
}

TEST_F(LeagueRewardTest, TheButtonShowsTheRewardAndTheSeasonsRewardLeadsBackToTheHub) {
    Open("Bronze", 2, {{"Money", 500}, {"RealMoney", 10}});
    Ui.Click("Window/Collect");
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiRewardState>());
    EXPECT_THAT(Ui.VisibleTexts(), testing::IsSupersetOf({"500", "10"}));
    Ui.Click("UiSkipCanvas/Next");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>()) << "the window is passed through on the way back";

    // An empty season reward moves nothing; one with items leads to the hub.
    Show("Bronze", 2, {{"Money", 500}});
    MessageBroker::Strategy.Publish(
        PlayerSeasonRewardsEvent{.ItemTemplates = std::make_shared<std::vector<std::string>>()});
    // Settling matters even though no move is expected: a wrong one would have had time to happen
    // before the state is checked.
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiLeagueRewardState>());
    auto items = std::make_shared<std::vector<std::string>>();
    items->push_back("Money");
    MessageBroker::Strategy.Publish(PlayerSeasonRewardsEvent{.ItemTemplates = items});
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiMainState>());
}

/// With the screens of the whole city, for where a season's reward of fighters' cards leads.
class LeagueRewardOfCardsTest : public LeagueRewardTest {
protected:
    // The base constructor has already run, so these registrations come on top of the bank and
    // reward ones.
    LeagueRewardOfCardsTest() {
        RegisterComponents(Components());
        States.Add<UiPlaycardExpState>();
    }
};

TEST_F(LeagueRewardOfCardsTest, ARewardOfOnlyFightersCardsGoesToTheirExperience) {
    // With money in the reward the same button leads to UiRewardState; a card as the only item is
    // what changes the destination.
    Open("Bronze", 2, {{"Ivan", 5}});
    Ui.Click("Window/Collect");
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiPlaycardExpState>()) << Machine().CurrentState()->Name();
    EXPECT_EQ(Machine().GetState<UiPlaycardExpState>().ItemsWithQuantity()->GetValueOrDefault("Ivan"), 5);
}

TEST_F(LeagueRewardTest, LooksFinishedAtEverySizeAndInBothLanguages) {
    StartClient();
    for (const auto* language : {"en", "ru"}) {
        // Only the first entry names std::pair; the bare braces after it take their type from that
        // one. Two languages at four sizes make eight rounds.
        for (const auto& [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}, {900, 1400}}) {
            // Resized before the window opens, so each round lays it out from the start at the
            // size under test.
            Ui.Resize(width, height);
            Open("Gold3", 12, {{"Money", 500}}, language);
            Ui.Screenshot(fmt::format("league-reward-{}-{}x{}", language, width, height));
            EXPECT_THAT(Ui.CutLabels(), IsEmpty()) << language << " " << width << "x" << height;
            // Closes the window so that the next round enters the hub and opens it afresh in its
            // own language.
            Machine().MoveBack();
            Settle();
        }
    }
}

}  // namespace
}  // namespace scorvex::test
