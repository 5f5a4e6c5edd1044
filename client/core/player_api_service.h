#pragma once

#include <string>

#include "client/net/async/promise.h"
#include "shared/server_api/account_messages.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/world/service_provider.h"

namespace scorvex {

class PlayerApi;
class PlayerRoomClient;
class StrategyGameInstance;

/// The requests of the session that are no commands on the world.
class PlayerApiService final : public engine::Owner, public IServiceProvider {
public:
    void UpdateServiceProvider(StrategyGameInstance& service);

    // These two wait for a live session, and answer false when the request fails.
    engine::Task<bool> ActivatePromoCode(std::string promoCodeValue);
    engine::Task<bool> ChangeProfileName(std::string newName);

    // These two fail before the first session.
    Promise<api::TournamentRatingResponse> RequestTournamentRating(TimeSpan timeout);
    Promise<api::AccountResponse> DeleteAccount();

    /// Answers no lookups: every one fails.
    bool GetService(ServiceRequest& request) const override;

    /// Absent before the first session.
    Shared<scorvex::PlayerApi> PlayerApi;

private:
    engine::Task<> WaitForSession() const;

    Shared<PlayerRoomClient> playerRoom_;
};

}  // namespace scorvex
