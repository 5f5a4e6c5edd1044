/*
 * Finds the current tournament by server time, fetches its rating list and works out whether the
 * player's rank has moved. A refresh runs from UpdateTournamentRatings through GetTournamentRating
 * to OnRatingReceived, which stores the list and shifts the two remembered ranks.
 * IsTournamentRatingChanged then compares the player's rank with the one it saw last.
 * GetTournamentUpdate reads what that call left behind, so it has to be called second.
 */
#include "client/ui/helpers/tournament_helper.h"

#include <algorithm>
#include <utility>

#include "client/core/core_service.h"
#include "client/net/bus/session_events.h"
#include "client/ui/helpers/helpers_log.h"
#include "client/ui/helpers/reward_helper.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/cases.h"
#include "shared/data/strategy/shop.h"
#include "shared/world/game_world.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex {
namespace {

constexpr TimeSpan RatingTimeout = TimeSpan::FromSeconds(5);

ILog& Log() { return LogOf<TournamentHelper>(); }

void LogParticipants(LogSeverity severity, std::string_view prefix, const TournamentHelper::Rating& rating) {
    if (!rating) return;
    for (const auto& row : *rating) {
        Log().LogFormat(severity, "{0} participant.Profile.Name {1} rank {2} score {3}", prefix,
                        row.Profile ? row.Profile->Name : Text(), row.Rank, row.Score);
    }
}

}  // namespace

TournamentHelper::TournamentHelper(scorvex::UiService& uiService) : UiHelper(uiService) {
    MessageBroker::Ui.Receive<UiConnectionStateChangedEvent>().Subscribe(*this, [this](const auto& event) {
        if (event.ConnectionState == ConnectionState::Connected) UpdateTournamentRatings();
    });
}

// Every call also rewrites currentTournamentId_, which GetTournamentReward reads, so even
// EventIsActive changes the state of the helper. Between tournaments the id becomes empty.
const Tournament* TournamentHelper::GetCurrentTournament() {
    const Tournament* current =
        Tournament::FindCurrentAndNextTournamentByTime(GameData(), CoreService.ConnectionService.ServerTime).Current;
    currentTournamentId_ = current ? current->Id : "";
    return current;
}

const ReadOnlyList<ItemWithQuantity>* TournamentHelper::GetTournamentReward(std::int32_t rank) {
    // The remembered id comes first, so the rewards of a tournament that has just ended can still
    // be read until the next GetCurrentTournament call replaces the id. Only an id that finds
    // nothing leads to a new search by time.
    const Tournament* tournament = GameData().FindTournament(currentTournamentId_);
    if (!tournament) tournament = GetCurrentTournament();
    const TournamentReward* reward = tournament ? tournament->GetReward(rank) : nullptr;
    return reward ? &reward->Items : nullptr;
}

void TournamentHelper::ClaimReward() {
    auto& rewards = UiService.UiHelper<RewardHelper>();
    const auto prize =
        std::ranges::find(rewards.PendingRewards, ItemOrigin::Tournament, &api::PendingRewardInfo::Origin);
    if (prize == rewards.PendingRewards.end()) {
        Log().Error("ClaimReward and tournamentReward == null");
    } else {
        rewards.ClaimPendingReward(prize->Id);
    }

    // Runs whether or not a prize was found. Between tournaments, or in any phase but Running, the
    // ratings are dropped and not fetched.
    const Tournament* current = GetCurrentTournament();
    const DateTime now = CoreService.ConnectionService.ServerTime;
    if (current && current->GetCurrentPhaseStatus(now).Status == TournamentStatus::Running) {
        UpdateTournamentRatings();
    } else {
        ClearRatings();
    }
}

void TournamentHelper::UpdateTournamentRatings() {
    Log().Info("UpdateTournamentRatings is pending for update");
    // Must be set before the request: between tournaments GetTournamentRating calls back at once,
    // and a flag raised after that would stay up with no answer to clear it.
    ratingAreWaitingForUpdate_ = true;
    GetTournamentRating(*this, [this](const api::TournamentRatingResponse* response) { OnRatingReceived(response); });
}

void TournamentHelper::OnRatingReceived(const api::TournamentRatingResponse* response) {
    ratingAreWaitingForUpdate_ = false;
    Log().Info("UpdateTournamentRatings updated");
    if (!response) return;
    tournamentRating_ = response->Participants;
    LogParticipants(LogSeverity::Info, "UpdateTournamentRatings", tournamentRating_);
    // OwnRank reads tournamentRating_, so the new list must be in place by now. With the player at
    // 12 in the first list and 9 in the second, the latest and earlier ranks go from 12 and none
    // to 9 and 12.
    rankInEarlierList_ = std::exchange(rankInLatestList_, OwnRank());
}

std::int32_t TournamentHelper::OwnRank() const {
    if (!tournamentRating_) return NoRank;
    const auto own = std::ranges::find_if(*tournamentRating_, [this](const api::TournamentRatingInfo& row) {
        return row.Profile && row.Profile->Id == CoreService.AccountId();
    });
    return own == tournamentRating_->end() ? NoRank : own->Rank;
}

void TournamentHelper::GetTournamentRating(const engine::Owner& caller,
                                           std::function<void(const api::TournamentRatingResponse*)> callback) {
    if (!EventIsActive()) {
        Log().Debug("GetTournamentRating event is not active");
        return callback(nullptr);
    }
    // The callback is moved only here, after the early return that still needs it. The result it
    // receives belongs to the answer, so a receiver must copy what it wants to keep, as
    // OnRatingReceived does with the participants.
    const auto onAnswer = [callback = std::move(callback)](const Promise<api::TournamentRatingResponse>& answer) {
        if (answer.HasErrors()) Log().ErrorFormat("{0}", answer.UnwrappedError());
        callback(answer.HasErrors() ? nullptr : &answer.GetResult());
    };
    StrategyGameService()
        .PlayerApiService.RequestTournamentRating(RatingTimeout)
        .ContinueWith(caller, onAnswer)
        .LogErrors();
}

void TournamentHelper::ClearRatings() {
    lastPosInTournament_ = NoRank;
    rankInLatestList_ = rankInEarlierList_ = NoRank;
    tournamentRating_ = nullptr;
}

bool TournamentHelper::IsTournamentRatingChanged() {
    if (!EventIsActive()) {
        Log().Debug("IsTournamentRatingChanged is not active");
        return false;
    }
    if (!tournamentRating_) {
        Log().Debug("IsTournamentRatingChanged tournamentRating == null");
        return false;
    }
    // After a start no rank has been seen yet; the list that the connection brought, before the battle, tells it.
    if (lastPosInTournament_ == NoRank) lastPosInTournament_ = rankInEarlierList_;
    // Kept for GetTournamentUpdate. If the last rank seen was 12 and the list now says 9,
    // oldRating_ becomes 12, lastPosInTournament_ becomes 9 and the result is true. A second call
    // on the same list finds 9 in both and gives false.
    oldRating_ = lastPosInTournament_;
    const std::int32_t own = OwnRank();
    // A list without the player counts as a change, yet the last rank is left alone. Both ranks
    // are then equal, and GetTournamentUpdate reports no move up.
    if (own == NoRank) return true;
    if (own == lastPosInTournament_) {
        Log().Debug("IsTournamentRatingChanged position did't changes");
        return false;
    }
    lastPosInTournament_ = own;
    return true;
}

std::pair<TournamentHelper::Rating, bool> TournamentHelper::GetTournamentUpdate() const {
    LogParticipants(LogSeverity::Debug, "IsTournamentRatingChanged", tournamentRating_);
    Log().DebugFormat("lastPosInTournament {0} oldRating {1}", lastPosInTournament_, oldRating_);
    // Rank 1 leads: the player moved up when the rank number fell, or on a first rank after none.
    const bool movedUp = lastPosInTournament_ != NoRank && (oldRating_ == NoRank || lastPosInTournament_ < oldRating_);
    return {tournamentRating_, movedUp};
}

bool TournamentHelper::HaveTournamentAccount() const { return GameWorld().Strategy().Player.HasTournamentAccount(); }

bool TournamentHelper::CanUseTournamentAccount() const {
    return std::ranges::any_of(GameWorld().Strategy().Shop.GetItemsOnSale(),
                               [](const ShopLot* lot) { return lot->Item->Id == ItemIds::TournamentPass; });
}

// Goes by the shop's own time range and not by GetCurrentTournament, so it can find a tournament
// that is not the current one.
const Tournament* TournamentHelper::GetCurrentTournamentWithShopOpened() const {
    const DateTime now = CoreService.ConnectionService.ServerTime;
    return GameData().GetTournaments().Find(
        [&](const Tournament& tournament) { return tournament.IsShopInTimeRange(now); });
}

const ItemTemplate& TournamentHelper::GetTournamentCase() const {
    return *GameData().TournamentSettings().TournamentCase->Item;
}

std::int32_t TournamentHelper::GetTournamentCasePoints() const {
    return GameWorld().Strategy().Items.GetQuantity(ItemIds::TournamentPoint);
}

std::int32_t TournamentHelper::GetNeededTournamentCasePoints() const {
    return GameData().TournamentSettings().TournamentCaseCost->Quantity;
}

}  // namespace scorvex
