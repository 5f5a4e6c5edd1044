/*
 * Turns what the player holds or has achieved into progress: premium time, achievement rewards,
 * levels and training slots. GetCondition lists what must hold, and Commit then changes the player
 * and the item counts before it raises an event describing the change. Commit does not repeat
 * those checks, so it depends on the conditions having been met.
 */
#include "shared/commands/strategy/player_commands.h"

#include <algorithm>

#include "base/clock.h"
#include "shared/commands/strategy/command_support.h"
#include "shared/data/strategy/global_settings.h"
#include "shared/data/strategy/quests.h"
#include "shared/events/player_events.h"
#include "shared/events/process_events.h"
#include "shared/events/shop_events.h"

namespace scorvex {

using namespace strategy;
using namespace strategy::Check;

SCORVEX_STRATEGY_COMMAND_IN("Player", ActivatePremiumCommand)

RequirementsBlock ActivatePremiumCommand::GetCondition() const {
    // Commit needs a positive count, as a negative one would pull the expiration back.
    RequirePositiveCount(Count);
    return RequirementsBlock().Add<HasEnoughItems>(Continue, ItemIds::Premium1Day, Count);
}

void ActivatePremiumCommand::Commit(ExecutionContext& context) {
    const auto now = context.Time.Ticks();
    auto& expiration = context.Get<PlayerHelper>().GetPlayer().PremiumExpirationTime;
    // Expired premium restarts from now, while running premium is extended: with two days left,
    // three more give five.
    expiration = std::max(expiration, now);
    // Premium that would outlast the clock ends with the clock's last whole day.
    const auto daysLeftOnClock = (TimeSpan::MaxValue.Ticks - expiration) / TimeSpan::TicksPerDay;
    // Limiting the days before multiplying keeps both the product and the sum within 64 bits.
    expiration += std::min<std::int64_t>(Count, daysLeftOnClock) * TimeSpan::TicksPerDay;

    Items::SubtractItem(ItemIds::Premium1Day, Count, context);
    context.Raise(PremiumActivatedEvent{.DaysAdded = Count,
                                        .TotalDaysRemaining = CeilToInt(TimeSpan{expiration - now}.TotalDays())});
}

std::string ActivatePremiumCommand::ToString() const { return Format("{0}, Count(days): {1}.", ShortName(), Count); }

SCORVEX_STRATEGY_COMMAND_IN("Player", CompleteAchievementCommand)

RequirementsBlock CompleteAchievementCommand::GetCondition() const {
    RequireParameter(AchievementId, "AchievementId");
    return RequirementsBlock()
        .Add<IsAchievementNotComplete>(Continue, AchievementId)
        .Add<IsAchievementCanBeCompleted>(Continue, AchievementId);
}

void CompleteAchievementCommand::Commit(ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    const auto& achievement = context.GameData().GetAchievement(AchievementId);

    helpers.Player.AchievementCompletionDates().Set(achievement.Id, Clock::UtcNow());
    // The buff helper supplies the reward first, and ToItems then turns it into items with the
    // context's random generator.
    Items::AddReward(ToItems(helpers.BuffHelper.GetAchievementReward(achievement), context.Random()), context);
    context.Raise(AchievementCompleteEvent{
        .AchievementId = AchievementId,
        .Counter = static_cast<std::int32_t>(helpers.Player.GetAchievementCounterValue(achievement.Id)),
        .CountToComplete = achievement.CountToComplete});
}

SCORVEX_STRATEGY_COMMAND_IN("Player", LevelUpCommand)

RequirementsBlock LevelUpCommand::GetCondition() const {
    return RequirementsBlock().Add<HasEnoughExperienceToLevelUp>(Continue);
}

void LevelUpCommand::Commit(ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    auto& player = helpers.Player.GetPlayer();
    // Read before the level changes, as the price belongs to the level being left: going from 4 to
    // 5 costs the ExperienceForNextLevel of level 4. CheckedAbs lets the game data state it with
    // either sign.
    const auto cost = CheckedAbs(context.GameData().GetLevelTemplate(player.Level).ExperienceForNextLevel);

    Items::SubtractItem(ItemIds::Experience, cost, context);
    helpers.Shop.GetShop().LevelScaledItemsInShop = 1;
    // Must precede the announcement below, whose test reads the new level through player. Items
    // match on the exact level, so a rise from 4 to 5 announces those with an UnlockLevel of 5 and
    // not the earlier ones.
    const auto originalLevel = std::exchange(player.Level, WrappingAdd(player.Level, 1));

    Items::AnnounceUnlocked([&](const ItemTemplate& item) { return item.UnlockLevel == player.Level; }, context);
    context.Raise(
        PlayerLeveledUpEvent{.OriginalLevel = originalLevel, .NewLevel = player.Level, .ExperienceCost = cost});
}

SCORVEX_STRATEGY_COMMAND_IN("Player", UnlockTrainingSlotCommand)

RequirementsBlock UnlockTrainingSlotCommand::GetCondition() const {
    return RequirementsBlock().Add<SlotsLimitNotExceeded>(Continue).Add<HaveEnoughItemsForUnlockSlot>(Continue);
}

void UnlockTrainingSlotCommand::Commit(ExecutionContext& context) {
    const auto& helpers = context.Get<StrategyHelpers>();
    auto cost = helpers.PlaycardTrainingHelper.GetSlotUnlockCost();
    Items::SubtractCost(cost, context);
    // The post-increment hands back the old count, so a player with 2 slots gets an event that
    // reports 2 and 3.
    const auto oldCount = helpers.Player.GetPlayer().TrainingSlots++;
    context.Raise(
        UnlockTrainingSlotEvent{.OldSlotCount = oldCount, .NewSlotCount = oldCount + 1, .Cost = std::move(cost)});
}

}  // namespace scorvex
