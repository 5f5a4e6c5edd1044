#pragma once

#include "shared/data/model/document.h"
#include "shared/world/strategy/strategy_helper_base.h"

namespace scorvex {

class PlayerHelper;

enum class PlayerSeasonStatus : std::int32_t { NotSet, Finished, Active };
SCORVEX_ENUM(PlayerSeasonStatus, NotSet, Finished, Active)

/// The player's season and league, and their rewards. It only reads.
class LeagueHelper final : public StrategyHelperBase {
public:
    using StrategyHelperBase::StrategyHelperBase;

    PlayerHelper& Player() const { return Services().Get<PlayerHelper>(); }

    // Null when the player has none; each fails for an id that the game data lacks.
    const Season* PlayerSeason() const;
    const League* PlayerLeague() const;

    const Season* FindGameCurrentSeason(DateTime currentTime) const;
    /// `NotSet` also for a season that is neither the current one nor over.
    PlayerSeasonStatus GetPlayerSeasonStatus(DateTime currentTime) const;
    /// The league that the player's score belongs in, or null. The present one is kept while it fits.
    const League* FindLeagueForScore(const Season& season) const;

    const ReadOnlyList<CaseDropSlot>& GetLeagueRewards() const;
    /// Empty unless that place wins the season.
    const ReadOnlyList<ItemWithQuantity>& GetSeasonRewards(std::int32_t place) const;
    bool IsSeassonWinner(std::int32_t place) const;
    /// Fails for a player without a season.
    bool IsTopSeasonPlace(std::int32_t place) const;
};

}  // namespace scorvex
