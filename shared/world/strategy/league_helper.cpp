/*
 * Works out the player's season, league and rewards from the ids stored on the player and the
 * records in the game data. Seasons and leagues are compared by address, so both sides must come
 * from the same game data. The reward methods build on PlayerLeague and PlayerSeason and answer
 * with an empty list where nothing is due.
 */
#include "shared/world/strategy/league_helper.h"

#include "shared/data/game_data.h"
#include "shared/data/strategy/leagues.h"
#include "shared/world/strategy/player_helper.h"

namespace scorvex {

const Season* LeagueHelper::PlayerSeason() const {
    const auto& id = Player().Season();
    return IsNullOrEmpty(id) ? nullptr : &GameData().GetSeason(id);
}

const League* LeagueHelper::PlayerLeague() const {
    const auto& id = Player().League();
    return IsNullOrEmpty(id) ? nullptr : &GameData().GetLeague(id);
}

const Season* LeagueHelper::FindGameCurrentSeason(DateTime currentTime) const {
    return GameData().GetSeasons().Find([&](const Season& season) { return season.InTimeRange(currentTime); });
}

PlayerSeasonStatus LeagueHelper::GetPlayerSeasonStatus(DateTime currentTime) const {
    const auto* season = PlayerSeason();
    if (!season) return PlayerSeasonStatus::NotSet;
    if (season == FindGameCurrentSeason(currentTime)) return PlayerSeasonStatus::Active;
    return season->Finish() < currentTime ? PlayerSeasonStatus::Finished : PlayerSeasonStatus::NotSet;
}

const League* LeagueHelper::FindLeagueForScore(const Season& season) const {
    if (season.Leagues.empty()) return nullptr;

    const auto score = Player().Score();
    const auto* top = season.TopLeague.Get();
    const auto* current = Player().League() ? GameData().FindLeague(Player().League()) : nullptr;
    // Both bounds are inclusive here, so a player on a border stays put: with leagues 0-100 and
    // 100-200, a score of 100 keeps the first, though the search below would pick the second. The
    // top league has no upper limit.
    if (current && score >= current->MinScore && (score <= current->MaxScore || current == top)) return current;

    const League* lowestAbove = nullptr;
    for (const auto& league : season.Leagues) {
        // Picks the smallest MaxScore above the score, whatever the order of the list: limits 100,
        // 200 and 300 with a score of 150 give 200. MinScore is not consulted, so a score in a gap
        // falls to the league above it.
        if (score < league.MaxScore && (!lowestAbove || league.MaxScore < lowestAbove->MaxScore)) lowestAbove = &league;
    }
    if (lowestAbove) return lowestAbove;
    // Reached when the score is at or beyond the limit of each league, which leaves just the
    // open-ended top one.
    return top && score >= top->MinScore ? top : nullptr;
}

const ReadOnlyList<CaseDropSlot>& LeagueHelper::GetLeagueRewards() const {
    const auto* league = PlayerLeague();
    return league ? league->CaseRewards : ReadOnlyList<CaseDropSlot>::Empty();
}

const ReadOnlyList<ItemWithQuantity>& LeagueHelper::GetSeasonRewards(std::int32_t place) const {
    // A winner is known to have a season, so the pointer needs no check of its own.
    return IsSeassonWinner(place) ? PlayerSeason()->Rewards : ReadOnlyList<ItemWithQuantity>::Empty();
}

bool LeagueHelper::IsSeassonWinner(std::int32_t place) const {
    const auto* league = PlayerLeague();
    const auto* season = league ? PlayerSeason() : nullptr;
    // The season test must come first, because IsTopSeasonPlace fails without one.
    return season && season->TopLeague.Get() == league && IsTopSeasonPlace(place);
}

bool LeagueHelper::IsTopSeasonPlace(std::int32_t place) const {
    return place >= 1 && place <= Dereference(PlayerSeason()).TopPlayersCountForSeasonReward;
}

}  // namespace scorvex
