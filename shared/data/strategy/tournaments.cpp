/*
 * Places a moment in a tournament's calendar and finds the reward for a rank. The date getters
 * each join a date and a time into one moment in universal time, and the range tests, the phase
 * calculation and the search for the current and next tournament build on them. The reward lookup
 * depends on the last rewarded rank, so it throws when there are no rewards at all.
 */
#include "shared/data/strategy/tournaments.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/failures.h"
#include "shared/data/game_data.h"

namespace scorvex {

const ItemsWithQuantity& TournamentReward::ItemsDictionary() const {
    // The result is kept, so a change to `Items` after the first call would not show here.
    if (!itemsDictionary_) itemsDictionary_ = ToItems(Items);
    return *itemsDictionary_;
}

DateTime Tournament::StartDateTime() const { return StartDate.ToUniversalTime() + StartTime; }

DateTime Tournament::EndDateTime() const { return EndDate.ToUniversalTime() + EndTime; }

DateTime Tournament::ShopOpenDateTime() const { return ShopOpenDate.ToUniversalTime() + ShopOpenTime; }

DateTime Tournament::ShopCloseDateTime() const { return ShopCloseDate.ToUniversalTime() + ShopCloseTime; }

bool Tournament::InTimeRange(DateTime time) const { return StartDateTime() <= time && time <= EndDateTime(); }

bool Tournament::IsShopInTimeRange(DateTime time) const {
    return ShopOpenDateTime() <= time && time <= ShopCloseDateTime();
}

std::int32_t Tournament::LastRewardedRank() const {
    if (Rewards.empty()) throw InvalidOperationException(fmt::format("Tournament '{}' has no rewards.", Id));
    // The bands need not be sorted by rank, so the largest `RankMax` is searched for.
    return std::ranges::max_element(Rewards, {}, &TournamentReward::RankMax)->RankMax;
}

const TournamentReward* Tournament::GetReward(std::int32_t rank) const {
    if (rank > LastRewardedRank()) return nullptr;
    return Rewards.Find([rank](const TournamentReward& band) { return band.RankMin <= rank && rank <= band.RankMax; });
}

Tournament::Phase Tournament::GetCurrentPhaseStatus(DateTime currentTime) const {
    const DateTime start = StartDateTime();
    const DateTime end = EndDateTime();
    // The offset comes first, so that an empty cycle fails whatever the time.
    const TimeSpan cycle = GamePhasePeriod + HaltPhasePeriod;
    if (cycle == TimeSpan::Zero) throw DivideByZeroException();
    // With 60 minutes of game and 30 of halt, 200 minutes after the start give offset 20: running,
    // 40 minutes left. After 80 minutes the offset is 80: halting, 10 left. Before the start the
    // offset is negative, but the Pending return comes before it is used.
    const TimeSpan offset{(currentTime - start).Ticks % cycle.Ticks};

    if (currentTime < start) return {start, TournamentStatus::Pending};
    if (currentTime >= end) return {currentTime, TournamentStatus::Finished};
    const bool isRunning = offset <= GamePhasePeriod;
    const TimeSpan phaseLeft = (isRunning ? GamePhasePeriod : cycle) - offset;
    // The last phase is cut short at the end of the tournament.
    return {phaseLeft > end - currentTime ? end : currentTime + phaseLeft,
            isRunning ? TournamentStatus::Running : TournamentStatus::Halting};
}

Tournament::CurrentAndNext Tournament::FindCurrentAndNextTournamentByTime(const GameData& gameData,
                                                                          DateTime currentTime) {
    CurrentAndNext found;
    for (const Tournament& tournament : gameData.GetTournaments()) {
        if (!tournament.IsPublished) continue;
        const DateTime start = tournament.StartDateTime();
        if (tournament.InTimeRange(currentTime)) {
            // If several tournaments hold the moment, the last one in the list wins;
            // `CheckTournaments` refuses such data.
            found.Current = &tournament;
        } else if (start > currentTime && (found.Next == nullptr || start < found.Next->StartDateTime())) {
            found.Next = &tournament;
        }
    }
    return found;
}

}  // namespace scorvex
