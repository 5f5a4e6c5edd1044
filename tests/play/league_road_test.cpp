// A gang past the tutorial in the leagues, their ratings and the tournaments, and a season that ends.

#include <set>
#include <utility>

#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/text.h"
#include "client/core/services/store/purchases.h"
#include "client/screens/casino/casino_wheel.h"
#include "client/screens/casino/casino_wheel_state.h"
#include "client/screens/debug/cheats_state.h"
#include "client/screens/hub/hub_state.h"
#include "client/screens/hub/initializing_state.h"
#include "client/screens/leagues/league_changed_state.h"
#include "client/screens/playcard/playcard_states.h"
#include "client/screens/ratings/ratings_state.h"
#include "client/screens/rewards/reward_states.h"
#include "client/screens/tournaments/tournament_cards_canvases.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/ui/framework/state_machine.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/purchases.h"
#include "shared/world/strategy/strategy_helpers.h"
#include "shared/world/tactical/move_graph.h"
#include "tests/play/play_fixture.h"

namespace scorvex::test {
namespace {

TEST_F(PlayTest, AGangPastTheTutorialSeesItsLeagueRatingAndTheRunningTournament) {
    // The debug menu hires every fighter, which takes the gang past the level that seasons ask for.
    ASSERT_NO_FATAL_FAILURE(LaunchWithCheatsAndHireEveryone());
    EXPECT_EQ(player.GoBack(), "");
    game.Settle();
    player.CloseRewards();
    ASSERT_GT(player.World().Player.GangLevel(), 5) << "past the tutorial";
    // Past the tutorial the starter offer opens; the local store sells it at the price on its button, and the server
    // grants its goods.
    game.WaitFor("UiSpecialOffersOneTimeShowCanvas/Window/BuySpecialOfferForReal/Store/Price");
    game.Settle();
    const auto* starter = game.Core().GameData().GetSpecialOffers().Find(
        [](const SpecialOffer& offer) { return offer.Id == "StarterOffer"; });
    ASSERT_TRUE(starter && starter->InAppPurchase);
    const std::string shown =
        player.TextAt("UiSpecialOffersOneTimeShowCanvas/Window/BuySpecialOfferForReal/Store/Price");
    EXPECT_EQ(shown, Purchases::Instance().GetPrice(*starter->InAppPurchase));
    EXPECT_EQ(shown, fmt::format("{} USD", starter->InAppPurchase->ApproximateCost)) << "the local store's price";
    player.Shoot("starter-offer");
    const std::int32_t gold = Quantity("RealMoney");
    const std::int32_t money = Quantity("Money");
    game.Click("UiSpecialOffersOneTimeShowCanvas/Window/BuySpecialOfferForReal");
    game.WaitUntil("the starter pack", [&] { return Quantity("RealMoney") >= gold + 250; }, 30);
    game.Settle();
    EXPECT_EQ(Quantity("RealMoney"), gold + 250);
    EXPECT_EQ(Quantity("Money"), money + 2500);
    EXPECT_EQ(Quantity("IvanCaptainSkin"), 1);
    EXPECT_FALSE(player.World().Shop.GetShop().ActiveSpecialOffers.Contains("StarterOffer")) << "sold once";
    player.Shoot("starter-offer-bought");
    player.CloseRewards();
    // The pack's outfit is news for its fighter, which the road leaves for later.
    game.WaitFor("UiPopupCanvas/Buttons/CancelButton");
    player.Shoot("starter-offer-new-outfit");
    game.Click("UiPopupCanvas/Buttons/CancelButton");
    game.Settle();
    player.CloseWelcomeWindows();
    ExpectNoErrors("hiring and the starter offer");

    // The league screen, with the rating that the local server keeps for the player's league. The gang has reached
    // the seasons' level in this session, so the screen's first visit is where the server places it, without a
    // notice: the league, its badge, the progress and the table with the player's own row.
    ASSERT_EQ(player.World().Player.League(), Text()) << "not yet placed";
    const auto* world = game.Core().StrategyGameService.GameWorld.get();
    player.Go("LeaguesButton");
    ASSERT_TRUE(IsAt<UiRatingsState>());
    game.WaitUntil("the first league", [&] { return player.World().Player.League() == Text("Bronze"); }, 10);
    game.WaitFor("UiRatingsCanvas/Player/Progress/Label");
    game.Wait(1);
    game.Settle();
    EXPECT_EQ(game.Core().StrategyGameService.GameWorld.get(), world) << "the league came as an update of the world";
    const auto bronze = game.Core().GameData().GetLeague("Bronze").UiName.Value();
    EXPECT_EQ(player.TextAt("UiRatingsCanvas/Player/League"), bronze);
    EXPECT_EQ(player.TextAt("UiRatingsCanvas/Rating/Title"), bronze);
    EXPECT_TRUE(game.TryFind("UiRatingsCanvas/Rating/List/View/Content"));
    player.Shoot("ratings");
    // From its own league the player steps up through the other prizes.
    game.Click("UiRatingsCanvas/Rewards/RightArrow");
    game.Step(3);
    player.Shoot("ratings-higher-league-prize");
    ExpectNoErrors("ratings");
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_FALSE(game.TryFind("UiLeagueChangedCanvas")) << "a first league is no news";

    // The tournament of the season, from the menu.
    player.OpenFromMenu("TournamentsButton");
    ASSERT_TRUE(IsAt<UiTournamentState>());
    game.Wait(1);
    game.Settle();
    player.Shoot("tournaments");
    ExpectNoErrors("tournaments");
}

TEST_F(PlayTest, ALeagueChangesAfterEnoughScoreAndATournamentRunsThroughItsRoundsToItsPrizeAndThePass) {
    // Past the tutorial by hiring every fighter, by the debug menu.
    ASSERT_NO_FATAL_FAILURE(LaunchWithCheatsAndHireEveryone());
    ExpectNoErrors("hiring");

    // Score from the debug menu: the server moves the player into the league that it reaches, and the city
    // celebrates the change, first the first league and then a promotion.
    // A league holds its top score, so the second change needs a little more.
    std::set<std::string> ratingTitles;
    for (const auto& [league, buttons] : {std::pair{"Bronze2", std::vector<const char*>{"+100"}},
                                          std::pair{"Bronze3", std::vector<const char*>{"+100", "+10"}}}) {
        if (!IsAt<UiCheatsState>()) player.Go("UiTopPanelCanvas/Testers/CheatsButton");
        game.Settle();
        game.Click("UiCheats/Panel/Tabs/Player");
        game.Step(3);
        for (const char* title : buttons) {
            engine::Node* add = CheatButton(game, "Authority", title);
            ASSERT_NE(add, nullptr) << "the score row";
            game.Click(*add);
            game.WaitUntilSynced();
            game.Step(3);
        }
        game.Wait(1);
        game.Settle();
        // The hub hears of the change, and the league screen follows the menu's way back, unless the news was in
        // time to come over the menu itself.
        if (IsAt<UiCheatsState>() && game.TryFind("UiTopPanelCanvas/BackButton")) EXPECT_EQ(player.GoBack(), "");
        game.WaitUntil(league, [&] { return IsAt<UiLeagueChangedState>(); }, 30);
        game.Settle();
        game.Wait(4);
        EXPECT_EQ(player.World().Player.League(), Text(league));
        player.Shoot(fmt::format("league-change-{}", ToLower(league)));
        game.Click("UiLeagueChangedCanvas/FullScreenClose");
        game.Settle();
        ASSERT_TRUE(IsAt<UiMainState>()) << "the change closes to the city";
        player.CloseRewards();
        player.CloseWelcomeWindows();
        ExpectNoErrors(league);

        // The league screen now rates the new league, with the player among its rows.
        player.Go("LeaguesButton");
        ASSERT_TRUE(IsAt<UiRatingsState>());
        const std::string name = player.TextAt("UiRatingsCanvas/Player/Name");
        game.WaitUntil(
            "the league's rating",
            [&] { return Player::TextsIn(game.Find("UiRatingsCanvas/Rating/List")).find(name) != std::string::npos; },
            30);
        game.Settle();
        ratingTitles.insert(player.TextAt("UiRatingsCanvas/Rating/Title"));
        player.Shoot(fmt::format("ratings-{}", ToLower(league)));
        EXPECT_EQ(player.GoBack(), "");
        game.Settle();
        player.CloseWelcomeWindows();
        ExpectNoErrors(fmt::format("{} rating", league));
    }
    EXPECT_EQ(ratingTitles.size(), 2u) << "the ratings of two leagues";
    EXPECT_EQ(Quantity("Score"), 210);

    // A gang that has come into the tournament's levels while playing joins it at the end of its next match, or at
    // its next start, as here; then the tournament's round runs, and the player's group has the player in it.
    game.Quit();
    game.Launch();
    ReachHub("the next start");
    player.OpenFromMenu("TournamentsButton");
    ASSERT_TRUE(IsAt<UiTournamentState>());
    game.Wait(1);
    game.Settle();
    EXPECT_NE(game.TryFind("UiTournamentsCanvas/Rating/List"), nullptr) << "in a group";
    player.Shoot("tournament-round");

    // The guaranteed case waits for its points; the debug menu gives them, and the case is taken.
    player.Go("UiTournamentsCanvas/Round/Case");
    ASSERT_TRUE(IsAt<UiTournamentGuaranteedRewardState>());
    auto& guaranteed = game.Get<UiGuaranteedRewardCanvas>();
    EXPECT_FALSE(guaranteed.CanTakeCase());
    player.Shoot("tournament-case");
    EXPECT_EQ(player.GoBack(), "");
    EXPECT_EQ(player.GoBack(), "");
    player.Go("UiTopPanelCanvas/Testers/CheatsButton");
    game.Settle();
    ASSERT_TRUE(PressCheat(game, "Items", "TournamentPoint", "TournamentPoint", "+100"));
    game.Step(3);
    EXPECT_EQ(Quantity("TournamentPoint"), 100);
    EXPECT_EQ(player.GoBack(), "");
    player.OpenFromMenu("TournamentsButton");
    game.Settle();
    player.Go("UiTournamentsCanvas/Round/Case");
    ASSERT_TRUE(guaranteed.CanTakeCase());
    EXPECT_EQ(guaranteed.PointsText(), "100/50");
    player.Shoot("tournament-case-ready");
    const auto cars = static_cast<std::int32_t>(player.World().Items.ListCars().Count());
    game.Click("UiGuaranteedRewardCanvas/Points/Take");
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_EQ(Quantity("TournamentPoint"), 50) << "the case costs what the screen asks";
    // The case always holds a car: its screen follows the reward window's entries.
    ASSERT_TRUE(game.TryFind("UiSkipCanvas/Next")) << "the case's reward shows";
    player.Shoot("tournament-case-opened");
    int carScreens = 0;
    for (int step = 0; step < 20 && !IsAt<UiTournamentGuaranteedRewardState>(); ++step) {
        if (game.TryFind("UiPopupCanvas/Window")) {
            // The case may also hold an outfit, whose notice comes up over whichever screen shows.
            game.Click("UiPopupCanvas/Buttons/CancelButton");
        } else if (IsAt<UiCarRewardState>()) {
            game.Wait(2);
            game.Settle();
            if (carScreens++ == 0) player.Shoot("tournament-case-new-car");
            game.Click("UiCarRewardCanvas/Close");
        } else if (IsAt<UiPlaycardUnlockedState>()) {
            EXPECT_EQ(player.GoBack(), "");
        } else if (game.TryFind("UiSkipCanvas/Next")) {
            game.Click("UiSkipCanvas/Next");
        }
        game.Settle();
    }
    EXPECT_EQ(static_cast<std::int32_t>(player.World().Items.ListCars().Count()), cars + 1) << "a new car";
    EXPECT_EQ(carScreens, 1) << "the new car's screen";
    ExpectNoErrors("guaranteed case");
    std::string over;
    for (int step = 0; step < 4 && !IsAt<UiMainState>() && over.empty(); ++step) over = player.GoBack();
    ASSERT_TRUE(IsAt<UiMainState>()) << game.Core().UiService.UiStateMachine->CurrentState()->Name() << " " << over;
    ExpectNoErrors("tournament round");

    // A week later the round's results are being counted.
    game.Skip(DateTime::Utc(2026, 1, 21, 23, 30) - Clock::UtcNow());
    game.WaitUntil("the city again", [&] { return game.IsConnected() && IsAt<UiMainState>(); }, 120);
    game.Settle();
    player.CloseRewards();
    player.CloseWelcomeWindows();
    player.OpenFromMenu("TournamentsButton");
    game.Wait(1);
    game.Settle();
    EXPECT_EQ(player.TextAt("UiTournamentsCanvas/Rating/Message/Text"),
              game.Core().GameData().LocalizationStrings().TournamentInHaltingState());
    player.Shoot("tournament-halt");
    EXPECT_EQ(player.GoBack(), "");
    ExpectNoErrors("halt");

    // On the tournament's last day its prizes are given: the player, first of a group of one, takes theirs.
    game.Skip(DateTime::Utc(2026, 3, 31, 6) - Clock::UtcNow());
    game.WaitUntil("the city again", [&] { return game.IsConnected() && IsAt<UiMainState>(); }, 120);
    game.Settle();
    player.CloseRewards();
    player.CloseWelcomeWindows();
    if (IsAt<UiLeagueChangedState>()) {
        game.Click("UiLeagueChangedCanvas/FullScreenClose");
        game.Settle();
    }
    // The prize that waits marks the menu's button and its tournament row.
    game.Wait(6);
    player.CloseWelcomeWindows();
    EXPECT_TRUE(game.Find("UiMainCanvas/OpenLeftPanelButton/TournamentMarker/Alert").IsActive());
    player.OpenFromMenu("TournamentsButton");
    game.Wait(1);
    game.Settle();
    ASSERT_NE(game.TryFind("UiTournamentsCanvas/Round/Closed/Collect"), nullptr) << "the prize waits";
    player.Shoot("tournament-prize-waits");
    player.Go("UiTournamentsCanvas/Round/Closed/Collect");
    ASSERT_TRUE(IsAt<UiTournamentRewardState>());
    auto& prize = game.Get<UiTournamentRewardInfoCanvas>();
    EXPECT_EQ(prize.Rank(), 1);
    EXPECT_EQ(prize.RewardValue(), "600");
    EXPECT_EQ(prize.RewardBonusValue(), "1200");
    player.Shoot("tournament-prize");

    // The pass, at the price that its button shows.
    player.Go("UiTournamentRewardInfoCanvas/Prize/Bonus/Pass");
    ASSERT_TRUE(IsAt<UiTournamentAccountBuyState>());
    auto& pass = game.Get<UiTournamentAccountBuyCanvas>();
    const ItemsWithQuantity price = pass.BuyButton().Price();
    ASSERT_EQ(price.size(), 1u);
    const std::int32_t gold = Quantity("RealMoney");
    ASSERT_GE(gold, price.At("RealMoney"));
    player.Shoot("tournament-pass");
    game.Click("UiTournamentAccountBuyCanvas/Offer/Buy");
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_EQ(Quantity("RealMoney"), gold - price.At("RealMoney")) << "the pass costs what it showed";
    EXPECT_TRUE(player.World().Player.HasTournamentAccount()) << "bought, the pass is active";
    player.CloseRewards();
    ASSERT_TRUE(IsAt<UiTournamentAccountBuyState>());
    EXPECT_EQ(player.GoBack(), "");
    game.Settle();

    // With the pass the prize doubles, and taking it pays that.
    ASSERT_TRUE(IsAt<UiTournamentRewardState>());
    EXPECT_EQ(prize.RewardValue(), "1200");
    EXPECT_FALSE(prize.IsPassButtonShown());
    player.Shoot("tournament-prize-with-pass");
    const std::int32_t chips = Quantity("TournamentMoney");
    player.Go("UiTournamentRewardInfoCanvas/Prize/Take");
    game.WaitUntilSynced();
    game.Wait(1);
    EXPECT_GT(Quantity("TournamentMoney"), chips) << "the prize is paid";
    player.CloseRewards();
    ASSERT_TRUE(IsAt<UiTournamentState>());
    EXPECT_EQ(game.TryFind("UiTournamentsCanvas/Round/Closed/Collect"), nullptr) << "taken once";
    player.Shoot("tournament-prize-taken");
    ExpectNoErrors("tournament prize and pass");
}

TEST_F(PlayTest, ASeasonThatEndsShowsTheLeaguesRewardWindowWhoseCaseGoesToTheRewardScreens) {
    // Hired fighters take the gang past the level that seasons ask for, and the next start enters the season.
    LaunchWithCheatsAndHireEveryone();
    ASSERT_TRUE(IsAt<UiCheatsState>());
    EXPECT_EQ(player.GoBack(), "");
    game.Settle();
    player.CloseRewards();

    // Past the tutorial, once the free spin is spent, a video pays for the next: the connection is made anew after
    // it, and the spin goes out on the new one.
    player.CloseWelcomeWindows();
    player.Go("CasinoButton");
    ASSERT_TRUE(IsAt<UiCasinoWheelState>());
    auto& wheel = game.Get<UiCasinoWheel>();
    game.Click("Panel/Spin/FreeButton");
    game.Step(5);
    game.WaitUntil("the free spin's stop", [&] { return !wheel.IsPlaying(); }, 30);
    game.Settle();
    player.CloseRewards();
    game.Settle();
    if (!IsAt<UiCasinoWheelState>()) player.Go("CasinoButton");
    game.Wait(1);
    player.Shoot("casino-video-offer");
    const std::int32_t videoRolls = player.World().Player.GetRouletteAdvertisementRolls();
    game.Click("Panel/Spin/Extras/AdButton");
    game.WaitUntil(
        "the video's spin",
        [&] { return player.World().Player.GetRouletteAdvertisementRolls() == videoRolls - 1 && !wheel.IsPlaying(); },
        90);
    game.Step(3);  // the roll reaches the screen a frame after the command
    game.WaitUntil("the arrow's stop", [&] { return !wheel.IsPlaying(); }, 30);
    game.Settle();
    player.Shoot("casino-video-prize");
    player.CloseRewards();
    ExpectNoErrors("video spin");
    game.Quit();
    game.Launch();
    game.WaitUntil("the hub", [&] { return game.IsConnected() && !IsAt<UiInitializingState>(); }, 120);
    game.Settle();
    ASSERT_FALSE(OrEmpty(player.World().Player.League()).empty()) << "in a league of the season";
    ExpectNoErrors("in the season");

    // The season ends while the game is closed; the next start shows the league's reward.
    game.Quit();
    game.Skip(TimeSpan::FromDays(80));
    game.Launch();
    game.WaitUntil("the league's reward", [&] { return game.IsConnected() && IsAt<UiLeagueRewardState>(); }, 120);
    game.Settle();
    player.Shoot("league-reward");
    ExpectNoErrors("season over");
    player.Go("Window/Collect");
    EXPECT_FALSE(IsAt<UiLeagueRewardState>());
    player.Shoot("league-reward-screens");
    player.CloseRewards();
    game.Settle();
    ExpectNoErrors("league reward taken");
}

}  // namespace
}  // namespace scorvex::test
