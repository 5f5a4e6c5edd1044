// The tournament's rating report after a battle, its prize, its pass and its guaranteed case.

#include <gmock/gmock.h>

#include "client/core/accounts/account_info.h"
#include "client/core/session/connection_service.h"
#include "client/screens/tournaments/tournament_cards_canvases.h"
#include "client/screens/tournaments/tournament_rating_canvas.h"
#include "client/screens/tournaments/tournament_state.h"
#include "client/ui/framework/state_machine.h"
#include "client/ui/helpers/tournament_helper.h"
#include "shared/commands/strategy/shop_commands.h"
#include "shared/commands/strategy/tournament_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/shop.h"
#include "shared/data/strategy/tournaments.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/server_api/profile_messages.h"
#include "tests/client/ui/training_fixture.h"

namespace scorvex::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Feeds ratings and prizes to the helper and the state machine as the server would, then reads the
// screens back as text. The account id and the clock are set first: the id tells which rating row
// is the player's, and the date decides which tournament round is running.
class TournamentScreensTest : public TrainingFixture {
protected:
    TournamentScreensTest() {
        Core().ConnectionService.AccountInfo = std::make_shared<AccountInfo>();
        Core().ConnectionService.AccountInfo->Id = "me";
        // The Frost Cup's first round, which the account's own clock shares.
        Core().ConnectionService.ServerTime = DateTime::Parse("2026-01-15T12:00:00");
    }

    TournamentHelper& Tournaments() const { return Core().UiService.UiHelper<TournamentHelper>(); }
    auto Strings() const { return Player.Data->LocalizationStrings(); }
    bool Shown(std::string_view path) const { return Ui.TryFind(path) != nullptr; }

    /// The server's rating group, as (name, rank) with "me" for the player, and what the battle reward would ask.
    void Rate(std::vector<std::pair<std::string, std::int32_t>> rows) {
        api::TournamentRatingResponse response;
        response.Participants = std::make_shared<std::vector<api::TournamentRatingInfo>>();
        for (const auto& [name, rank] : rows) {
            api::TournamentRatingInfo row;
            row.Profile = std::make_shared<api::BriefProfileInfo>();
            // The row named "me" gets the account id set in the constructor; the others get an id
            // that cannot match it, such as "id-a".
            row.Profile->Id = name == "me" ? "me" : "id-" + name;
            row.Profile->Name = name;
            row.Rank = rank;
            response.Participants->push_back(row);
        }
        // The response is a local object, so the pointer is good only for the length of this call.
        Tournaments().OnRatingReceived(&response);
    }
    // Does not check that the rating state was reached: without the player in the group, the
    // machine has already gone on to the loading state when this returns.
    void OpenRating() {
        Machine().MoveTo(Machine().GetState<UiTournamentRatingState>());
        Settle();
    }
    // The canvas has to exist already, as the result of the search is dereferenced unchecked.
    UiTournamentRatingCanvas& Rating() const { return *Canvases().FindCanvas<UiTournamentRatingCanvas>(); }
    /// The rows shown, top to bottom, as "rank name".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const char* row : {"Top", "Mid", "Bottom"}) {
            const std::string path = Format("Panel/Rows/{0}", row);
            // A row that is not found is skipped, so a short group gives fewer than three entries.
            // Rank 1 and the name "me" read as "1 me".
            if (Shown(path)) rows.push_back(TextAt(path + "/Pos/Text") + " " + TextAt(path + "/Nick"));
        }
        return rows;
    }

    // The message carries the place as text, such as "7", and money is the number of chips. With 0
    // the dictionary stays empty instead of holding an entry of zero.
    void OpenPrize(std::string message, std::int32_t money) {
        auto prize = std::make_shared<api::PendingRewardInfo>();
        prize->Id = "p1";
        prize->Origin = ItemOrigin::Tournament;
        prize->Message = std::move(message);
        prize->Items = std::make_shared<Dictionary<std::string, std::int32_t>>();
        if (money > 0) prize->Items->Set("TournamentMoney", money);
        // A prize that is already open is left first, so that the next one enters the state anew
        // with its own parameter. Otherwise the tournament screen is opened, as the prize is
        // reached from there.
        if (Machine().IsCurrentState<UiTournamentRewardState>()) {
            Machine().MoveBack();
        } else {
            Machine().MoveToUiTournamentState();
        }
        // The first move has to be finished before the prize state is asked for.
        Settle();
        Machine().MoveToUiTournamentRewardState(prize);
        Settle();
    }
    /// The cards' names in the new language, as a new world would give them.
    void RefreshCards() {
        // The cards are refilled before the canvases are told of the new language, so the canvases
        // find the new names.
        RefillCards();
        for (auto* canvas : Canvases().Canvases()) canvas->UpdateLocalization();
    }
    UiTournamentRewardInfoCanvas& Prize() const { return *Canvases().FindCanvas<UiTournamentRewardInfoCanvas>(); }
};

TEST_F(TournamentScreensTest, TheRatingShowsThePlayerBetweenNeighboursByRankAndLeavesWhenThePlayerIsMissing) {
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, std::int32_t>> Group;
        std::vector<std::string> Rows;
    };
    // At most one neighbour is shown on each side, except that a player at the top sees the next
    // two below. The last of three gets two rows, not a third from further up. In the last case
    // "a" sorts first by rank, while "x" and "me" tie at 2 and stay in the order given, so "x" is
    // the neighbour above.
    const Case cases[] = {
        {"alone", {{"me", 1}}, {"1 me"}},
        {"first of five", {{"e", 5}, {"me", 1}, {"c", 3}, {"b", 2}, {"d", 4}}, {"1 me", "2 b", "3 c"}},
        {"fourth of five", {{"a", 1}, {"b", 2}, {"c", 3}, {"me", 4}, {"e", 5}}, {"3 c", "4 me", "5 e"}},
        {"last of three", {{"a", 1}, {"b", 2}, {"me", 3}}, {"2 b", "3 me"}},
        {"equal ranks keep the server's order", {{"x", 2}, {"me", 2}, {"a", 1}}, {"2 x", "2 me"}},
    };
    // All cases run on one machine, so each later one opens the report from the loading state
    // where the previous one ended.
    for (const auto& [name, group, rows] : cases) {
        Rate(group);
        OpenRating();
        ASSERT_TRUE(Machine().IsCurrentState<UiTournamentRatingState>()) << name;
        EXPECT_EQ(Rows(), rows) << name;
        Ui.Click("UiTournamentRatingCanvas/Close");
        Settle();
        EXPECT_EQ(Machine().CurrentState(), Machine().FindState("UiMainLoadingState")) << name;
    }

    // Without the player the report closes at once, for the city's loading.
    Rate({{"a", 1}, {"b", 2}});
    // No click here: settling the move is enough for the report to close itself.
    OpenRating();
    EXPECT_EQ(Machine().CurrentState(), Machine().FindState("UiMainLoadingState"));
}

TEST_F(TournamentScreensTest, ARiseFromFifthToThirdReadsAsUpAndEachRowTellsThePrizeOfItsPlace) {
    const std::vector<std::pair<std::string, std::int32_t>> before = {
        {"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"me", 5}};
    // The first list has nothing before it to compare with, and the player's entry into it already
    // counts as a change.
    Rate(before);
    ASSERT_TRUE(Tournaments().IsTournamentRatingChanged());
    // The player passes "c" and "d", from 5 to 3. The rows are then "b" at 2, "me" at 3 and "c" at
    // 4.
    Rate({{"a", 1}, {"b", 2}, {"me", 3}, {"c", 4}, {"d", 5}});
    ASSERT_TRUE(Tournaments().IsTournamentRatingChanged());
    OpenRating();
    EXPECT_EQ(Rating().Title(), Strings().TournamentRatingUp()) << "5 -> 3 is a rise";
    EXPECT_EQ(TextAt("Panel/Rows/Top/Prize/Value"), "400") << "rank 2 of the 2-3 entry";
    EXPECT_EQ(TextAt("Panel/Rows/Mid/Prize/Value"), "400");
    // Rank 4 lies outside the 2-3 entry, so its prize is lower than that of the two rows above.
    EXPECT_EQ(TextAt("Panel/Rows/Bottom/Prize/Value"), "220");
    ShootInEveryLanguageAndSize("tournament-rating-up");

    Ui.Click("UiTournamentRatingCanvas/Close");
    Settle();
    // From 3 down to 60. The player is in the middle row, between "c" at 3 and "d" at 61.
    Rate({{"a", 1}, {"b", 2}, {"c", 3}, {"me", 60}, {"d", 61}});
    ASSERT_TRUE(Tournaments().IsTournamentRatingChanged());
    OpenRating();
    EXPECT_EQ(Rating().Title(), Strings().TournamentRatingDown());
    EXPECT_EQ(TextAt("Panel/Rows/Mid/Prize/Value"), "") << "no prize beyond rank 50";
    Ui.Screenshot("tournament-rating-down");
}

// After a start the first battle's report compares with the list that the connection brought before the battle: a
// defeat that drops the player reads as down, and one that leaves the rank as it was shows no report.
TEST_F(TournamentScreensTest, TheFirstBattleAfterAStartComparesWithTheRankHeldBeforeIt) {
    // The report is not opened between the two lists, so this one serves purely as the rank to
    // compare with.
    Rate({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"me", 5}});            // at the connection
    Rate({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"me", 6}});  // after the battle
    ASSERT_TRUE(Tournaments().IsTournamentRatingChanged());
    OpenRating();
    EXPECT_EQ(Rating().Title(), Strings().TournamentRatingDown()) << "5 -> 6 after a defeat";
    Ui.Click("UiTournamentRatingCanvas/Close");
    Settle();

    // Forgets the earlier lists; without this, the next one would be compared with rank 6 from
    // above.
    Tournaments().ClearRatings();  // as the next start finds it
    Rate({{"a", 1}, {"me", 2}});
    // Rank 2 both times, so there is nothing to report. The first list alone would have counted as
    // a change, which is why the second is needed.
    Rate({{"a", 1}, {"me", 2}});
    EXPECT_FALSE(Tournaments().IsTournamentRatingChanged()) << "the rank held before the battle";

    // One who was not in the list before the battle has entered it.
    Tournaments().ClearRatings();
    Rate({{"a", 1}});
    Rate({{"a", 1}, {"me", 2}});
    ASSERT_TRUE(Tournaments().IsTournamentRatingChanged());
    // The second part of the pair is true here, where the player was missing from the list before
    // and now holds rank 2.
    EXPECT_TRUE(Tournaments().GetTournamentUpdate().second);
}

// The halves show the rule: 0.5 * 5 = 2.5 gives 2 and 0.5 * 7 = 3.5 gives 4. Rounding halves up
// would give 3 for the first, and cutting off the fraction would give 3 for the second.
TEST(TournamentPrizeRules, ThePassBonusRoundsHalvesToEven) {
    EXPECT_EQ(UiTournamentRewardInfoCanvas::BonusOf(1.5f, 100), 150);
    EXPECT_EQ(UiTournamentRewardInfoCanvas::BonusOf(0.5f, 5), 2);
    EXPECT_EQ(UiTournamentRewardInfoCanvas::BonusOf(0.5f, 7), 4);
    EXPECT_EQ(UiTournamentRewardInfoCanvas::BonusOf(2, 0), 0);
}

// Whole days are written as a count with the given unit, other spans as hours and minutes. 36
// hours is a day and a half, so it becomes "36:00" and is not shortened to "1 d".
TEST(TournamentPassRules, ThePassTellsTheDurationThatTheGameDataGivesIt) {
    EXPECT_EQ(UiTournamentAccountBuyCanvas::DurationText(TimeSpan::FromDays(1), "d"), "1 d");
    EXPECT_EQ(UiTournamentAccountBuyCanvas::DurationText(TimeSpan::FromDays(3), "d"), "3 d");
    EXPECT_EQ(UiTournamentAccountBuyCanvas::DurationText(TimeSpan::FromHours(12), "d"), "12:00");
    EXPECT_EQ(UiTournamentAccountBuyCanvas::DurationText(TimeSpan::FromHours(36), "d"), "36:00");
}

TEST_F(TournamentScreensTest, APrizeShowsThePlaceTheChipsAndThePassBonusUntilAPassIsActive) {
    OpenPrize("7", 100);
    ASSERT_TRUE(Machine().IsCurrentState<UiTournamentRewardState>());
    EXPECT_TRUE(Machine().IsStateProvidesParameterType(Machine().Parameters.PendingRewardInfo.ValueType()))
        << "the prize is the state's parameter";
    EXPECT_EQ(Prize().Rank(), 7);
    EXPECT_EQ(Prize().Name(), Strings().TournamentRatingPos("7"));
    EXPECT_EQ(Prize().RewardValue(), "100");
    // The bonus value is the full amount with the pass, 200 for a prize of 100, not the 100 that
    // would be added.
    EXPECT_EQ(Prize().RewardBonusValue(), "200") << "twice as many with the pass";
    EXPECT_TRUE(Prize().IsBonusShown());
    EXPECT_TRUE(Prize().IsPassButtonShown());
    ASSERT_NE(Prize().Card(), nullptr);
    EXPECT_EQ(Prize().Card()->GetTemplateId(), "TournamentMoney");
    // The callback renews the card names for the screenshots, since a card keeps the name it was
    // filled with.
    ShootInEveryLanguageAndSize("tournament-prize", [&] { RefreshCards(); });

    // The pass button leads to the pass, and back.
    Ui.Click("UiTournamentRewardInfoCanvas/Prize/Bonus/Pass");
    Settle();
    EXPECT_TRUE(Machine().IsCurrentState<UiTournamentAccountBuyState>());
    Machine().MoveBack();
    Settle();

    Player.Give({{"TournamentPass", 1}});
    // Giving the item puts a pass in the player's hands; this command is what makes it active.
    Player.Run(ActivateTournamentPassCommand());
    // The same prize is opened again, so the difference comes from the pass alone: 200 is now the
    // main value, and the bonus and its button are gone.
    OpenPrize("7", 100);
    EXPECT_EQ(Prize().RewardValue(), "200");
    EXPECT_EQ(Prize().RewardBonusValue(), "");
    EXPECT_FALSE(Prize().IsBonusShown());
    EXPECT_FALSE(Prize().IsPassButtonShown());
    Ui.Screenshot("tournament-prize-with-pass");

    // A place that is no number reads as 0, and an empty prize as nothing won.
    OpenPrize("seventh", 0);
    EXPECT_EQ(Prize().Rank(), 0);
    EXPECT_EQ(Prize().RewardValue(), "0");
}

TEST_F(TournamentScreensTest, ThePassCostsWhatItsButtonShowsAndTellsHowLongItLasts) {
    Machine().MoveToUiTournamentAccountBuyState();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiTournamentAccountBuyState>());
    auto& pass = *Canvases().FindCanvas<UiTournamentAccountBuyCanvas>();
    ASSERT_NE(pass.Lot(), nullptr);
    // The game data gives the pass one day, written by the same rule as in the duration test
    // above.
    EXPECT_EQ(pass.Timer(), Strings().TournamentAccountPageTimer("1 " + Strings().TimeDayShort()));
    ASSERT_NE(pass.Card(), nullptr);
    EXPECT_EQ(pass.Card()->GetTemplateId(), "TournamentPass");
    const ItemsWithQuantity price = pass.BuyButton().Price();
    // Gold is the sole currency of the price, which also means that the lookup of "RealMoney" at
    // the end finds its key.
    ASSERT_THAT(price.Keys(), ElementsAre("RealMoney"));
    ShootInEveryLanguageAndSize("tournament-pass", [&] { RefreshCards(); });

    Player.Give({{"RealMoney", 100}});
    // Counted after the gift and before the purchase, so the difference below is the price and
    // nothing else.
    const std::int32_t gold = Player.Quantity("RealMoney");
    PurchaseItemCommand buy;
    // Buys the very lot that the screen shows, so the amount taken can be compared with the price
    // on its button.
    buy.ShopLotId = pass.Lot()->Id;
    buy.Count = 1;
    Player.Run(buy);
    EXPECT_EQ(Player.Quantity("RealMoney"), gold - price.At("RealMoney"));
}

TEST_F(TournamentScreensTest, TheGuaranteedCaseWaitsForEnoughPointsWhileTheShopIsOpen) {
    // 30 of the 50 points needed: too few for the case, and enough to fill 0.6 of the bar, 436.8
    // of its 728 units.
    Player.Give({{"TournamentPoint", 30}});
    Machine().MoveToUiTournamentState();
    Settle();
    Machine().MoveToUiTournamentGuaranteedRewardState();
    Settle();
    ASSERT_TRUE(Machine().IsCurrentState<UiTournamentGuaranteedRewardState>());
    auto& reward = *Canvases().FindCanvas<UiGuaranteedRewardCanvas>();
    EXPECT_EQ(reward.PointsText(), "30/50");
    EXPECT_FLOAT_EQ(reward.BarWidth(), 0.6f * 728);
    EXPECT_FALSE(reward.CanTakeCase());
    ASSERT_NE(reward.Card(), nullptr);
    EXPECT_EQ(reward.Card()->GetTemplateId(), Player.Data->TournamentSettings().TournamentCase->Id);
    ShootInEveryLanguageAndSize("tournament-case", [&] { RefreshCards(); });

    Player.Give({{"TournamentPoint", 40}});
    // The canvas is refreshed by hand after each change of points or clock, so the checks do not
    // depend on when it would refresh itself.
    reward.UpdateUi();
    EXPECT_EQ(reward.PointsText(), "70/50");
    // 70 of 50 would make the bar 1.4 times its full width. The text still shows the true count,
    // "70/50".
    EXPECT_FLOAT_EQ(reward.BarWidth(), 728) << "clamped to the bar";
    EXPECT_TRUE(reward.CanTakeCase());

    // The points stay at 70 and only the date moves, so the clock alone is what closes the case.
    Core().ConnectionService.ServerTime = DateTime::Parse("2040-01-01T00:00:00");
    reward.UpdateUi();
    EXPECT_FALSE(reward.CanTakeCase()) << "enough points, but the shop is closed";
}

}  // namespace
}  // namespace scorvex::test
