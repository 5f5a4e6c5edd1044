// The casino's spins, and a case bought in the tournament's shop.

#include <gmock/gmock.h>

#include "client/screens/bank/bank_states.h"
#include "client/screens/casino/casino_wheel.h"
#include "client/screens/casino/casino_wheel_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/rewards/reward_states.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/ui/framework/state_machine.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

TEST_F(PlayTest, TheCasinoSpinsForFreeAndForGoldAndACaseBoughtInTheTournamentsShopOpensWithItsRewards) {
    game.Launch();
    ReachHub("start");
    // The reward window, and the experience screen after it for fighters' cards, go back to where the prize came.
    const auto leaveRewards = [&] {
        player.CloseRewards();
        game.Settle();
        EXPECT_FALSE(IsAt<UiRewardState>() || IsAt<UiPlaycardExpState>()) << "the reward screens lead back";
    };

    // The casino's free spin: the arrow turns to a sector of the prize, and the reward screens follow.
    player.Go("CasinoButton");
    ASSERT_TRUE(IsAt<UiCasinoWheelState>());
    player.Shoot("casino");
    auto& wheel = game.Get<UiCasinoWheel>();
    game.Click("Panel/Spin/FreeButton");
    game.Step(5);
    // A sector whose goods this gang cannot get yet pays nothing, and then the arrow has nowhere to go.
    if (wheel.IsPlaying()) {
        game.Wait(3);
        player.Shoot("casino-spinning");
    }
    game.WaitUntil("the arrow's stop", [&] { return !wheel.IsPlaying(); }, 20);
    game.Settle();
    player.Shoot("casino-free-prize");
    leaveRewards();
    ExpectNoErrors("free spin");

    // A paid spin on a gold bet takes the price on its button.
    if (!IsAt<UiCasinoWheelState>()) player.Go("CasinoButton");
    ASSERT_TRUE(IsAt<UiCasinoWheelState>());
    player.Go("Panel/Bets/Tab1");
    player.Shoot("casino-gold-bet");
    const std::string price = Player::TextsIn(game.Find("Panel/Spin/BuyButton/Prices"));
    const std::int32_t gold = Quantity("RealMoney");
    game.Click("Panel/Spin/BuyButton");
    game.WaitUntilSynced();
    game.WaitUntil("the arrow's stop", [&] { return !wheel.IsPlaying(); }, 20);
    EXPECT_EQ(price, "20\n");
    EXPECT_LE(Quantity("RealMoney"), gold - 20 + 50) << "paid 20, and won at most 50";
    game.Settle();
    player.Shoot("casino-gold-prize");
    leaveRewards();
    ExpectNoErrors("paid spin");
    if (IsAt<UiCasinoWheelState>()) EXPECT_EQ(player.GoBack(), "");
    ASSERT_TRUE(IsAt<UiMainState>());

    // The tournament's shop sells a case for its points; its info screen lists what it may hold, and buying it opens
    // it: the reward window, then each new fighter.
    game.Give({{"TournamentMoney", 300}});
    game.WaitFor("UiSkipCanvas/Next");  // the points are shown as a reward
    game.Settle();
    leaveRewards();
    ASSERT_TRUE(IsAt<UiMainState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    player.OpenFromMenu("TournamentsButton");
    ASSERT_TRUE(IsAt<UiTournamentState>());
    player.Go("UiTournamentsCanvas/Shop/Lots/Lot2");
    ASSERT_TRUE(IsAt<UiBankItemInfoState>());
    player.Shoot("case-info");
    const std::int32_t points = Quantity("TournamentMoney");
    const std::int32_t fighters = static_cast<std::int32_t>(player.World().Items.ListPlaycards().Count());
    game.Click("Buy/ShopLotBuyButton");
    game.WaitUntilSynced();
    game.Settle();
    EXPECT_EQ(Quantity("TournamentMoney"), points - 160);
    ASSERT_TRUE(IsAt<UiRewardState>()) << "the case's content is listed first";
    player.Shoot("case-opened");
    int screens = 0;
    for (int step = 0; step < 12 && !IsAt<UiBankItemInfoState>(); ++step) {
        if (IsAt<UiPlaycardUnlockedState>()) {
            // A new fighter's screen has no next button: it is left as any screen is.
            player.Shoot(fmt::format("case-new-fighter-{}", ++screens));
            EXPECT_EQ(player.GoBack(), "");
        } else if (game.TryFind("UiSkipCanvas/Next")) {
            game.Click("UiSkipCanvas/Next");
        }
        game.Settle();
    }
    EXPECT_TRUE(IsAt<UiBankItemInfoState>()) << "the chain ends where the case was bought, not at "
                                             << game.Core().UiService.UiStateMachine->CurrentState()->Name();
    const auto gained = static_cast<std::int32_t>(player.World().Items.ListPlaycards().Count()) - fighters;
    EXPECT_EQ(screens, gained) << "a screen for each new fighter";
    ExpectNoErrors("case opened");
}

}  // namespace
}  // namespace scorvex::test
