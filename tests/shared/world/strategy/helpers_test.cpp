/*
 * Checks the account-side helpers through a test `Account`: a typical case builds one, sometimes
 * from extra YAML records, changes the world directly and reads the answers back through
 * `account.Helpers()`. Helper references stay in use while entities, the player record and the
 * clock change, so the assertions in a test depend on the steps before them. Where time matters,
 * `Advance` moves the account's clock or the case passes a time in. Failures are compared by
 * exception type, or by their full text through `FailureText`.
 */
#include <gmock/gmock.h>

#include "shared/data/battle/maps.h"
#include "shared/data/strategy/strategy_records.h"
#include "shared/world/strategy/events_tracker.h"
#include "shared/world/strategy/strategy_entities.h"
#include "shared/world/world_formulas.h"
#include "tests/support/data/game_data_fixture.h"
#include "tests/support/world/failure_text.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex {
namespace {

using test::Account;
using test::FailureText;
using testing::ElementsAre;

// Serves as a duration and, through `.Ticks`, as a point in world time.
constexpr TimeSpan Hours(double hours) { return TimeSpan::FromHours(hours); }

// Joins the ids in the order the records arrive, so the expected strings pin the order as well as
// the membership.
template <class Records>
std::string Ids(const Records& records) {
    return Join(" ", records, [](const auto* record) { return record->Id; });
}

// Creates a separate item entity under the next free id, so stacks of one template stay apart and
// can differ in flags or in being worn.
Entity& AddStack(Account& account, std::string_view id, std::int32_t quantity, ItemFlags flags = ItemFlags::None) {
    return EntityWorldUtils::CreateItem(account.World().World, account.Helpers().Items.GetNextItemId(),
                                        account.Data->GetItemTemplate(id), quantity, flags);
}

TEST(ItemsHelper, CountsUnwornStacksAndKnowsTheUnlimitedOne) {
    Account account;
    const auto& items = account.Helpers().Items;
    // Taken before any stack is added, yet it counts 3 later: the list is a live view over the
    // world, not a snapshot.
    const auto money = items.List("Money");
    AddStack(account, "Money", 100);
    AddStack(account, "Money", 50, ItemFlags::FreeGiven);
    AddStack(account, "Money", 7).AddComponent(EquipedItemComponent{.OwnerId = 1});
    EXPECT_EQ(money.Count(), 3);
    // The worn stack of 7 is left out of the count by template id, 100 + 50 = 150; the bare filter
    // includes it.
    EXPECT_EQ(items.GetQuantity("Money"), 150);
    EXPECT_EQ(items.GetQuantity(ItemsFilter::WithTemplateId("Money")), 157);

    const auto nextId = items.GetNextItemId();
    // A quantity of -1 means unlimited and must win over the sum. `GetQuantityIgnoreFree` passes
    // over both FreeGiven stacks, the 50 and the unlimited one, which leaves 100.
    auto& unlimited = AddStack(account, "Money", -1, ItemFlags::FreeGiven);
    EXPECT_EQ(items.GetQuantity("Money"), -1);
    EXPECT_EQ(items.GetQuantity(ItemType::Special), -1);
    EXPECT_EQ(items.GetQuantityIgnoreFree("Money"), 100);

    // Deletion shows in the counts at once, and the id becomes the next free one again, so an item
    // id can be reused.
    unlimited.Delete();
    EXPECT_EQ(items.GetQuantity("Money"), 150);
    EXPECT_EQ(items.GetNextItemId(), nextId);
    EXPECT_EQ(FailureText([&] { items.Get(nextId); }), fmt::format("Unable to find item with id {}.", nextId));
    // Two different refusals: a Money item lacks the playcard component, while the player entity
    // is not an item at all.
    EXPECT_THROW(items.GetPlaycard(money.First()), EntityMissingComponentException);
    EXPECT_THROW(items.GetItem(account.Helpers().Player.Get()), EntityNotInGroupArgumentException);
}

// Counting one template looks only at the records of that template; whatever else counts reads every record.
TEST(ItemsHelper, CountsATemplatePastAnItemWithoutRecord) {
    Account account;
    const auto& items = account.Helpers().Items;
    AddStack(account, "Money", 100);
    auto& bare = account.World().World.CreateEntity(EntityWorldUtils::Groups::ITEM);
    EXPECT_EQ(items.GetQuantity("Money"), 100);
    EXPECT_EQ(items.GetQuantityIgnoreFree("Money"), 100);
    EXPECT_THROW(items.GetQuantity(ItemType::Special), EntityMissingComponentException);
    EXPECT_THROW(items.GetNextItemId(), EntityMissingComponentException);

    bare.AddComponent(strategy::PlaycardComponent{.Level = 1});
    EXPECT_THROW(items.GetPlaycardCap(bare), EntityMissingComponentException);
}

TEST(ItemsHelper, SharesOneStorageAmongCases) {
    Account account("CaseTemplate: [{Id: Steel, Kind: Steel}, {Id: Gold, Kind: Gold}, {Id: Gift, Kind: Daily}]");
    const auto& items = account.Helpers().Items;
    AddStack(account, "Steel", 2);
    AddStack(account, "Gold", 1);
    // Steel 2 and Gold 1 are held here. Running premium raises the answer from 3 to 5; nine more
    // Gold, a different case, lowers it to 2, which is the Steel already held.
    EXPECT_EQ(items.GetStorageCapacity("Steel"), 3);
    account.Player().PremiumExpirationTime = Hours(13).Ticks;
    EXPECT_EQ(items.GetStorageCapacity("Steel"), 5);
    AddStack(account, "Gold", 9);
    EXPECT_EQ(items.GetStorageCapacity("Steel"), 2);
    // Gift and Star are not reduced by the ten Gold. Money, which is no case here, answers -1, the
    // value that means unlimited in a quantity.
    EXPECT_EQ(items.GetStorageCapacity("Gift"), 1);
    EXPECT_EQ(items.GetStorageCapacity("Star"), 10);
    EXPECT_EQ(items.GetStorageCapacity("Money"), -1);
}

TEST(ItemsHelper, PricesTheMissingUpgradeChanceInTenths) {
    Account account;
    // The price is ten times the missing chance, with halves rounded to even: 0.75 leaves 2.5 and
    // costs 2, 0.25 leaves 7.5 and costs 8. 0.85 costs 1, not 2, because `1 - 0.85f` falls
    // slightly short of 0.15 and gives about 1.4999998.
    for (const auto [chance, tenths] : {std::pair{0.75f, 2}, {0.25f, 8}, {0.65f, 4}, {0.85f, 1}, {1.0f, 0}}) {
        WeaponLevelTemplate level;
        level.UpgradeChance = chance;
        EXPECT_EQ(account.Helpers().Items.GetWeaponUpgradeCost(level, true).At("RealMoney"), tenths) << chance;
    }
}

TEST(RefillingAllowance, GivesOneUseBackPerPeriodAndKeepsThePartAlreadyRun) {
    const auto now = Hours(100).Ticks;
    const auto since = [&](double hours) {
        return RefillingAllowance{3, Hours(8), "Period", now - Hours(hours).Ticks};
    };
    // Uses come back one per period. After 20 hours at 8 hours each, two are back and the third is
    // 4 hours off.
    EXPECT_EQ(since(20).Available(now), 2);
    EXPECT_EQ(since(20).TimeToNext(now), Hours(4));
    // At exactly three periods the answer is still a whole period; beyond that, at 30 hours, it is
    // zero.
    EXPECT_EQ(since(24).TimeToNext(now), Hours(8));
    EXPECT_EQ(since(30).TimeToNext(now), TimeSpan::Zero);
    // Spending moves the stored time forward, but not to now. After 30 hours, 30 mod 8 = 6 hours
    // have run towards a next use; the new time lies 6 + 2 × 8 = 22 hours back, which leaves two
    // uses and keeps those 6 hours.
    EXPECT_EQ(since(30).LastAfterSpending(now), now - Hours(22).Ticks);
    // Two uses left at hour 16 would put the stored time at 16 - 2 × 8 = 0; the result is 1 tick
    // instead, so it stays distinct from zero.
    EXPECT_EQ((RefillingAllowance{3, Hours(8)}).LastAfterSpending(Hours(16).Ticks), 1);
    EXPECT_EQ(FailureText([&] { RefillingAllowance{3, {}, "Period", 1}.Available(now); }),
              "Period must be greater than zero.");
}

TEST(PlayerHelper, TimesTheRouletteAndTheStarCase) {
    Account account;
    const auto& player = account.Helpers().Player;
    EXPECT_EQ(player.GetRouletteFreeRolls(), 3);
    EXPECT_EQ(player.GetTimeToStarCaseUpdate(Hours(23).Ticks), TimeSpan::Zero);

    // Both clocks start at hour 10. Two of three attempts are used, so one is left until hour 22.
    // The star case is ready again at hour 24, 14 hours after it was received.
    account.Player().LastRouletteFreeRollsUpdateTime = account.Player().LastStarCaseReceiveTime = Hours(10).Ticks;
    account.Player().RouletteFreeAttemptNumber = 2;
    EXPECT_EQ(player.GetRouletteFreeRolls(), 1);
    EXPECT_EQ(player.GetNextRouletteFreeRollsUpdateTime(), Hours(22));
    EXPECT_EQ(player.GetTimeToStarCaseUpdate(Hours(23).Ticks), Hours(1));
    EXPECT_EQ(player.GetTimeToStarCaseUpdate(Hours(24).Ticks), TimeSpan::Zero);
    // The stored attempt number is still 2; passing the update time is enough to make all three
    // rolls available.
    account.Advance(Hours(22));
    EXPECT_EQ(player.GetRouletteFreeRolls(), 3);
}

TEST(PlayerHelper, ReportsNoLevelProgressOutsideTheTable) {
    Account account;
    account.Give({{"Experience", 150}});
    // Experience stays at 150 while the stored level changes. Levels 0 and 3 give 0 instead of an
    // error, and at level 1 the same experience already counts as full progress.
    for (const auto [level, progress] : {std::pair{0, 0.0f}, {1, 1.0f}, {2, 0.75f}, {3, 0.0f}}) {
        account.Player().Level = level;
        EXPECT_EQ(account.Helpers().Player.GetLevelProgress(), progress) << level;
    }
}

TEST(ShopHelper, SellsWhatIsUnlockedAndPricesItByTheCount) {
    Account account(R"(
CarTemplate: [{Id: Limo, Item: {UnlockLevel: 5}}]
ShopLot:
  - {Id: b, Item: Vest, Cost: 50 Money}
  - {Id: a, Item: Limo, Cost: 900 Money}
  - {Id: c, Item: Money, Cost: 1 Money, Shop: CycleReward, CyclePeriod: 4h}
)");
    const auto& shop = account.Helpers().Shop;
    // Limo needs level 5 and is not among the unlocked items, so its lot is held back. Once it is
    // unlocked, the result comes by lot id, not in the written order b, a, c.
    EXPECT_EQ(Ids(shop.GetItemsOnSale()), "b c");
    shop.GetShop().UnlockedItems.Add("Limo");
    EXPECT_EQ(Ids(shop.GetItemsOnSale()), "a b c");
    EXPECT_EQ(shop.GetCost("b", 3).At("Money"), 150);
    // A CycleReward lot costs nothing even though its record carries a cost. An unknown lot also
    // gives an empty cost, so an empty cost does not prove that the lot exists.
    EXPECT_TRUE(shop.GetCost("c", 1).empty());
    EXPECT_TRUE(shop.GetCost("unknown", 1).empty());
}

TEST(ShopHelper, KeepsCycleRewardsInPhaseWithTheRenewalTime) {
    Account account("ShopSettings: {TimeUpdateCyclicalRewards: 21h}");
    const auto& shop = account.Helpers().Shop;
    const auto timer = [&](int hour, double period) {
        return TimeSpan{shop.GetInitCycleRewardTimer(DateTime::Utc(2026, 1, 15, hour), Hours(hour), Hours(period))};
    };
    // Renewals lie on a grid through 21:00. With a 4-hour period that includes 9, 13, 17, 21 and
    // 25: from hour 10 the next is 13, hour 13 counts as its own renewal, and from hour 22 the
    // timer runs to 25, one o'clock the next day.
    EXPECT_EQ(timer(10, 24), Hours(21));
    EXPECT_EQ(timer(10, 4), Hours(13));
    EXPECT_EQ(timer(13, 4), Hours(13));
    EXPECT_EQ(timer(22, 4), Hours(25));
    EXPECT_EQ(FailureText([&] { timer(10, 0); }), "Cycle Reward update period less than zero!");
    // Stepping from 0 by 2, the first value not below the given time is one tick above it. A
    // single-precision float could not tell the two apart.
    EXPECT_EQ(ShopHelper::CalculateNextGenerationCycleRewardTime(0, TimeSpan{1'000'000'000'000'001}, TimeSpan{2}),
              1'000'000'000'000'002);
    // 23 hours before 03:00 is 04:00 on January 9, and a further 24 hours are taken off, so the
    // result is hour -44. Negative world times are valid here.
    EXPECT_EQ(account.Helpers().DailyQuests.GetInitLastDailyQuestRefreshTime(DateTime::Utc(2026, 1, 10, 3), Hours(3)),
              Hours(3 - 23 - 24).Ticks);
}

TEST(ShopHelper, StartsOffersWithinTheirDatesWhileTheirConditionHolds) {
    Account account(R"(
SpecialOffer:
  - {Id: Dated, ActivationCondition: "true", StartDate: "2026-01-15 13:00", Duration: 1h}
  - {Id: Once, ActivationCondition: context.GangLevel == 4, IsOneTime: true}
  - {Id: Rich, ActivationCondition: context.HasInAppPurchases}
)");
    const auto& shop = account.Helpers().Shop;
    EXPECT_EQ(Ids(shop.GetPendingSpecialOffers()), "Once");
    // Completion bars an offer if it is one-time: Once drops out, while Dated is listed later
    // despite being completed.
    shop.GetShop().CompletedSpecialOfferIds.Ensure() = {"Once", "Dated"};
    // Two hours on, the clock stands at 14:00, the end of Dated's hour. That instant still counts;
    // one tick later the offer is gone.
    account.Advance(Hours(2));
    EXPECT_EQ(Ids(shop.GetPendingSpecialOffers()), "Dated");
    account.Advance(TimeSpan{1});
    EXPECT_EQ(Ids(shop.GetPendingSpecialOffers()), "");

    EXPECT_EQ(FailureText([] { Account("SpecialOffer: [Bare]").Helpers().Shop.GetPendingSpecialOffers(); }),
              "SpecialOffer 'Bare' has no ActivationCondition.");
}

TEST(StrategyHelpers, NameWhatTheDataLacksInsteadOfUsingIt) {
    const std::tuple<const char*, std::function<void(const Account&)>, const char*> cases[] = {
        {"",
         [](const Account& account) {
             // The data is exposed as const, so the cast clears the value after loading, and the
             // account itself starts with it in place.
             const_cast<CaseSettings&>(account.Data->CaseSettings()).StarCaseCost = {};
             account.Helpers().Items.GetStorageCapacity("Money");
         },
         "CaseSettings has no StarCaseCost."},
        {"RaidReward: [{Id: Bare}]",
         [](const Account& account) { account.Helpers().RaidHelper.GetRaidReward("A", "B"); },
         "RaidReward 'Bare' has no LocationMapRestriction or no RaidTypeRestriction."},
        {"",
         [](const Account& account) {
             const_cast<TimeSpan&>(account.Data->DailyQuestSettings().UpdatePeriod) = TimeSpan::Zero;
             account.Helpers().DailyQuests.GetInitLastDailyQuestRefreshTime(DateTime::Utc(2026, 1, 10, 3), Hours(3));
         },
         "DailyQuestSettings.UpdatePeriod must be greater than zero."},
    };
    for (const auto& [yaml, use, complaint] : cases) {
        // Built outside `FailureText`, so an exception from loading fails the test instead of
        // being compared with the complaint.
        const Account account(yaml);
        EXPECT_EQ(FailureText([&] { use(account); }), complaint) << complaint;
    }

    // An account could not even begin with such a tracker.
    const auto gameData =
        test::LoadGameData({.FormulaTypes = &WorldFormulaTypes(), .Validate = false}, "Tracker: [{Id: Bare}]");
    EventsTracker::Counters counters;
    EXPECT_EQ(FailureText([&] { EventsTracker(*gameData, counters, {}); }), "Tracker 'Bare' has no EventHandler.");
}

TEST(PlaycardTrainingHelper, RoundsDurationsUpToMinutesAndCostsToEven) {
    Account account("TrainingSettings: {ExperiencePerHour: 3}");
    const auto& training = account.Helpers().PlaycardTrainingHelper;
    // One point at three an hour takes exactly 20 minutes. Five points come to 100 on paper but
    // give 101: durations round up to whole minutes, so the slightest excess in the arithmetic
    // adds one. Reordering that arithmetic can shift the result.
    EXPECT_EQ(training.GetTrainingDuration(1), TimeSpan::FromMinutes(20));
    EXPECT_EQ(training.GetTrainingDuration(5), TimeSpan::FromMinutes(101));
    EXPECT_EQ(training.GetTrainingCost(Hours(0.25)).At("Money"), 2);
    EXPECT_THROW(training.GetTrainingDuration(-1), ArgumentException);

    const auto& processes = account.Helpers().Processes;
    // 1830 seconds is 30.5 minutes and costs 30, the even neighbour. A negative first duration
    // costs nothing, but a zero second one is refused.
    EXPECT_EQ(processes.GetBoostCost(TimeSpan::FromSeconds(1830), Hours(2)).At("RealMoney"), 30);
    EXPECT_EQ(processes.GetBoostCost(Hours(-1), Hours(2)).At("RealMoney"), 0);
    EXPECT_THROW(processes.GetBoostCost(Hours(1), TimeSpan::Zero), ArgumentOutOfRangeException);
}

TEST(BuffHelper, CombinesRunningBuffsWithinTheCoefficientsBounds) {
    // The buffs give 0.8 and 0.5. Their sum, 1.3, is cut to the maximum of 1.25; their product is
    // 0.4.
    for (const auto [method, combined] :
         {std::pair{"Sum", 1.25f}, {"Max", 0.8f}, {"Min", 0.5f}, {"Multiplication", 0.4f}}) {
        Account account(fmt::format(R"(
BuffCoefficient: [{{Id: CaseCost, MinimumValue: 0.1, MaximumValue: 1.25, CombinationMethod: {}}}]
Buff:
  - {{Id: Brief, Coefficient: CaseCost, CoefficientValue: 0.8, Duration: 1h}}
  - {{Id: Lasting, Coefficient: CaseCost, CoefficientValue: 0.5}}
)",
                                    method));
        const auto& buffs = account.Helpers().BuffHelper;
        // 16,777,217 is 2^24 + 1, the first whole number a float cannot hold, so an unbuffed cost
        // must not pass through float arithmetic.
        EXPECT_EQ(buffs.GetCaseCost({{"Money", 16'777'217}}).At("Money"), 16'777'217);
        account.Give({{"Brief", 1}, {"Lasting", 1}});
        EXPECT_FLOAT_EQ(buffs.GetCoefficientValue(CoefficientId::CaseCost), combined) << method;

        // Brief stops being active after its hour, though its entity remains, so finding the
        // entity does not show that the buff runs. Lasting alone takes 5 to 2.5, which becomes 2.
        account.Advance(Hours(1));
        EXPECT_THAT(buffs.FindActiveBuffIds(), ElementsAre("Lasting"));
        EXPECT_NE(buffs.FindBuffEntity("Brief"), nullptr);
        EXPECT_EQ(buffs.GetCaseCost({{"Money", 5}}).At("Money"), 2);
        // No buff touches CaseOpenTime, yet the time passes through a float: 36,000,000,000 lies
        // midway between two floats 4096 apart and lands 2048 lower.
        EXPECT_EQ(buffs.GetTimeWithBuffEffect(Hours(1).Ticks, CoefficientId::CaseOpenTime), 35'999'997'952);
    }
}

TEST(CampaignHelper, FollowsChainsOfChaptersAndRequirements) {
    Account account(R"(
CampaignChapter: [{Id: One}, {Id: Two, PrevChapter: One}, {Id: Side}]
CampaignMission:
  - {Id: A, Chapter: One}
  - {Id: B, Chapter: One, RequiredMissions: [A]}
  - {Id: C, Chapter: Two, RequiredMissions: [B, A]}
  - {Id: S, Chapter: Side}
  - {Id: T, Chapter: Side, RequiredMissions: [A]}
)");
    const auto& campaigns = account.Helpers().Campaigns;
    EXPECT_EQ(Ids(campaigns.GetAvailableMissions()), "A S");
    EXPECT_EQ(FailureText([&] { campaigns.Get("A"); }), "Unable to find campaign with for mission with id 'A'.");

    auto& campaign = EntityWorldUtils::CreateCampaign(account.World().World, "A");
    campaigns.GetCampaign(campaign).CompletedMissionIds.Add("A");
    // Chapter Two follows One, so mission C belongs to this campaign. Side is a chain of its own,
    // and for S `Find` gives null where `Get` would throw.
    EXPECT_EQ(campaigns.Find("C"), &campaign);
    EXPECT_EQ(campaigns.Find("S"), nullptr);
    // A stays listed after completion and B joins it, while C still waits for B. T stays out
    // although A is complete, as that completion belongs to a campaign of the other chain.
    EXPECT_EQ(Ids(campaigns.GetNextMissions(campaign)), "A B");
    EXPECT_EQ(Ids(campaigns.GetAvailableMissions()), "A S B");
    // A is required both directly and through B, but is listed once.
    EXPECT_EQ(Ids(campaigns.GetPreviousMissions(account.Data->GetCampaignMission("C"))), "B A");
}

TEST(CampaignHelper, SurvivesLongDiamondsAndChapterLoops) {
    std::vector<CampaignMission> missions(50'000);
    // Each mission requires the two before it, so following every path separately would take
    // exponential time. Missions 0 and 1 have depth 0, mission 2 has depth 1, and the last has
    // 49,998. The vector must not grow once these pointers are taken.
    for (std::size_t i = 2; i < missions.size(); ++i)
        missions[i].RequiredMissions = {&missions[i - 2], &missions[i - 1]};
    EXPECT_EQ(CampaignHelper::GetMissionDependencyDepth(missions.back()), 49'998);
    EXPECT_EQ(CampaignHelper::GetPreviousMissions(missions.back()).size(), 49'999u);

    Account account("CampaignChapter: [{Id: One}, {Id: Two, PrevChapter: One}, {Id: Three, PrevChapter: Two}]");
    const auto& last = account.Data->GetCampaignChapter("Three");
    // Points One back at Two. Walking back from Three then circles between those two and does not
    // return to Three, so comparing with the starting chapter alone would not end the walk.
    const_cast<CampaignChapter&>(account.Data->GetCampaignChapter("One")).PrevChapter = last.PrevChapter;
    EXPECT_THROW(CampaignHelper::IsSameCampaign(missions[0], last), InvalidOperationException);
}

TEST(LeagueHelper, KeepsThePresentLeagueWhileTheScoreFitsIt) {
    Account account(R"(
League:
  - {Id: L1, MinScore: 0, MaxScore: 100}
  - {Id: L2, MinScore: 100, MaxScore: 200}
  - {Id: L3, MinScore: 200, MaxScore: 300}
SeasonSettings:
  Seasons:
    - {Id: Winter, Leagues: [L3, L2, L1], TopLeague: L3, StartDate: 2026-01-01, FinishDate: 2026-02-01,
       TopPlayersCountForSeasonReward: 10}
)");
    const auto& leagues = account.Helpers().Leagues;
    auto& score = AddStack(account, "Score", 1).RequireComponent<ItemComponent>();
    // Neighbouring leagues share their border: 100 keeps a player of L1 there but places one
    // without a league in L2. A score above every maximum gives L3.
    const std::tuple<Text, int, const char*> cases[] = {
        {"L1", 100, "L1"}, {{}, 100, "L2"}, {"L2", 50, "L1"}, {{}, 350, "L3"}, {"L3", 500, "L3"}};
    for (const auto& [present, points, expected] : cases) {
        account.Player().League = present;
        score.Quantity = points;
        EXPECT_EQ(leagues.FindLeagueForScore(account.Data->GetSeason("Winter"))->Id, expected) << points;
    }

    // Without a season on the player, a date inside the season does not matter. Midnight at the
    // start of the finish date still counts as active.
    EXPECT_EQ(leagues.GetPlayerSeasonStatus(DateTime::Utc(2026, 1, 15)), PlayerSeasonStatus::NotSet);
    account.Player().Season = "Winter";
    EXPECT_EQ(leagues.GetPlayerSeasonStatus(DateTime::Utc(2026, 2, 1)), PlayerSeasonStatus::Active);
    EXPECT_EQ(leagues.GetPlayerSeasonStatus(DateTime::Utc(2026, 2, 2)), PlayerSeasonStatus::Finished);
    EXPECT_TRUE(leagues.IsSeassonWinner(10));
    EXPECT_FALSE(leagues.IsSeassonWinner(11));

    EXPECT_TRUE(account.Helpers().Player.LeaguePassedIds().empty());
    // Passed leagues run from the best one downwards; with no best league there are none.
    account.Player().BestLeagueId = "L2";
    EXPECT_THAT(account.Helpers().Player.LeaguePassedIds().ToVector(), ElementsAre("L2", "L1"));
}

TEST(DroneHelper, NeedsAChargeTheGangAndRoomForARaid) {
    Account account(R"(
LocationGang: [{Id: Rats}]
LocationMap: [{Id: Docks, RaidRequiredGang: Rats}]
DronesByGangLevel: [{GangLevel: 1, MaximumQuantity: 2}, {GangLevel: 5, MaximumQuantity: 4}]
)");
    const auto& drone = account.Helpers().Drone;
    const auto canSend = [&] { return drone.CanUseDroneToSpawnMission(account.Data->GetLocationMap("Docks")); };
    account.Give({{"DroneCharge", 1}});
    EXPECT_FALSE(canSend());
    account.Give({{"Rats", 1}});
    EXPECT_TRUE(canSend());
    // This raid runs until hour 13 and blocks another one; the advance below reaches its end.
    EntityWorldUtils::CreateRaidProcess(account.World().World, 1, "Docks", "Any", 0, Hours(13).Ticks);
    EXPECT_FALSE(canSend());
    account.Advance(Hours(1));
    EXPECT_TRUE(canSend());
    // The account's gang level is short of 5, so the row for level 1 still applies.
    EXPECT_EQ(drone.GetMaximumQuantityForFree(), 2);
}

}  // namespace
}  // namespace scorvex
