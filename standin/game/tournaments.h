#pragma once

#include <set>
#include <string>
#include <vector>

#include "shared/server_api/player_room_messages.h"
#include "standin/game/player.h"
#include "standin/game/realm.h"

namespace scorvex {
struct Tournament;
}

namespace scorvex::standin {

/// The tournament whose game phase runs now, or null between its phases and between tournaments.
const Tournament* RunningTournament(const Realm& realm);

/// Enters the player into the tournament whose game phase runs now, when one of its ranges holds the player's gang
/// level. The server's command goes where the client awaits one: before the world is sent whole, before a match's
/// result, or before the answer to a rating request.
void EnterTournament(const Realm& realm, Player& player);

/// Adds what a battle that ended just now won to the player's score in its tournament, while a game phase runs.
void ScoreInTournament(const Realm& realm, const Player& player, std::int64_t gain);

/// Who takes part in the tournaments, in which rating group and with what score, and the prizes that wait for the
/// winners once a tournament is over. Everything is stored, so a restart loses nothing of a phase.
class Tournaments {
public:
    Tournaments(Realm& realm, Players& players);

    /// The player's rating group in its tournament.
    api::TournamentRatingResponse Rating(const Player& player);
    /// Those that have not expired, the oldest first.
    std::vector<api::PendingRewardInfo> PendingRewards(const std::string& accountId);
    /// Gives the player the items of the prize, and forgets the prize; false for one that is not there.
    bool Claim(const std::string& accountId, const std::string& rewardId);

    /// Hands out the prizes of the tournaments that have ended since the last call.
    void Tick();

private:
    void Settle(const Tournament& tournament);

    Realm& realm_;
    Players& players_;
    std::set<std::string, std::less<>> settled_;
};

}  // namespace scorvex::standin
