// The hub's marks lead to what waits behind them and go dark once it is seen or taken: a new gang's day of quests and
// free spin, the bank's gift once it is back, the loot of a raid on a district that the campaign has left behind, and a
// finished training.

#include <gmock/gmock.h>

#include "client/screens/bank/bank_states.h"
#include "client/screens/casino/casino_wheel_state.h"
#include "client/screens/debug/cheats_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/location_map/mission_on_map.h"
#include "client/screens/quests/daily_quest_state.h"
#include "client/screens/raids/raid_map_canvas.h"
#include "client/screens/raids/raid_map_state.h"
#include "client/screens/rewards/reward_states.h"
#include "client/screens/training/training_state.h"
#include "client/ui/helpers/marker_helper.h"
#include "client/ui/helpers/single_campaign_helper.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/battle/maps.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/quests.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_components.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

class CityMarksRoad : public PlayTest {
protected:
    /// Whether the marker at that path shows its sign.
    bool IsMarked(const std::string& marker) const {
        const engine::Node* alert = game.TryFind(marker + "/Alert");
        return alert && alert->IsActive();
    }
    std::string StateName() const { return game.Core().UiService.UiStateMachine->CurrentState()->Name(); }
    /// Back on the hub, with the marks brought up to date: past whatever the last step brought, such as a reward
    /// window, a new fighter's screen or a new car's.
    void BackAtTheHub() {
        for (int screen = 0; screen < 6 && !IsAt<UiMainState>(); ++screen) {
            player.CloseRewards();
            if (IsAt<UiCarRewardState>()) {
                CloseTheNewCar();
            } else if (!IsAt<UiMainState>() && !player.GoBack().empty()) {
                break;
            }
        }
        player.CloseRewards();
        player.CloseWelcomeWindows();
        ASSERT_TRUE(IsAt<UiMainState>()) << StateName();
        game.Wait(6);
        player.CloseWelcomeWindows();
    }
    /// A new car has a screen of its own, without the top panel: its close button lets it go once it has shown the car
    /// for a moment, so a player who presses it early presses again.
    void CloseTheNewCar() {
        for (int press = 0; press < 10 && IsAt<UiCarRewardState>(); ++press) {
            game.Click("UiCarRewardCanvas/Close");
            game.Settle();
        }
    }
    /// Opens the hub's menu, past an offer that the hub shows on its own.
    void OpenTheMenu() {
        player.CloseWelcomeWindows();
        game.Click("UiMainCanvas/OpenLeftPanelButton");
        game.Wait(1);
    }
    /// Takes a gift of the bank from its tab.
    void TakeTheGift(const std::string& tab, const std::string& lot) {
        player.Go("UiBankScreenCanvas/Tabs/" + tab);
        game.Settle();
        game.Click(BankCard(lot));
        game.Settle();
        ASSERT_TRUE(IsAt<UiBankItemInfoState>()) << StateName();
        player.Go("Buy/FreeBuyButton");
        game.WaitUntilSynced();
        player.CloseRewards();
        if (IsAt<UiBankItemInfoState>()) EXPECT_EQ(player.GoBack(), "");
        ASSERT_TRUE(IsAt<UiBankState>()) << StateName();
    }
};

TEST_F(CityMarksRoad, ANewGangsMarksLeadToItsQuestsSpinAndGiftAndGoDarkOnceSeen) {
    game.Launch();
    ReachHub("start");
    BackAtTheHub();

    // The day's quests were never looked at: the mark leads to them, and goes dark once they are seen.
    ASSERT_TRUE(IsMarked("UiMainCanvas/QuestsButton/Marker"));
    player.Go("UiMainCanvas/QuestsButton");
    ASSERT_TRUE(IsAt<UiDailyQuestState>()) << StateName();
    game.Wait(1);
    const auto& quests = player.World().DailyQuests;
    ASSERT_GT(quests.List().Count(), 0) << "a new gang has the day's quests";
    const Entity& first = quests.List().First();
    const auto& quest = game.Core().GameData().GetDailyQuest(first.RequireComponent<DailyQuestComponent>().Id);
    EXPECT_THAT(game.VisibleTexts(), testing::Contains(quest.Title.Value())) << "the quest behind the mark is shown";
    BackAtTheHub();
    EXPECT_FALSE(IsMarked("UiMainCanvas/QuestsButton/Marker")) << "seen, the quests stay dark for a day";

    // The free spin: marked until the casino has been opened.
    ASSERT_TRUE(IsMarked("UiMainCanvas/CasinoButton/Marker"));
    player.Go("UiMainCanvas/CasinoButton");
    ASSERT_TRUE(IsAt<UiCasinoWheelState>()) << StateName();
    BackAtTheHub();
    EXPECT_FALSE(IsMarked("UiMainCanvas/CasinoButton/Marker")) << "the casino was opened a moment ago";

    // The bank's gift is on its way: nothing marks the bank until it is back.
    EXPECT_FALSE(IsMarked("UiMainCanvas/BankButton/Marker"));
    const TimeSpan left = player.World().Shop.GetTimeToCycleRewardGeneration("FreeMoney");
    ASSERT_GT(left, TimeSpan::Zero);
    ExpectNoErrors("the first marks");
    game.Quit();
    game.Skip(left + TimeSpan::FromMinutes(1));
    game.Launch();
    ReachHub("back when the gift is");
    BackAtTheHub();
    EXPECT_TRUE(IsMarked("UiMainCanvas/BankButton/Marker")) << "the gift is back";
    OpenTheMenu();
    EXPECT_TRUE(IsMarked("LeftPanel/SocialButton/Marker")) << "the menu's bank row too";
    player.Shoot("hub-menu-gift-marked");
    player.Go("LeftPanel/SocialButton");
    ASSERT_TRUE(IsAt<UiBankState>()) << StateName();
    // The cash and the drone that have come back by now are both taken.
    TakeTheGift("Bucks", "FreeMoney");
    TakeTheGift("Drones", "FreeDroneCharge");
    BackAtTheHub();
    const auto& marks = game.Core().UiService.UiHelper<UiMarkerHelper>();
    EXPECT_FALSE(IsMarked("UiMainCanvas/BankButton/Marker"))
        << "the gift is taken; still waiting: an offer " << marks.HaveNewSpecialOffer() << ", gold "
        << marks.HaveFreeGoldLot() << ", cash " << marks.HaveFreeBucksLot() << ", drones " << marks.HaveFreeDroneLot();
    ExpectNoErrors("the gift's mark");
}

TEST_F(CityMarksRoad, TheLootOfARaidOnADistrictLeftBehindMarksTheMapUntilItIsCollected) {
    LaunchWithCheats();

    // The debug menu wins the first district, whose gang may then raid it while the campaign goes on in the next.
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    ASSERT_TRUE(IsAt<UiCheatsState>());
    ASSERT_TRUE(PressCheat(game, "Missions", "", "chapter", "01_3"));
    game.Step(3);
    ASSERT_TRUE(PressCheat(game, "Missions", "", "Scrap Row", "02_1"));
    game.Step(3);
    BackAtTheHub();
    const LocationMap* current = game.Core().UiService.UiHelper<SingleCampaignHelper>().GetCurrentLocationMap();
    ASSERT_NE(current, nullptr);
    ASSERT_NE(current->Id, "LocationMap1") << "the campaign has moved on";
    ASSERT_EQ(Quantity("Gang1"), 1);
    EXPECT_FALSE(IsMarked("UiMainCanvas/OpenLeftPanelButton/RaidMarker"));

    player.OpenFromMenu("GlobalMapButton");
    ASSERT_TRUE(IsAt<UiGlobalMapState>()) << StateName();
    auto& map = game.Get<UiRaidMapCanvas>();
    game.Click("UiRaidMapCanvas/Map/Road/Location1");
    game.Step(3);
    ASSERT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::StartRaid);
    game.Click("RaidElement/StartRaidContainer/SelectStarRaidButton");
    game.WaitUntilSynced();
    game.Wait(1);
    ASSERT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::Raid);
    BackAtTheHub();
    EXPECT_FALSE(IsMarked("UiMainCanvas/OpenLeftPanelButton/RaidMarker")) << "the raid is still under way";

    // Back when the raid is over: its loot marks the menu's button and its map row.
    ExpectNoErrors("the raid started");
    game.Quit();
    game.Skip(TimeSpan::FromDays(1));
    game.Launch();
    ReachHub("back when the raid is over");
    BackAtTheHub();
    EXPECT_TRUE(IsMarked("UiMainCanvas/OpenLeftPanelButton/RaidMarker"));
    OpenTheMenu();
    EXPECT_TRUE(IsMarked("LeftPanel/GlobalMapButton/Marker"));
    player.Shoot("hub-menu-raid-marked");

    // Collected on the map, the loot leaves nothing to mark. The raid's kind and its loot are drawn by chance: goods
    // show the reward window, a new fighter or a new car its own screen.
    player.Go("LeftPanel/GlobalMapButton");
    ASSERT_TRUE(IsAt<UiGlobalMapState>()) << StateName();
    game.Click("UiRaidMapCanvas/Map/Road/Location1");
    game.Step(3);
    ASSERT_EQ(game.Get<UiRaidMapCanvas>().RaidElement().CurrentMode(), MissionOnMapElement::Mode::Raid);
    game.Click("RaidElement/RaidContainer/SelectRaidButton");
    game.WaitUntilSynced();
    game.Wait(1);
    player.CloseRewards();
    BackAtTheHub();
    EXPECT_FALSE(IsMarked("UiMainCanvas/OpenLeftPanelButton/RaidMarker")) << "the loot is collected";
    ExpectNoErrors("the raid's mark");
}

TEST_F(CityMarksRoad, AFinishedTrainingMarksTheTrainingButtonUntilItIsCollected) {
    game.Launch();
    ReachHub("start");
    game.Give({{"Thug", 1}, {"Money", 1000}});
    game.WaitUntilSynced();
    BackAtTheHub();
    EXPECT_FALSE(IsMarked("UiMainCanvas/TrainingButton/Marker"));

    // A fighter outside the squad is trained for cash; the training runs, and nothing is marked yet.
    player.Go("UiMainCanvas/TrainingButton");
    ASSERT_TRUE(IsAt<UiTrainingState>()) << StateName();
    game.Click(player.ScrollToCard("Thug"));
    game.Step(10);
    // The offer opens on its video; the cash is the other tab.
    const std::string forCash = game.Core().GameData().LocalizationStrings().TrainingPaymentTab();
    bool paid = false;
    for (engine::Node* tab : game.Find("UiPopupCanvas/TabBar").Children()) {
        if (!paid && tab->IsActive() && Player::TextsIn(*tab) == forCash + "\n") {
            game.Click(*tab);
            game.Step(10);
            paid = true;
        }
    }
    ASSERT_TRUE(paid) << "the offer has a tab for cash";
    player.Accept();
    game.WaitUntilSynced();
    ASSERT_EQ(Trainings(), 1);
    const auto& process = player.World().Processes.List(ProcessType::PlaycardTraining).First();
    const auto& training = process.RequireComponent<ProcessComponent>();
    const TimeSpan length = TimeSpan::FromTicks(training.EndTime - training.StartTime);
    BackAtTheHub();
    EXPECT_FALSE(IsMarked("UiMainCanvas/TrainingButton/Marker")) << "the training is still under way";
    ExpectNoErrors("the training started");

    // Back when it is over: the training button is marked until the fighter is collected.
    game.Quit();
    game.Skip(length + TimeSpan::FromMinutes(1));
    game.Launch();
    ReachHub("back when the training is over");
    BackAtTheHub();
    EXPECT_TRUE(IsMarked("UiMainCanvas/TrainingButton/Marker"));
    player.Shoot("hub-training-marked");
    player.Go("UiMainCanvas/TrainingButton");
    ASSERT_TRUE(IsAt<UiTrainingState>()) << StateName();
    game.Click("Slot1");
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_EQ(Trainings(), 0) << "collected";
    BackAtTheHub();
    EXPECT_FALSE(IsMarked("UiMainCanvas/TrainingButton/Marker")) << "nothing is left to collect";
    ExpectNoErrors("the training's mark");
}

}  // namespace
}  // namespace scorvex::test
