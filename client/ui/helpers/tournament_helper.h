#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "client/core/ui_helper.h"
#include "shared/data/strategy/tournaments.h"
#include "shared/server_api/player_room_messages.h"

namespace scorvex {

/// Answers the screens' questions about tournaments, by the server's time, and keeps the player's rating list.
class TournamentHelper final : public UiHelper {
public:
    using Rating = SharedList<api::TournamentRatingInfo>;

    explicit TournamentHelper(scorvex::UiService& uiService);

    /// Null between tournaments.
    const Tournament* GetCurrentTournament();
    bool EventIsActive() { return GetCurrentTournament() != nullptr; }
    /// Of the tournament that was last found current; null for a rank without one.
    const ReadOnlyList<ItemWithQuantity>* GetTournamentReward(std::int32_t rank);
    /// Claims the first tournament prize that waits on the server.
    void ClaimReward();

    // The rating.

    void UpdateTournamentRatings();
    /// The answer to `UpdateTournamentRatings`: null after a failure, which keeps the list.
    void OnRatingReceived(const api::TournamentRatingResponse* response);
    /// Calls back with null after a failure, and at once between tournaments.
    void GetTournamentRating(const engine::Owner& caller,
                             std::function<void(const api::TournamentRatingResponse*)> callback);
    /// The list last received; absent when there is none.
    const Rating& GetTournamentRating() const { return tournamentRating_; }
    bool RatingIsActual() const { return !ratingAreWaitingForUpdate_; }
    void ClearRatings();
    /// Whether the player's rank differs from the one that the last call saw, or the list lacks the player. Before
    /// any call, as after a start, the rank of the list received before the latest one stands for the one last seen.
    bool IsTournamentRatingChanged();
    /// The list, and whether that call found the player moved up.
    std::pair<Rating, bool> GetTournamentUpdate() const;

    // The pass, the shop and the case.

    bool HaveTournamentAccount() const;
    /// Whether the pass is on sale.
    bool CanUseTournamentAccount() const;
    bool IsEventShopActive() const { return GetCurrentTournamentWithShopOpened() != nullptr; }
    const Tournament* GetCurrentTournamentWithShopOpened() const;
    const ItemTemplate& GetTournamentCase() const;
    std::int32_t GetTournamentCasePoints() const;
    std::int32_t GetNeededTournamentCasePoints() const;

private:
    static constexpr std::int32_t NoRank = -1;

    /// The player's rank in the list last received, or `NoRank`.
    std::int32_t OwnRank() const;

    std::string currentTournamentId_;
    std::int32_t lastPosInTournament_ = NoRank;
    std::int32_t oldRating_ = NoRank;
    /// The player's rank in the latest list received and in the one before it; `NoRank` where it was absent.
    std::int32_t rankInLatestList_ = NoRank;
    std::int32_t rankInEarlierList_ = NoRank;
    Rating tournamentRating_;
    bool ratingAreWaitingForUpdate_ = false;
};

}  // namespace scorvex
