/*
 * Follows events from a command to the counters they move, and shows what activation formulas can
 * see of a player. Account sets up a player on game data written as YAML, and Give runs a command
 * whose events are passed to the tracker formulas. Results land in the player's Trackers, where a
 * plain tracker uses its own id, a daily quest the prefix "dq::" and an achievement "av::".
 * Changes to those counters raise events of their own, so the tests compare the names and order of
 * events as well as the values.
 */
#include <gmock/gmock.h>

#include "shared/data/strategy/purchases.h"
#include "shared/data/strategy/quests.h"
#include "shared/events/item_events.h"
#include "shared/events/player_events.h"
#include "shared/world/strategy/requirement_contexts.h"
#include "shared/world/strategy/strategy_entities.h"
#include "tests/support/world/failure_text.h"
#include "tests/support/world/strategy_fixture.h"

namespace scorvex {
namespace {

using test::Account;

// A formula sees one event at a time and the members for other events are null, hence the null
// checks. Its answer is added to the counter, unless UseValueToCount makes it the new value.
constexpr const char* Goals = R"(
Tracker:
  - {Id: Cars, EventHandler: "events.CarAdded != null ? 1 : 0"}
Achievement:
  - {Id: Gang, UseValueToCount: true, CountToComplete: 10,
     EventHandler: "events.GangLevelChanged != null ? events.GangLevelChanged.GangLevel : 0"}
DailyQuestSet:
  - Quests: [{Id: Dealer, CountToComplete: 4, EventHandler: "events.CarAdded != null ? 1 : 0"}]
)";

TEST(EventsTracker, CountsAQuestOnlyWhileItIsEnabled) {
    Account account(Goals);
    auto& tracker = account.Services.Get<EventsTracker>();
    account.Give({{"Van", 1}});
    EXPECT_EQ(account.EventNames(), "CarAdded ItemsChanged EventTrackerCounterChanged");
    // A new account already has Cars at 1, so one van takes it to 2. Dealer has the same formula
    // but is not enabled yet, so no quest event appears.
    EXPECT_EQ(account.Last<EventTrackerCounterChangedEvent>().OldValue, 1);
    EXPECT_EQ(account.Player().Trackers.At("Cars"), 2);

    tracker.EnableDailyQuestTracker("Dealer");
    account.Give({{"Van", 3}});
    // Three of the four cars needed make 0.75. The van given before the quest was enabled does not
    // count.
    EXPECT_EQ(account.Last<DailyQuestProgressChangedEvent>().Progress, 0.75f);
    EXPECT_EQ(account.Helpers().DailyQuests.GetProgress("Dealer"), 0.75f);

    tracker.DisableAndResetDailyQuestTracker("Dealer");
    account.Give({{"Van", 1}});
    // A change by zero must not create the entry again after the reset has removed it.
    tracker.ChangeCounterValue("dq::Dealer", 0);
    EXPECT_FALSE(account.Player().Trackers.Contains("dq::Dealer"));
    tracker.ChangeCounterValue("dq::Dealer", 10);
    // A direct change works while the quest is disabled and is not capped at the 4 that complete
    // it.
    EXPECT_EQ(tracker.GetDailyQuestCounterValue("Dealer"), 10);
}

TEST(EventsTracker, SeesTheGangLevelThatACommandChanged) {
    Account account(Goals);
    // Starts the counter away from zero, so that replacing can be told from adding: the new level
    // 5 must give 5 and not 7.
    account.Player().Trackers["av::Gang"] = 2;
    account.Give({{"Eve", 1}});
    EXPECT_EQ(account.EventNames(),
              "PlaycardAdded ItemsChanged GangLevelChanged EventTrackerCounterChanged AchievementProgressChanged");
    EXPECT_EQ(account.Player().GangLevel, 5);
    // The counter takes the answer in place of its value, and the event tells what it held before.
    const auto& changed = account.Last<EventTrackerCounterChangedEvent>();
    EXPECT_EQ(changed.OldValue, 2);
    EXPECT_EQ(changed.NewValue, 5);
    EXPECT_EQ(account.Helpers().Player.GetAchievementCounterValue("Gang"), 5);
    EXPECT_EQ(account.Helpers().Player.GetAchievementProgress("Gang"), 0.5f);
}

TEST(EventsTracker, SeedsOnlyCountersThatHaveNoValue) {
    Account account(Goals, R"(
Achievement:
  - {Id: New, IndexNumber: 1, InitialCounter: Cars, EventHandler: "0"}
  - {Id: Old, IndexNumber: 2, InitialCounter: Cars, EventHandler: "0"}
)");
    // New has no entry and starts from the 30 of Cars, its InitialCounter. Old names the same
    // source but keeps its 5. This happens while the tracker is constructed, as nothing else is
    // called before the checks.
    EventsTracker::Counters counters{{"Cars", 30}, {"av::Old", 5}};
    const EventsTracker tracker(*account.Data, counters, {});
    EXPECT_EQ(tracker.GetAchievementCounterValue("New"), 30);
    EXPECT_EQ(tracker.GetAchievementCounterValue("Old"), 5);
}

TEST(EventsTracker, LogsAFailingFormulaAndGoesOn) {
    Account account(Goals, "Tracker: [{Id: Broken, EventHandler: events.GangLevelChanged.GangLevel}]");
    // Drops what was logged while the account was set up, so the check below sees only the errors
    // of this command.
    account.Log.Lines.clear();
    account.Give({{"Van", 1}});
    EXPECT_THAT(
        account.Log.Messages(LogSeverity::Error),
        testing::ElementsAre(testing::ContainsRegex(
            "handling 'CarAddedEvent, CarTemplateId: Van' event with 'Broken' tracker:\n.*Expression:\n.*GangLevel")));
    // The broken formula must not keep the other trackers from counting the same event.
    EXPECT_EQ(account.Player().Trackers.At("Cars"), 2);
}

TEST(RequirementContexts, ShowThePlayerToFormulas) {
    // Each condition becomes a special offer of its own, so a failure points at one formula. They
    // are placed in single quotes in the YAML and must not contain any themselves.
    const std::vector<std::string> offerConditions = {
        "context.PlayerLevel == 1 && context.GameDay == 2 && context.Score == 7",
        "context.DaysSinceLastInAppPurchase == 1 && context.InAppPurchaseLastSpentCurrency == 5",
        "context.InAppPurchaseAverageSpentCurrency == 4.5 && context.GetCounterValue(\"InAppPurchases\") == 2",
        "context.HasUserMarker(\"pay\") && context.HasUserMarker(UserMarkerId.None) && !context.HasUserMarker(\"no\")",
        "context.IsMissionCompleted(\"Lost\") && context.LastCampaignMissionId == \"Lost\"",
        "context.GetPlaycardLevel(\"Ann\") == 3 && context.GetPlaycardLevel(\"Eve\") == 0",
        "context.GetMaxPlaycardLevel() == 3 && !context.HasPlaycardWithLevel(2)",
        "!context.IsSpecialOfferCompleted(\"Any\") && !context.IsMissionCompleted(null)",
    };
    // SpecialOffer has to stay the last key, because the loop below appends its entries to the end
    // of the text.
    std::string yaml = R"(
UserMarker: [{Id: Paying, Ticker: pay}]
InAppPurchase: [{Id: Pack, ApproximateCost: 5}]
Tracker: [{Id: InAppPurchases, EventHandler: "0"}, {Id: InAppPurchaseSpentCurrency, EventHandler: "0"}]
DailyQuestSet:
  - ActivationCondition: >-
      context.HasCompletedMission("Lost") && context.InSplitTestGroup("B") && context.NotInSplitTest("B") &&
      !context.WithoutSplitTests && context.GangLevel == 4
SpecialOffer:
)";
    for (int i = 0; const auto& condition : offerConditions) {
        yaml += fmt::format("  - {{Id: Offer{}, ActivationCondition: '{}'}}\n", i++, condition);
    }
    Account account(yaml);
    account.Give({{"Score", 7}});
    // 36 hours fall on game day 2. With the last purchase set at 12 hours below, 24 hours have
    // passed since, which is one day.
    account.Advance(TimeSpan::FromHours(36));
    account.Playcard("Ann").Level = 3;
    auto& player = account.Player();
    player.LastInAppPurchaseTime = TimeSpan::FromHours(12).Ticks;
    player.LastInAppPurchaseId = "Pack";
    // Two purchases that cost 9 in total give the average of 4.5. The last spent amount of 5 comes
    // from the cost of Pack instead.
    player.Trackers = {{"InAppPurchases", 2}, {"InAppPurchaseSpentCurrency", 9}};
    player.UserMarkers = UserMarkerId::Paying;
    // Here "Test" is the split test and "B" the group. So InSplitTestGroup("B") and
    // NotInSplitTest("B") both hold, the latter because no test has the name B.
    player.SplitTests.Add("Test", "B");
    // A mission that the game data no longer holds.
    EntityWorldUtils::CreateCampaign(account.World().World, "Lost")
        .RequireComponent<CampaignComponent>()
        .CompletedMissionIds = {"Lost"};

    const SpecialOfferRequirementContext context(account.Services);
    for (const auto& offer : account.Data->GetSpecialOffers()) {
        EXPECT_TRUE(offer.ActivationCondition.Invoke(context)) << offer.ActivationCondition.ToString();
    }
    EXPECT_TRUE(account.Data->GetDailyQuestSets()[0].ActivationCondition.Invoke(
        DailyQuestRequirementContext(account.Services)));

    // The context was made before these deletions and no update follows them. It must read the
    // player live and pass over deleted playcards, and answer 0 when none are left.
    for (auto& playcard : account.Helpers().Items.ListPlaycards()) playcard.Delete();
    EXPECT_EQ(context.GetMaxPlaycardLevel(), 0);
}

}  // namespace
}  // namespace scorvex
