/*
 * Derives what the rules ask about the player: balances, progress, passed leagues and waiting
 * times. Balances are item stacks counted by ItemsHelper. The events tracker and the set of passed
 * leagues are built on first use and kept, while roulette and star case waits are worked out from
 * stored moments, so a period ends without anything being written.
 */
#include "shared/world/strategy/player_helper.h"

#include <algorithm>

#include "shared/data/game_data.h"
#include "shared/data/strategy/casino.h"
#include "shared/data/strategy/global_settings.h"
#include "shared/data/strategy/leagues.h"
#include "shared/data/strategy/quests.h"
#include "shared/data/strategy/split_tests.h"
#include "shared/data/values/dictionary_extensions.h"
#include "shared/world/store/entity_world.h"
#include "shared/world/strategy/daily_quests_helper.h"
#include "shared/world/strategy/items_helper.h"
#include "shared/world/strategy/shop_helper.h"

namespace scorvex {

Entity& PlayerHelper::Get() const {
    if (auto* entity = World().TagManager.GetEntity(PLAYER_TAG)) return *entity;
    throw InvalidOperationException("Player's entity is not found in world.");
}

// These balances leave out worn items and answer -1 for an unlimited stack, so a plain comparison
// with a price does not cover that case.
std::int32_t PlayerHelper::Money() const { return Items().GetQuantity(ItemIds::Money); }
std::int32_t PlayerHelper::RealMoney() const { return Items().GetQuantity(ItemIds::RealMoney); }
std::int32_t PlayerHelper::Experience() const { return Items().GetQuantity(ItemIds::Experience); }
std::int32_t PlayerHelper::Score() const { return Items().GetQuantity(ItemIds::Score); }

// The set belongs to the shop, not to the player; changes made through this reference land there.
OrderedSet<std::string>& PlayerHelper::UnlockedItems() const {
    return Services().Get<ShopHelper>().GetShop().UnlockedItems;
}

float PlayerHelper::GetLevelProgress() const {
    // The next level is looked up just to see that it exists, so the last level in the table shows
    // 0 progress.
    const auto* current = GameData().FindLevelTemplate(Level());
    const auto* next = GameData().FindLevelTemplate(WrappingAdd(Level(), 1));
    // A level that the table lacks has no progress either.
    if (!current || !next || current->ExperienceForNextLevel < 1) return 0;
    // Measured against the present level's need: 30 of 120 gives 0.25. Any surplus stops at 1.
    return Clamp01(static_cast<float>(Experience()) / static_cast<float>(current->ExperienceForNextLevel));
}

EventsTracker& PlayerHelper::GetOrCreateEventsTracker() const {
    if (eventsTracker_) return *eventsTracker_;

    auto& counters = GetPlayer().Trackers;
    const auto& dailyQuests = Services().Get<DailyQuestsHelper>();
    HashSet<std::string> questIds;
    // Just the quests present at this first call are enabled here. Since the tracker is then kept,
    // later changes must go through its methods that enable and disable a daily quest.
    for (const auto& quest : dailyQuests.List()) questIds.Add(dailyQuests.GetDailyQuest(quest).Id);

    // Remembers the component whose counters the tracker points into; that map has to live as long
    // as the tracker does.
    trackedPlayer_ = Get().GetComponent<PlayerComponent>();
    eventsTracker_ = std::make_unique<scorvex::EventsTracker>(GameData(), counters, questIds);
    return *eventsTracker_;
}

std::int64_t PlayerHelper::GetAchievementCounterValue(std::string_view achievementId) const {
    return EventsTracker().GetAchievementCounterValue(achievementId);
}

float PlayerHelper::GetAchievementProgress(std::string_view achievementId) const {
    const auto& achievement = GameData().GetAchievement(achievementId);
    return GoalProgress(GetAchievementCounterValue(achievementId), achievement.CountToComplete);
}

const HashSet<std::string>& PlayerHelper::GetLeaguePassedIds() const {
    const auto& bestId = BestLeagueId();
    // The kept set serves while it contains the best league, so a rebuild happens when the player
    // reaches one that is not yet in it.
    if (leaguePassedIds_ && (!bestId || leaguePassedIds_->Contains(*bestId))) return *leaguePassedIds_;

    auto leagues = GameData().GetLeagues().ToList();
    // With the highest MinScore first, everything from the best league to the end counts as
    // passed: for 0, 100 and 200 with the best at 100, that is 100 and 0. Without a best league
    // the search runs to the end and the set stays empty.
    std::ranges::stable_sort(leagues, std::greater(), &scorvex::League::MinScore);
    const auto best = std::ranges::find_if(leagues, [&](const auto* league) { return league->Id == bestId; });
    auto& passed = leaguePassedIds_.emplace();
    std::for_each(best, leagues.end(), [&](const auto* league) { passed.Add(league->Id); });
    return passed;
}

bool PlayerHelper::HasUserMarker(std::string_view markerTicker) const {
    const auto* marker = GameData().FindUserMarkerByTicker(markerTicker);
    return marker && HasUserMarker(marker->Id);
}

std::int32_t PlayerHelper::GetRouletteFreeRolls() const {
    const auto& casino = GameData().CasinoSettings();
    const auto& player = GetPlayer();
    const auto periodStart = player.LastRouletteFreeRollsUpdateTime;
    // A start of 0 means that no period has begun. Used attempts count just while the period runs:
    // with 3 free rolls and 2 used, 1 is left within it and 3 afterwards, even though the stored
    // number is unchanged.
    const bool isWithinPeriod =
        periodStart != 0 && Now() < WrappingAdd(periodStart, casino.FreeRollsUpdatePeriod.Ticks);
    return WrappingSubtract(casino.FreeRollCount, isWithinPeriod ? player.RouletteFreeAttemptNumber : 0);
}

TimeSpan PlayerHelper::GetNextRouletteFreeRollsUpdateTime() const {
    const auto periodStart = GetPlayer().LastRouletteFreeRollsUpdateTime;
    const auto periodEnd = WrappingAdd(periodStart, GameData().CasinoSettings().FreeRollsUpdatePeriod.Ticks);
    // The zero start is tested as well, since its computed end would be a moment without meaning.
    return periodStart == 0 || periodEnd < Now() ? TimeSpan::Zero : TimeSpan{periodEnd - Now()};
}

RefillingAllowance PlayerHelper::RouletteAdvertisementAllowance() const {
    const auto& casino = GameData().CasinoSettings();
    return {.Maximum = casino.AdvertisementRollCount,
            .Period = casino.AdvertisementRollsUpdatePeriod,
            .PeriodSetting = "CasinoSettings.AdvertisementRollsUpdatePeriod",
            .Last = GetPlayer().LastAdvertisementRouletteUpdateTime};
}

TimeSpan PlayerHelper::GetTimeToStarCaseUpdate(std::int64_t ticksNow) const {
    const auto period = GameData().CaseSettings().StarCaseUpdatePeriod.Ticks;
    const auto last = GetPlayer().LastStarCaseReceiveTime;
    // A zero period must leave here, before it becomes the divisor below.
    if (period == 0 || last == 0) return TimeSpan::Zero;
    // Updates fall on multiples of the period, not one period after the last receipt: with period
    // 10 and a receipt at 27, the next is at 30, so at 28 the wait is 2.
    const auto next = WrappingAdd(last - CheckedRemainder(last, period), period);
    return next < ticksNow ? TimeSpan::Zero : TimeSpan{next} - TimeSpan{ticksNow};
}

void PlayerHelper::IncrementRaidCounter(std::string_view type) const {
    Increment(RaidCounterByType(), std::string(type));
}

float GoalProgress(std::int64_t counter, std::int32_t countToComplete) {
    // A goal below 1 counts as 1, which avoids dividing by zero. The counter is clamped to the
    // goal: 3 of 4 gives 0.75, 9 of 4 gives 1, and a negative counter gives 0.
    const auto goal = std::max(1, countToComplete);
    return static_cast<float>(Clamp(counter, 0, goal)) / static_cast<float>(goal);
}

}  // namespace scorvex
