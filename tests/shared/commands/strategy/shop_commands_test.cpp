/*
 * Plays through shop lots, special offers, in-app purchases, promo codes, split tests,
 * tournaments, the casino and daily quests, all on the same small game. A test runs commands and
 * reads balances, events and refusals; failed checks start with an exclamation mark, while bad
 * parameters give a plain message. Advance adds to the clock, so the times in one test build on
 * each other. The suite names are aliases of one fixture and serve to group the tests.
 */
#include "shared/commands/strategy/shop_commands.h"

#include "shared/commands/strategy/casino_commands.h"
#include "shared/commands/strategy/daily_quest_commands.h"
#include "shared/commands/strategy/split_test_commands.h"
#include "shared/commands/strategy/tournament_commands.h"
#include "tests/shared/commands/strategy/economy_fixture.h"

namespace scorvex::test {
namespace {

using Shop = EconomyTest;
using Casino = EconomyTest;
using DailyQuests = EconomyTest;
using SplitTests = EconomyTest;
using Tournaments = EconomyTest;

constexpr auto Hour = TimeSpan::FromHours(1);

TEST_F(Shop, SellsALotSeveralTimesForItsPrice) {
    Advance(Hour);
    Run(PurchaseItemCommand("Parts", 3));
    // Three lots cost 3 x 100 and bring 3 x 5 parts. Eight more would cost 800, which the
    // remaining 700 cannot pay.
    EXPECT_EQ(Quantity("Money"), 700);
    EXPECT_EQ(Quantity("WeaponParts"), 15);
    EXPECT_EQ(Helpers().Shop.GetShop().LastPurchaseGameTime, Hour.Ticks);

    EXPECT_EQ(Refusal(PurchaseItemCommand("Parts", 8)), "!CouldPurchaseItem(Parts, 8)");
    EXPECT_EQ(Refusal(PurchaseItemCommand("Nothing", 1)), "!ShopSellingItem(Nothing)");
    EXPECT_EQ(Refusal(PurchaseItemCommand("Parts", 0)), "Count has negative or zero value.");
}

TEST_F(Shop, RefusesACountThatWrapsThePriceOrFloodsTheInventory) {
    // 42949673 x 100 is 4294967300, which wraps to 4 in 32 bits, a price the account could pay.
    EXPECT_EQ(Refusal(PurchaseItemCommand("Parts", 42949673)), "!CouldPurchaseItem(Parts, 42949673)");
    // The price is 0, so money cannot be what stops this. Weapons do not stack, and a million of
    // them would be a million items.
    EXPECT_EQ(Refusal(PurchaseItemCommand("Guns", 1000000)), "!CouldPurchaseItem(Guns, 1000000)");
}

TEST_F(Shop, GivesACycleRewardOncePerPeriodEvenAtTheVeryTickOfRenewal) {
    // A reference into the shop, so the later check sees the renewed time without another lookup.
    auto& timer = Helpers().Shop.GetShop().CycleRewardTimers.At("Gift");
    const auto due = TimeSpan::FromTicks(timer);
    const PurchaseItemCommand takeGift("Gift", 1);
    EXPECT_EQ(Refusal(takeGift), "!IfItIsCycleRewardIsGenerated(Gift)");

    Advance(due + TimeSpan::FromHours(8));
    Run(takeGift);
    EXPECT_EQ(Quantity("Money"), 1000);
    // The clock is exactly two periods past the due time. The next renewal must lie after now,
    // hence 12h and not 8h, or the reward could be taken twice at this tick.
    EXPECT_EQ(timer, (due + TimeSpan::FromHours(12)).Ticks);
    EXPECT_EQ(Refusal(takeGift), "!IfItIsCycleRewardIsGenerated(Gift)");
}

TEST_F(Shop, RunsOffersForWhatRemainsOfTheirTimeAndSellsAOneTimeOfferOnce) {
    const AcceptSpecialOfferCommand accept("Bundle");
    EXPECT_EQ(Refusal(accept), "!SpecialOfferIsActive(Bundle)");

    Advance(Hour);
    Run(RefreshSpecialOfferCommand());
    // Gems runs for a day from its own start, not from this refresh an hour later, so it ends at
    // 24h and not at 25h.
    EXPECT_EQ(Helpers().Shop.GetShop().ActiveSpecialOffers.At("Gems"), TimeSpan::TicksPerDay);
    EXPECT_EQ(Refusal(RefreshSpecialOfferCommand()), "!NeedRefreshSpecialOffers()");

    Advance(TimeSpan::FromHours(2));
    // Bundle ran from 1h for 2h, and the clock now shows 3h: an offer is already over at the tick
    // of its expiration.
    EXPECT_EQ(Refusal(accept), "!SpecialOfferIsActive(Bundle)");
    Run(RefreshSpecialOfferCommand());
    EXPECT_EQ(Event<SpecialOfferActivatedEvent>().Duration, TimeSpan::FromHours(2));

    Advance(Hour);
    Run(accept);
    EXPECT_EQ(Event<SpecialOfferBoughtEvent>().TimeTillExpiration, Hour);
    EXPECT_EQ(Quantity("Money"), 1500);
    EXPECT_EQ(Quantity("RealMoney"), 70);
    // Bundle has been bought and is a one-time offer, so it does not wait to be activated again.
    EXPECT_EQ(Refusal(RefreshSpecialOfferCommand()), "!NeedRefreshSpecialOffers()");
}

TEST_F(Shop, GrantsAPurchaseEveryTimeAndCompletesItsOfferOnce) {
    Run(RefreshSpecialOfferCommand());
    Run(CompleteInAppPurchaseCommand("GemPack"));
    EXPECT_EQ(Event<SpecialOfferBoughtEvent>().SpecialOfferId, "Gems");
    EXPECT_EQ(Event<InAppPurchaseCompletedEvent>().NumberOfCurrencySpent, 2);

    Run(CompleteInAppPurchaseCommand("GemPack"));
    // The purchase is still honoured without an active offer: both grants of 5 arrive, but the
    // offer is reported as bought just once.
    EXPECT_FALSE(Raised<SpecialOfferBoughtEvent>());
    EXPECT_EQ(Quantity("RealMoney"), 110);
    EXPECT_EQ(Player().LastInAppPurchaseId, "GemPack");
}

TEST_F(Shop, TakesAPromoCodeOnceAndLeavesTheCommandAsItWasSent) {
    const ActivatePromoCodeCommand promo("HELLO", ItemsWithQuantity{{"Star", 25}});
    Run(promo);
    EXPECT_EQ(Quantity("Star"), 10);
    // Granting a reward writes the real amount back into the map it was given, here 10 for 25. The
    // command must work on a copy to stay as it was sent.
    EXPECT_EQ(promo.Reward->At("Star"), 25);
    EXPECT_EQ(Refusal(promo), "!IsPromoCodeNotUsed(HELLO)");
    EXPECT_EQ(Refusal(ActivatePromoCodeCommand()), "Reward parameter is not set.");
}

TEST_F(SplitTests, BuffAGroupsPricesAndRewardsUntilThePlayerLeaves) {
    const JoinToTestCommand join("Prices", "Lucky");
    Run(join);
    EXPECT_EQ(Refusal(join), "!PlayerNotInTest(Prices)");

    Run(PurchaseItemCommand("Box", 1));
    // Half of 5 is 2.5, and 2 is paid. The buff applies because the lot sells a case.
    EXPECT_EQ(Quantity("Money"), 998);
    Run(CompleteInAppPurchaseCommand("GemPack"));
    // The pack's 5 RealMoney times 1.5 is 7.5, which is granted as 8.
    EXPECT_EQ(Event<InAppPurchaseCompletedEvent>().Items->At("RealMoney"), 8);

    Run(LeaveTestCommand("Prices"));
    Run(PurchaseItemCommand("Box", 1));
    // After leaving, the full price of 5 applies again: 998 - 5 = 993.
    EXPECT_EQ(Quantity("Money"), 993);
    EXPECT_EQ(Refusal(LeaveTestCommand("Prices")), "!PlayerInTest(Prices)");
    EXPECT_EQ(Refusal(JoinToTestCommand("Dropped", "Nobody")), "!TestNotForceEnd(Dropped)");
    EXPECT_EQ(Refusal(JoinToTestCommand("Prices", "Nobody")), "!TestGroupIsExist(Prices, Nobody)");
}

TEST_F(Tournaments, EmptyThePursesOnEntryButNotOnLeaving) {
    Give("TournamentPoint", 12);
    Run(SetCurrentTournamentCommand("Cup"));
    EXPECT_EQ(Quantity("TournamentPoint"), 0);
    // Tournament ids are compared without regard to case, so this counts as entering the same one
    // again.
    EXPECT_EQ(Refusal(SetCurrentTournamentCommand("CUP")), "!IsNotInTournament(CUP)");

    Give("TournamentMoney", 4);
    Run(SetCurrentTournamentCommand(std::nullopt));
    EXPECT_EQ(Quantity("TournamentMoney"), 4);
    EXPECT_EQ(Player().TournamentId, std::nullopt);
}

TEST_F(Tournaments, ASecondPassReplacesTheFirst) {
    Give("TournamentPass", 2);
    Run(ActivateTournamentPassCommand());
    Advance(Hour);
    Run(ActivateTournamentPassCommand());
    // The new pass runs 48h from its activation at 1h. The time left on the first is lost, not
    // added.
    EXPECT_EQ(Player().TournamentPassExpirationTime, TimeSpan::FromHours(49).Ticks);
    EXPECT_EQ(Refusal(ActivateTournamentPassCommand()), "!HasEnoughItems(TournamentPass, 1)");
}

TEST_F(Tournaments, PointsBuyTheCaseOrWhatOverridesIt) {
    Give("TournamentPoint", 19);
    Run(GetTournamentCaseCommand());
    EXPECT_EQ(Event<CaseWasOpenedEvent>().Content->At("Money"), 50);
    // 19 - 10 leaves 9 points, one short of a second case.
    EXPECT_EQ(Refusal(GetTournamentCaseCommand()), "!HasEnoughTournamentPointsForCase()");

    Restart("TournamentSettings: {OverrideRewards: 2 Grenade}");
    Give("TournamentPoint", 10);
    Run(GetTournamentCaseCommand());
    // The override takes the place of the case altogether, so no case is opened.
    EXPECT_FALSE(Raised<CaseWasOpenedEvent>());
    EXPECT_EQ(Quantity("Grenade"), 2);
}

TEST_F(Casino, CountsFreeRollsFromTheFirstOfTheirPeriod) {
    const PlayRouletteCommand roll("Low", RouletteRollType::Free);
    for (int i = 0; i < 2; ++i) {
        Advance(Hour);
        Run(roll);
    }
    EXPECT_EQ(Quantity("WeaponParts"), 6);
    EXPECT_EQ(Refusal(roll), "!CanRollRoulette(Low, Free)");

    // This makes 25h, exactly one day after the first roll at 1h. Counted from the second roll,
    // the period would still have an hour to run.
    Advance(TimeSpan::FromHours(23));
    Run(roll);
    // The renewal restores both free rolls, and this one has used the first.
    EXPECT_EQ(Helpers().Player.GetRouletteFreeRolls(), 1);
}

TEST_F(Casino, KeepsTheTimeAccruedTowardsTheNextAdvertisementRoll) {
    const PlayRouletteCommand roll("Low", RouletteRollType::Advertisement);
    // Ten full periods have passed, but no more than two rolls are held. The odd half hour still
    // counts, so another half hour earns the next roll.
    Advance(TimeSpan::FromHours(10.5));
    Run(roll);
    Run(roll);
    EXPECT_EQ(Refusal(roll), "!CanRollRoulette(Low, Advertisement)");
    Advance(TimeSpan::FromMinutes(30));
    Run(roll);
}

TEST_F(Casino, ReportsThePriceOfAPaidRollAsAChange) {
    Run(PlayRouletteCommand("Low", RouletteRollType::Payed));
    EXPECT_EQ(Quantity("Money"), 900);
    // The cost appears as a change of the balance, so it is negative.
    EXPECT_EQ(Event<CasinoRouletteAttemptPurchasedEvent>().CostItemCount, -100);
    EXPECT_EQ(Event<CasinoRouletteRollEvent>().WonSectorType, CaseDropType::WeaponParts);
    // A value outside the enumeration is turned down as a bad parameter before the checks on the
    // roll itself.
    EXPECT_EQ(Refusal(PlayRouletteCommand("Low", RouletteRollType{3})), "RollType parameter is invalid.");
}

TEST_F(DailyQuests, AreCountedWhileOfferedAndPaidOnce) {
    const CompleteDailyQuestsCommand handIn("Spin");
    const PlayRouletteCommand roll("Low", RouletteRollType::Payed);
    // This roll comes before the quest is offered and must not count towards it.
    Run(roll);
    Advance(TimeSpan::FromHours(12));
    Run(RefreshDailyQuestsCommand());
    EXPECT_EQ(Refusal(RefreshDailyQuestsCommand()), "!CouldRefreshDailyQuests()");
    EXPECT_EQ(Refusal(handIn), "!DailyQuestCanBeCompleted(Spin)");

    Run(roll);
    Run(roll);
    Run(handIn);
    // Progress goes on past the single roll required.
    EXPECT_EQ(Event<DailyQuestCompleteEvent>().Counter, 2);
    // Three rolls cost 300, and the two Money entries of the reward add up to 15: 1000 - 300 + 15
    // = 715.
    EXPECT_EQ(Quantity("Money"), 715);
    EXPECT_THAT(Refusal(handIn), testing::StartsWith("!DailyQuestIsAvailable(Spin)"));
}

TEST_F(DailyQuests, ARefreshSkipsAnyNumberOfPeriodsAndDiscardsUnclaimedProgress) {
    Advance(TimeSpan::FromHours(12));
    Run(RefreshDailyQuestsCommand());
    Run(PlayRouletteCommand("Low", RouletteRollType::Payed));

    Advance(TimeSpan::FromDays(1'000'000));
    EXPECT_EQ(Refusal(CompleteDailyQuestsCommand("Spin")), "!IsNotExpiredDailyQuests()");
    Run(RefreshDailyQuestsCommand());
    // The stored time is the start of the current period, not the moment of the refresh, so the
    // extra 12h are left out.
    EXPECT_EQ(Player().LastDailyQuestRefreshTime, TimeSpan::FromDays(1'000'000).Ticks);
    EXPECT_EQ(Event<DailyQuestDiscardedEvent>().DailyQuestId, "Spin");
    EXPECT_EQ(Helpers().DailyQuests.List().Count(), 4);
    // Spin is offered again, but the roll made before the refresh is not carried over.
    EXPECT_EQ(Helpers().DailyQuests.GetCounterValue("Spin"), 0);
}

}  // namespace
}  // namespace scorvex::test
