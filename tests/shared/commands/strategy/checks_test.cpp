/*
 * Calls the strategy checks directly on small accounts, without running commands. A check can
 * answer true, false or CannotTell, the last for input it cannot resolve, such as an unknown lot
 * or an item of the wrong type. The tests concentrate on limits: the last accepted value, the
 * first refused one, and arithmetic that would wrap around in 32 bits.
 */
#include <gmock/gmock.h>

#include "shared/commands/strategy/command_support.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex::strategy::Check {
namespace {

using test::Account;

TEST(Checks, KeepOneCopyOfAPlaycardBack) {
    Account account;
    account.Give({{"Ann", 2}, {"Money", 3}});
    // A negative amount is judged by its size. INT32_MIN below has no positive counterpart in 32
    // bits, so it must be refused and not slip through as a negative need.
    EXPECT_EQ(HasEnoughItems(account.Services, "Money", -3), true);
    EXPECT_EQ(HasEnoughItems(account.Services, "Ann", 2), true);
    EXPECT_EQ(HasEnoughItems(account.Services, "Ann", 3), false);
    EXPECT_EQ(HasEnoughItems(account.Services, "Money", INT32_MIN), false);
    EXPECT_EQ(HasEnoughItems(account.Services, std::nullopt, 1), CannotTell);
    // One unknown id makes the answer for the whole list CannotTell, even though the other item
    // can be checked.
    EXPECT_EQ(Each::ItemTypeIs(account.Services, {account.ItemId("Ann"), 999}, ItemType::Playcard), CannotTell);
}

TEST(Checks, RefuseOrdersThatWouldWrapAroundOrFloodTheWorld) {
    Account account(R"(
ShopLot:
  - {Id: Dear, Item: Vest, Quantity: 1, Cost: 100 Money}
  - {Id: Bulk, Item: Slugs, Quantity: 1000000, Cost: 1 Money}
  - {Id: Cars, Item: Van, Quantity: 1, Cost: 1 Money}
  - {Id: Free, Item: Money, Quantity: 1, Shop: CycleReward, CyclePeriod: 1d}
)");
    account.Give({{"Money", 5000}});
    // With 5000 Money, 50 of Dear at 100 fit exactly. For 42,949,673 the cost is 4,294,967,300,
    // which would wrap to 4 in 32 bits and look affordable. Bulk at 2147 yields 2,147,000,000
    // items, just below the 32-bit maximum, and 2148 goes over it. The price of 1001 Cars is
    // covered, so a separate cap of 1000 refuses them.
    const std::tuple<const char*, std::int32_t, Verdict> cases[] = {
        {"Dear", 50, true},    {"Dear", 51, false},    {"Dear", 42'949'673, false}, {"Bulk", 2147, true},
        {"Bulk", 2148, false}, {"Cars", 1000, true},   {"Cars", 1001, false},       {"Free", 1, true},
        {"Free", 2, false},    {"None", 1, CannotTell}};
    for (const auto& [lot, count, expected] : cases) {
        EXPECT_EQ(CouldPurchaseItem(account.Services, lot, count), expected) << lot << count;
    }
    // A count of zero throws even for an unknown lot, where a count of one gives CannotTell.
    EXPECT_THROW(CouldPurchaseItem(account.Services, "None", 0), ArgumentOutOfRangeException);
}

TEST(Checks, LimitOpeningsButCountDailyCasesApart) {
    Account account("CaseTemplate: [{Id: Steel, Kind: Steel}, {Id: Gift, Kind: Daily}]");
    account.Give({{"Steel", 1}, {"Gift", 1}});
    const auto canOpen = [&](const char* id) { return CouldOpenAnotherCase(account.Services, account.ItemId(id)); };
    const auto hour13 = TimeSpan::FromHours(13).Ticks;
    EntityWorldUtils::CreateCaseOpenProcess(account.World().World, 1, account.ItemId("Steel"), 0, hour13);
    // The running Steel opening blocks another Steel but not Gift, whose kind is Daily. Premium
    // time then makes room for a second Steel.
    EXPECT_EQ(canOpen("Steel"), false);
    EXPECT_EQ(canOpen("Gift"), true);
    EXPECT_EQ(canOpen("Van"), CannotTell);
    account.Player().PremiumExpirationTime = hour13;
    EXPECT_EQ(canOpen("Steel"), true);

    EntityWorldUtils::CreateCaseOpenProcess(account.World().World, 2, account.ItemId("Gift"), 0, hour13);
    account.Advance(TimeSpan::FromHours(1));
    // The Gift opening just added blocks only another Gift and takes no place from Steel.
    EXPECT_EQ(canOpen("Steel"), true);
    EXPECT_EQ(canOpen("Gift"), false);
}

TEST(Checks, StartAMissionOnlyWithItsCrewAndTheLastRewardTaken) {
    Account account(R"(
CampaignChapter: [One]
CampaignMission: [{Id: A, Chapter: One}, {Id: B, Chapter: One, RequiredPlaycards: [Ann], RequiredCar: Van}]
)");
    const auto canStart = [&](const char* mission, const char* member) {
        return CanStartCampaignMission(account.Services, mission, {account.ItemId(member)}, account.ItemId("Van"));
    };
    // Mission A has no campaign entry yet and B may still start, so this check does not demand
    // that missions be played in order.
    EXPECT_EQ(canStart("B", "Ann"), true);
    EXPECT_EQ(canStart("B", "Bob"), false);
    EXPECT_EQ(canStart("B", "Van"), CannotTell);

    // An entry for A whose reward has not been taken holds back B. The reference points at the
    // live component, so setting LastAwardedMissionId clears the way at once.
    auto& campaign = EntityWorldUtils::CreateCampaign(account.World().World, "A").RequireComponent<CampaignComponent>();
    EXPECT_EQ(canStart("B", "Ann"), false);
    campaign.LastAwardedMissionId = "A";
    EXPECT_EQ(canStart("B", "Ann"), true);
    EXPECT_EQ(canStart("A", "Ann"), false);
}

TEST(Checks, AgreeOnTheLastTickOfAPeriod) {
    Account account;
    const auto now = account.World().Time.Ticks();
    // Exactly one day after the last refresh, quests can be refreshed and are still not expired.
    // The two checks share this tick, and one tick later the quests have expired.
    account.Player().LastDailyQuestRefreshTime = now - TimeSpan::TicksPerDay;
    EXPECT_TRUE(CouldRefreshDailyQuests(account.Services));
    EXPECT_TRUE(IsNotExpiredDailyQuests(account.Services));

    // An offer's end is exclusive: it is active one tick before now + 1 and inactive on it.
    // NeedRefreshSpecialOffers flips on that same tick.
    account.Helpers().Shop.GetShop().ActiveSpecialOffers.Add("Sale", now + 1);
    EXPECT_TRUE(SpecialOfferIsActive(account.Services, "Sale"));
    EXPECT_FALSE(NeedRefreshSpecialOffers(account.Services));
    account.Advance(TimeSpan{1});
    EXPECT_FALSE(SpecialOfferIsActive(account.Services, "Sale"));
    EXPECT_TRUE(NeedRefreshSpecialOffers(account.Services));
    EXPECT_FALSE(IsNotExpiredDailyQuests(account.Services));
}

}  // namespace
}  // namespace scorvex::strategy::Check
