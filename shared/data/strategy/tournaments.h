#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/text.h"
#include "base/time_span.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/rewards.h"

namespace scorvex {

class GameData;
struct CaseTemplate;

/// A range of levels, open at an absent end.
struct Restrictions final : Document {
    std::int32_t Id = 0;
    std::optional<std::int32_t> LevelMin;
    std::optional<std::int32_t> LevelMax;
};

/// The items for a band of ranks, both ends included.
struct TournamentReward final : Document {
    std::int32_t Id = 0;
    ReadOnlyList<ItemWithQuantity> Items;
    std::int32_t RankMin = 0;
    std::int32_t RankMax = 0;

    /// `Items` by item id, built on first use.
    const ItemsWithQuantity& ItemsDictionary() const;

private:
    mutable std::optional<ItemsWithQuantity> itemsDictionary_;
};

/// A competition in which game phases and halts alternate, with rewards by rank and a shop of its own.
struct Tournament final : Document {
    std::string Id;
    Text Name;
    DateTime StartDate;
    TimeSpan StartTime;
    DateTime EndDate;
    TimeSpan EndTime;
    TimeSpan GamePhasePeriod;
    TimeSpan HaltPhasePeriod;
    ReadOnlyList<Restrictions> GangLevelRanges;
    ReadOnlyList<TournamentReward> Rewards;
    TimeSpan RewardExpirationAdditionalTime;
    DateTime ShopOpenDate;
    TimeSpan ShopOpenTime;
    DateTime ShopCloseDate;
    TimeSpan ShopCloseTime;
    bool IsPublished = false;

    struct Phase {
        DateTime End;
        TournamentStatus Status = TournamentStatus::Pending;
    };

    struct CurrentAndNext {
        const Tournament* Current = nullptr;
        const Tournament* Next = nullptr;
    };

    // Universal time; both ranges include their ends.
    DateTime StartDateTime() const;
    DateTime EndDateTime() const;
    DateTime ShopOpenDateTime() const;
    DateTime ShopCloseDateTime() const;
    bool InTimeRange(DateTime time) const;
    bool IsShopInTimeRange(DateTime time) const;

    std::int32_t LastRewardedRank() const;
    /// The first reward whose band holds the rank, or null.
    const TournamentReward* GetReward(std::int32_t rank) const;

    /// A game phase includes its last tick, but the tournament is finished at the very moment of its end.
    Phase GetCurrentPhaseStatus(DateTime currentTime) const;
    /// Looks only at published tournaments.
    static CurrentAndNext FindCurrentAndNextTournamentByTime(const GameData& gameData, DateTime currentTime);
};

/// The tournament pass and the tournament case.
struct TournamentSettings final : Document {
    std::int32_t Id = 0;
    float TournamentPassMoneyMultiplier = 0;
    std::int32_t RatingGroupSize = 0;
    DocumentReference<CaseTemplate> TournamentCase;
    Embedded<ItemWithQuantity> TournamentCaseCost;
    TimeSpan TournamentPassTime;
    ReadOnlyList<ItemWithQuantity> OverrideRewards;  ///< When not empty, given instead of opening the case.
};

}  // namespace scorvex
