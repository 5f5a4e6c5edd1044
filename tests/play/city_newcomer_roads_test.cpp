// What a new player meets in the city past the tutorial, against the local game server, by presses on the drawn
// screens: the squad changed before a battle, a fighter's promotion counted up to what its offer promised, the bank's
// free gift, and a spin of the casino paid by a video.

#include <gmock/gmock.h>

#include "client/core/core_service.h"
#include "client/core/game_services.h"
#include "client/screens/bank/bank_screen_canvas.h"
#include "client/screens/bank/bank_states.h"
#include "client/screens/battle/battle_prepare_canvas.h"
#include "client/screens/battle/battle_prepare_states.h"
#include "client/screens/battle/squad_select_states.h"
#include "client/screens/casino/casino_wheel.h"
#include "client/screens/casino/casino_wheel_state.h"
#include "client/screens/gang/gang_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/location_map/mission_on_map.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/screens/playcard/level_up_canvas.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/raids/raid_map_canvas.h"
#include "client/screens/raids/raid_map_state.h"
#include "client/screens/rewards/reward_states.h"
#include "client/ui/framework/canvas_helper.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/popups/popup_canvas.h"
#include "client/ui/popups/popup_helper.h"
#include "client/ui/widgets/cards/card_element.h"
#include "client/ui/widgets/cards/card_lists.h"
#include "engine/ui/label.h"
#include "shared/data/accessors/localization_strings_getter.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/shop.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/play/play_fixture.h"
#include "tests/play/player.h"

namespace scorvex::test {
namespace {

using testing::IsEmpty;

class CityNewcomerRoad : public PlayTest {
protected:
    std::string StateName() const { return game.Core().UiService.UiStateMachine->CurrentState()->Name(); }

    /// Goes on past a prize's screens, each new fighter's own among them.
    void LeaveThePrize() {
        for (int screen = 0; screen < 6; ++screen) {
            game.Settle();
            if (IsAt<UiPlaycardUnlockedState>()) {
                EXPECT_EQ(player.GoBack(), "");
            } else if (player.CloseRewards() == 0) {
                break;
            }
        }
        game.Settle();
    }
};

TEST_F(CityNewcomerRoad, AFighterOutsideTheSquadTakesAPlaceBeforeTheBattle) {
    game.Launch();
    ReachHub("start");
    game.Give({{"Thug", 1}});
    game.WaitUntilSynced();
    player.CloseRewards();
    player.CloseWelcomeWindows();
    ASSERT_TRUE(IsAt<UiMainState>()) << StateName();
    const auto squadTemplates = [&] {
        std::vector<std::string> ids;
        for (const Entity& playcard : player.World().Items.ListPlaycards()) {
            const auto& component = player.World().Items.GetPlaycard(playcard);
            if (component.SquadOrdinalNumber != 0) ids.push_back(component.TemplateId);
        }
        return ids;
    };
    ASSERT_THAT(squadTemplates(), testing::Not(testing::Contains("Thug")));

    game.Click("UiMatchmakerCanvas/BattleButton");
    game.WaitUntil("the squad", [&] { return IsAt<UiBattlePrepareState>(); }, 10);
    game.Settle();
    player.Go("UiBattlePrepareCanvas/Squad/S1/Card");
    ASSERT_TRUE(IsAt<UiSquadPlaycardSelectState>()) << StateName();
    player.Shoot("squad-choice");
    game.Click(player.ScrollToCard("Thug"));
    game.Settle();
    ASSERT_NE(game.TryFind("UiGangPlaycardInfoCanvas/Band/Actions/SelectButton"), nullptr)
        << "a fighter outside the squad may be chosen";
    player.Shoot("squad-choice-outsider");
    player.Go("UiGangPlaycardInfoCanvas/Band/Actions/SelectButton");
    game.WaitUntilSynced();
    game.Settle();
    ASSERT_TRUE(IsAt<UiBattlePrepareState>()) << StateName();
    EXPECT_EQ(player.World().Items.GetPlaycard(player.World().Items.List("Thug").First()).SquadOrdinalNumber, 1);
    EXPECT_THAT(squadTemplates(), testing::Contains("Thug"));
    auto& prepare = game.Get<UiBattlePrepareCanvas>();
    ASSERT_TRUE(prepare.Slot(0).Card().CurrentPlayCardData());
    EXPECT_EQ(prepare.Slot(0).Card().CurrentPlayCardData()->PlaycardTemplate->Id, "Thug") << "the first place shows it";
    player.Shoot("squad-changed");
    ExpectNoErrors("the squad changed");
}

TEST_F(CityNewcomerRoad, APromotionCountsTheHealthUpToWhatItsOfferPromised) {
    game.Launch();
    ReachHub("start");
    game.Give({{"Ivan", 8}, {"Money", 5000}});
    game.WaitUntilSynced();
    player.CloseRewards();
    player.CloseWelcomeWindows();

    player.Go("ArmoryButton");
    ASSERT_TRUE(IsAt<UiGangState>()) << StateName();
    game.Click(player.ScrollToCard("Ivan"));
    game.Settle();
    player.Go("UiGangPlaycardInfoCanvas/Band/Actions/UpgradeButton");
    ASSERT_TRUE(IsAt<UiPlaycardManagementState>()) << StateName();
    player.Shoot("promotion-fighter");
    game.Click("PlaycardLevelUpButton");
    game.Step(10);
    auto& popups = game.Core().UiService.UiHelper<UiPopUpHelper>();
    ASSERT_TRUE(popups.Popup().IsShown());
    const UiPopupData offer = popups.Popup().CurrentPopupData();
    const std::string promised = offer.PopupParameterData[1].RightValue;
    ASSERT_FALSE(promised.empty());
    player.ShootPopup("promotion-offer", [&] {
        game.Click("PlaycardLevelUpButton");
        game.Step(10);
    });
    player.Accept();
    game.WaitUntil("the promotion", [&] { return IsAt<UiPlaycardLevelUpState>(); }, 20);
    auto& screen = game.Get<UiPlaycardLevelUp>();
    game.Wait(2);
    player.ShootInPassing("promotion-start");
    EXPECT_EQ(std::to_string(screen.CurrentLevelHitPoints()), promised) << "the count ends where the offer said";
    game.Wait(10);
    // The count goes up a step every other frame, however long a frame lasts: its end is waited for, not timed.
    const auto shown = [&] { return player.TextAt("UiPlaycardLevelUp/Stats/Health/Value"); };
    for (int frame = 0; frame < 20 * Game::FramesPerSecond && shown() != promised; frame += game.WaitPace)
        game.WaitAMoment();
    EXPECT_EQ(shown(), promised);
    player.Shoot("promotion-end");
    ExpectNoErrors("the promotion");
}

TEST_F(CityNewcomerRoad, TheBanksFreeGiftIsTakenWhenItIsBackAndItsCardCountsDownToTheNext) {
    game.Launch();
    ReachHub("start");
    const auto openCash = [&] {
        player.Go("BankButton");
        ASSERT_TRUE(IsAt<UiBankState>()) << StateName();
        player.Go("UiBankScreenCanvas/Tabs/Bucks");
        game.WaitUntil("the gift's card", [&] {
            try {
                return BankCard("FreeMoney").IsActive();
            } catch (const InvalidOperationException&) {
                return false;
            }
        });
        game.Settle();
    };
    // The card's timer says that the gift is there, or counts down to it.
    const auto badges = [&] {
        engine::Node& timer = *BankCard("FreeMoney").FindDescendant("Timer");
        const std::string free = game.Core().GameData().LocalizationStrings().BankFreeItemAvailable();
        const bool ready = timer.IsActive() && timer.FindChild("Text")->GetComponent<engine::Label>()->Text == free;
        return std::pair(ready, timer.IsActive() && !ready);
    };

    // A new gang's gift comes back some hours after the start: its card counts down, and offers nothing yet.
    openCash();
    EXPECT_EQ(badges(), std::pair(false, true));
    player.Shoot("bank-gift-waiting");
    game.Click(BankCard("FreeMoney"));
    game.Settle();
    ASSERT_TRUE(IsAt<UiBankItemInfoState>()) << StateName();
    EXPECT_EQ(game.TryFind("Buy/FreeBuyButton"), nullptr);
    player.Shoot("bank-gift-waiting-info");
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_EQ(player.GoBack(), "");
    ExpectNoErrors("the gift on its way");

    // Back after the wait, at the next start: the card offers the gift, and taking it costs nothing.
    const TimeSpan left = player.World().Shop.GetTimeToCycleRewardGeneration("FreeMoney");
    ASSERT_GT(left, TimeSpan::Zero);
    game.Quit();
    game.Skip(left + TimeSpan::FromMinutes(1));
    game.Launch();
    ReachHub("back after the wait");
    openCash();
    EXPECT_EQ(badges(), std::pair(true, false));
    player.Shoot("bank-gift-ready");
    game.Click(BankCard("FreeMoney"));
    game.Settle();
    ASSERT_TRUE(IsAt<UiBankItemInfoState>()) << StateName();
    player.Shoot("bank-gift-info");
    const std::int32_t cash = Quantity("Money");
    const std::int32_t gold = Quantity("RealMoney");
    player.Go("Buy/FreeBuyButton");
    game.WaitUntilSynced();
    EXPECT_EQ(Quantity("Money"), cash + 150);
    EXPECT_EQ(Quantity("RealMoney"), gold) << "a gift costs nothing";
    player.CloseRewards();
    if (IsAt<UiBankItemInfoState>()) EXPECT_EQ(player.GoBack(), "");
    ASSERT_TRUE(IsAt<UiBankState>()) << StateName();
    game.Wait(2);
    EXPECT_EQ(badges(), std::pair(false, true)) << "taken, it counts down to the next";
    player.Shoot("bank-gift-taken");
    ExpectNoErrors("the gift");
}

TEST_F(CityNewcomerRoad, TheCasinoSpinsForAVideoAndShowsThePrizeThatItPays) {
    game.Launch();
    ReachHub("start");
    // Past the tutorial's gang level the casino offers videos.
    game.Give({{"Thug", 1}, {"Brawler", 1}});
    for (int screen = 0; screen < 6 && !IsAt<UiMainState>(); ++screen) {
        player.CloseRewards();
        if (IsAt<UiPlaycardUnlockedState>()) EXPECT_EQ(player.GoBack(), "");  // each new fighter's own screen
        game.Settle();
    }
    player.CloseWelcomeWindows();
    ASSERT_TRUE(IsAt<UiMainState>()) << StateName();
    ASSERT_GT(player.World().Player.GangLevel(), 5);
    game.Settle();

    game.WaitFor("CasinoButton");
    player.Go("CasinoButton");
    ASSERT_TRUE(IsAt<UiCasinoWheelState>()) << StateName();
    auto& wheel = game.Get<UiCasinoWheel>();
    // The free spins come first; the video is offered once they are spent.
    for (int spin = 0; spin < 5 && !game.TryFind("Panel/Spin/Extras/AdButton"); ++spin) {
        ASSERT_NE(game.TryFind("Panel/Spin/FreeButton"), nullptr) << "neither a free spin nor a video";
        game.Click("Panel/Spin/FreeButton");
        game.WaitUntilSynced();
        game.WaitUntil("the arrow's stop", [&] { return !wheel.IsPlaying(); }, 20);
        LeaveThePrize();
        ASSERT_TRUE(IsAt<UiCasinoWheelState>()) << "the prize's screens lead back to the wheel, not to " << StateName();
    }
    ASSERT_NE(game.TryFind("Panel/Spin/Extras/AdButton"), nullptr);
    player.Shoot("casino-video-offer");
    ExpectNoErrors("the free spins");

    // The video plays over the casino; then the spin that it paid for turns the wheel to its prize.
    const auto rolls = player.World().Player.GetRouletteAdvertisementRolls();
    game.Click("Panel/Spin/Extras/AdButton");
    game.Step(10);
    EXPECT_NE(game.TryFind("PlaceholderVideo"), nullptr) << "the video is drawn";
    player.ShootInPassing("casino-video");
    game.WaitUntil("the video's end and the spin",
                   [&] { return game.IsConnected() && player.World().Player.GetRouletteAdvertisementRolls() < rolls; });
    const auto prizeShown = [&] {
        return game.TryFind("UiSkipCanvas/Next") != nullptr || IsAt<UiRewardState>() || IsAt<UiPlaycardExpState>();
    };
    game.WaitUntil("the wheel's turn", [&] { return wheel.IsPlaying() || prizeShown(); });
    game.WaitUntil("the prize", prizeShown, 30);
    game.Settle();
    EXPECT_TRUE(game.TryFind("UiSkipCanvas/Next") != nullptr || IsAt<UiRewardState>() || IsAt<UiPlaycardExpState>())
        << "the prize is shown, not paid in silence: " << StateName();
    player.Shoot("casino-video-prize");
    LeaveThePrize();
    EXPECT_TRUE(IsAt<UiCasinoWheelState>()) << "back at the wheel: " << StateName();
    ExpectNoErrors("the video's spin");
}

// The first district is raided once its gang is the player's, which the last mission of its chapter brings: until
// then its drone button says what stops the raid; the gang given, the same button starts one.
TEST_F(CityNewcomerRoad, TheFirstDistrictsRaidSaysWhatStopsItUntilItsGangIsWon) {
    game.Launch();
    ReachHub("start");
    player.OpenFromMenu("GlobalMapButton");
    ASSERT_TRUE(IsAt<UiGlobalMapState>()) << StateName();
    auto& map = game.Get<UiRaidMapCanvas>();
    ASSERT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::StartRaid);
    ASSERT_EQ(Quantity("Gang1"), 0);
    const std::int32_t drones = Quantity("DroneCharge");
    ASSERT_GT(drones, 0);
    const auto refuse = [&] {
        game.Click("RaidElement/StartRaidContainer/SelectStarRaidButton");
        game.Step(10);
        const std::string refusal = game.Core().GameData().LocalizationStrings().CantUseDroneRaidLimitCap();
        EXPECT_THAT(game.VisibleTexts(), testing::Contains(refusal));
    };
    refuse();
    EXPECT_EQ(Quantity("DroneCharge"), drones);
    // The bubble is written as it opens, so that it is opened again to be seen in the other language.
    player.ShootReopened("raid-refused", refuse);
    EXPECT_EQ(Quantity("DroneCharge"), drones);
    ExpectNoErrors("the refusal");

    game.Give({{"Gang1", 1}});
    player.CloseRewards();
    game.Settle();
    ASSERT_TRUE(IsAt<UiGlobalMapState>()) << StateName();
    game.Click("RaidElement/StartRaidContainer/SelectStarRaidButton");
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_EQ(Quantity("DroneCharge"), drones - 1);
    EXPECT_EQ(map.RaidElement().CurrentMode(), MissionOnMapElement::Mode::Raid);
    player.Shoot("raid-started");
    ExpectNoErrors("the raid");
}

}  // namespace
}  // namespace scorvex::test
