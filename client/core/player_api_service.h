#pragma once

#include <string>

#include "client/net/async/promise.h"
#include "shared/server_api/account_messages.h"
#include "shared/server_api/player_room_messages.h"

namespace scorvex {

class PlayerApi;
class PlayerRoomClient;
class StrategyGameInstance;

/// The requests of the session that are no commands on the world.
class PlayerApiService final : public engine::Owner {
public:
    void UpdateServiceProvider(StrategyGameInstance& service);

    // These two wait for a live session, and answer false when the request fails.
    engine::Task<bool> ActivatePromoCode(std::string promoCodeValue);
    engine::Task<bool> ChangeProfileName(std::string newName);

    Promise<api::TournamentRatingResponse> RequestTournamentRating(TimeSpan timeout);
    Promise<api::AccountResponse> DeleteAccount();

    /// Absent before the first session.
    Shared<scorvex::PlayerApi> PlayerApi;

private:
    engine::Task<> WaitForSession() const;

    Shared<PlayerRoomClient> playerRoom_;
};

}  // namespace scorvex
