#pragma once

#include <memory>
#include <optional>

#include "shared/data/strategy/items.h"
#include "shared/world/strategy/events_tracker.h"
#include "shared/world/strategy/periods.h"
#include "shared/world/strategy/strategy_helper_base.h"

namespace scorvex {

class ItemsHelper;

/// The player's record: resources and standing, premium, casino rolls, achievements and the event tracker.
class PlayerHelper final : public StrategyHelperBase, public IPlayerStanding {
public:
    static constexpr std::string_view PLAYER_TAG = EntityWorldUtils::Tags::PLAYER;

    using StrategyHelperBase::StrategyHelperBase;

    Entity& Get() const;
    PlayerComponent& GetPlayer() const { return Get().RequireComponent<PlayerComponent>(); }
    ItemsHelper& Items() const { return Services().Get<ItemsHelper>(); }

    // Quantities of items; -1 is unlimited.
    std::int32_t Money() const;
    std::int32_t RealMoney() const;
    std::int32_t Experience() const;
    std::int32_t Score() const;

    std::int32_t Level() const override { return GetPlayer().Level; }
    std::int32_t GangLevel() const override { return GetPlayer().GangLevel; }
    /// The tutorial leads a gang up to this level; above it the player is on their own.
    static constexpr std::int32_t LastTutorialGangLevel = 5;
    bool IsTutorialCompleted() const { return GangLevel() > LastTutorialGangLevel; }
    std::int32_t TrainingSlots() const { return GetPlayer().TrainingSlots; }
    const Text& Season() const { return GetPlayer().Season; }
    const Text& League() const { return GetPlayer().League; }
    const Text& BestLeagueId() const { return GetPlayer().BestLeagueId; }
    std::int64_t LastBattleTime() const { return GetPlayer().LastBattleTime; }
    UserMarkerId UserMarkers() const { return GetPlayer().UserMarkers; }
    auto& SplitTests() const { return GetPlayer().SplitTests; }
    auto& RaidCounterByType() const { return GetPlayer().RaidCounterByType; }
    auto& AchievementCompletionDates() const { return GetPlayer().AchievementCompletionDates; }
    /// The shop's set of items that count as unlocked.
    OrderedSet<std::string>& UnlockedItems() const;

    bool HasPremium() const { return Now() < GetPlayer().PremiumExpirationTime; }
    /// Negative once premium has run out.
    TimeSpan PremiumTime() const { return TimeSpan{GetPlayer().PremiumExpirationTime} - Time().Span(); }
    bool HasTournamentAccount() const { return Now() < GetPlayer().TournamentPassExpirationTime; }

    /// From 0 to 1; 0 at the last level.
    float GetLevelProgress() const;
    float LevelProgress() const { return GetLevelProgress(); }

    /// Made on first use, for the daily quests that exist then. Making it may seed counters in the player's record.
    scorvex::EventsTracker& GetOrCreateEventsTracker() const;
    scorvex::EventsTracker& EventsTracker() const { return GetOrCreateEventsTracker(); }
    std::int64_t GetAchievementCounterValue(std::string_view achievementId) const;
    /// From 0 to 1.
    float GetAchievementProgress(std::string_view achievementId) const;

    /// The player's best league and all below it.
    const HashSet<std::string>& GetLeaguePassedIds() const;
    const HashSet<std::string>& LeaguePassedIds() const { return GetLeaguePassedIds(); }
    bool HasPassedLeague(const std::string& leagueId) const override { return LeaguePassedIds().Contains(leagueId); }

    bool HasUserMarker(UserMarkerId markerId) const { return HasFlag(UserMarkers(), markerId); }
    /// False for an unknown ticker.
    bool HasUserMarker(std::string_view markerTicker) const;

    std::int32_t GetRouletteFreeRolls() const;
    TimeSpan GetNextRouletteFreeRollsUpdateTime() const;
    RefillingAllowance RouletteAdvertisementAllowance() const;
    std::int32_t GetRouletteAdvertisementRolls() const { return RouletteAdvertisementAllowance().Available(Now()); }
    TimeSpan GetNextRouletteAdvertisementRollUpdateTime() const {
        return RouletteAdvertisementAllowance().TimeToNext(Now());
    }

    /// Zero when the star case may be taken.
    TimeSpan GetTimeToStarCaseUpdate(std::int64_t ticksNow) const;

    void IncrementRaidCounter(std::string_view type) const;

private:
    mutable Shared<PlayerComponent> trackedPlayer_;  // keeps the tracker's counters alive
    mutable std::unique_ptr<scorvex::EventsTracker> eventsTracker_;
    mutable std::optional<HashSet<std::string>> leaguePassedIds_;
};

/// How far a counter has come towards a goal, from 0 to 1. A goal below 1 counts as 1.
float GoalProgress(std::int64_t counter, std::int32_t countToComplete);

}  // namespace scorvex
