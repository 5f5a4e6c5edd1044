#pragma once

#include <cstdint>
#include <string>

#include "base/date_time.h"
#include "base/text.h"
#include "base/time_span.h"
#include "shared/data/formulas/formula_types.h"
#include "shared/data/model/document.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/items.h"
#include "shared/data/strategy/rewards.h"

namespace scorvex {

/// A band of rating scores with its rewards.
struct League final : Document {
    std::string Id;
    Text Name;
    std::int32_t MinScore = 0;
    std::int32_t MaxScore = 0;
    std::int32_t TrimScore = 0;  ///< The score its players are set to when a season finishes.
    bool BotEnabled = false;
    std::int32_t MaxPlayerCount = 0;
    std::int32_t ActivationPlayerCount = 0;
    LeagueFilterInclusionExpression FilterInclusion;
    DocumentReference<ItemIconSet> RewardCaseIconSet;
    ReadOnlyList<CaseDropSlot> CaseRewards;
    LocalizedString RewardCaseName;
    LocalizedString UiName;
    ReadOnlyList<ItemWithQuantity> FirstEntryRewards;
    float MultiplayerRewardMultiplier = 0;  ///< Zero or less counts as 1.
};

/// A period of rated play.
struct Season final : Document {
    std::string Id;
    Text Name;
    ReferenceList<League> Leagues;
    DateTime StartDate;
    TimeSpan StartTime;
    DateTime FinishDate;
    TimeSpan FinishTime;
    ReadOnlyList<ItemWithQuantity> Rewards;  ///< For the best players of the top league.
    DocumentReference<League> TopLeague;     ///< Has no upper score bound.
    std::int32_t TopPlayersCountForSeasonReward = 0;

    // Universal time; the season is current at both moments.
    DateTime Start() const;
    DateTime Finish() const;
    bool InTimeRange(DateTime time) const { return Start() <= time && time <= Finish(); }
};

/// The seasons, and the gang level that opens them.
struct SeasonSettings final : Document {
    std::int32_t Id = 0;
    TimeSpan TopLeagueRecalc;
    TimeSpan TopLeagueBattlePeriod;
    TimeSpan RatingRecalc;
    std::int32_t RequiredGangLevel = 0;
    ReadOnlyList<Season> Seasons;
};

}  // namespace scorvex
