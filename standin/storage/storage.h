#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "shared/server_api/account_messages.h"
#include "shared/server_api/player_room_messages.h"
#include "shared/server_api/profile_messages.h"
#include "standin/storage/database.h"

namespace scorvex::standin {

/// A device's way into an account.
struct DeviceKey {
    std::string Id;
    std::string AccountId;
    std::string PublicKey;
};

/// What a token entitles its bearer to.
struct TokenGrant {
    std::string AccountId;
    DateTime Expiry;
};

/// A battle as it was last stored: the world that it started from, its set-up as its players are told it, and every
/// update of its world since, in their order, each in its wire form.
struct KeptBattle {
    /// What of a side's turns the world does not tell.
    struct Side {
        std::int32_t SkippedTurns = 0;
        bool HasActed = false;
        bool operator==(const Side&) const = default;
    };

    std::string RoomId;
    std::string Start;
    std::string Setup;
    std::array<Side, 2> Sides;
    std::vector<std::string> Updates;
};

/// Everything that outlasts a run of the server. A call that returns has been stored.
class Storage {
public:
    /// A player who has not yet named themselves goes by the game's default profile name.
    static constexpr std::string_view UnnamedPlayer = "Scorvex";
    static std::string PlayerName(std::string stored) {
        return stored.empty() ? std::string(UnnamedPlayer) : std::move(stored);
    }

    explicit Storage(const std::filesystem::path& dataFolder);

    void Transact(FunctionRef<void()> work) { database_.Transact(work); }
    void TransactLightly(FunctionRef<void()> work) { database_.TransactLightly(work); }
    const std::optional<Database::LogShortfall>& LostLog() const { return database_.LostLog(); }
    void CheckpointWhenIdle() { database_.CheckpointWhenIdle(); }

    // Accounts. Asking for one that does not exist is a `KeyNotFoundException`.
    void AddAccount(const std::string& accountId);
    std::vector<std::string> AccountIds();
    api::AccountInfo Account(const std::string& accountId);
    /// The name that the player chose, or the game's default name until then.
    std::string Name(const std::string& accountId);
    void SetName(const std::string& accountId, const std::string& name);
    void SetCustomState(const std::string& accountId, const ValueMap& customState);
    /// A temporary lock that has run out reads as none.
    api::AccountLockStateInfo LockState(const std::string& accountId);
    bool IsLocked(const std::string& accountId) { return LockState(accountId).Status != api::AccountLockStatus::None; }
    void SetLockState(const std::string& accountId, const api::AccountLockStateInfo& lockState);

    void AddKey(const DeviceKey& key);
    std::optional<DeviceKey> FindKey(const std::string& keyId);
    std::size_t KeyCount(const std::string& accountId);
    void RemoveKeys(const std::string& accountId);

    /// Makes a random token, of which only a digest is kept. An account keeps its newest few.
    Bytes IssueToken(const TokenGrant& grant);
    /// `token` is in Base64. Nothing for one that is unknown or has expired.
    std::optional<TokenGrant> FindToken(const std::string& token);

    /// The snapshot in its wire form; empty before the first is saved.
    std::string World(const std::string& accountId);
    void SaveWorld(const std::string& accountId, ByteView snapshot);
    bool HasWorld(const std::string& accountId);
    /// Removes an account whose world was never saved, with its keys and tokens, and tells whether it did.
    bool RemoveUnplayedAccount(const std::string& accountId);

    bool HasTransaction(const std::string& transactionId);
    void AddTransaction(const std::string& transactionId, const std::string& accountId, const std::string& purchaseId);

    /// A season's row stays as it was last saved, so it also tells how the season ended.
    void SaveStanding(const api::ProfileRatingInfo& standing);
    /// The best `mostRows`, the best first; of two equal scores, the one that entered the season earlier.
    std::vector<api::ProfileRatingInfo> Standings(const std::string& seasonId, const std::string& leagueId,
                                                  std::size_t mostRows);

    /// Dates it now, or just after the account's latest, since the feed is read by date.
    api::NotificationMessageInfo AddNotification(const std::string& accountId, api::NotificationMessageType type,
                                                 const AnyRecord& content);
    /// The oldest first.
    std::vector<api::NotificationMessageInfo> Notifications(const std::string& accountId,
                                                            const api::NotificationFeedRequest& range);

    // Tournaments. A participant's rating group is fixed when it joins.
    /// Nothing for one who has joined before.
    void JoinTournament(const std::string& tournamentId, const std::string& accountId, std::int32_t groupSize);
    bool HasJoined(const std::string& tournamentId, const std::string& accountId);
    void AddTournamentScore(const std::string& tournamentId, const std::string& accountId, std::int64_t gain);
    /// The participant's group, the best first; of two equal scores, the one that joined earlier. Empty for one who
    /// has not joined.
    std::vector<api::TournamentRatingInfo> TournamentGroup(const std::string& tournamentId,
                                                           const std::string& accountId);
    /// Every group in turn, each ranked as `TournamentGroup` ranks it.
    std::vector<std::vector<api::TournamentRatingInfo>> TournamentGroups(const std::string& tournamentId);
    std::vector<std::string> SettledTournaments();
    void MarkSettled(const std::string& tournamentId);

    void AddPendingReward(const std::string& accountId, const api::PendingRewardInfo& reward);
    /// The oldest first, those that have expired included.
    std::vector<api::PendingRewardInfo> PendingRewards(const std::string& accountId);
    void RemovePendingReward(const std::string& accountId, const std::string& rewardId);

    // Battles that are running.
    void AddBattle(const std::string& roomId, ByteView start, ByteView setup);
    /// Adds the updates that follow the `firstNumber` already stored, and the sides as they stand now.
    void KeepBattle(const std::string& roomId, std::size_t firstNumber, std::span<const std::string> updates,
                    const std::array<KeptBattle::Side, 2>& sides);
    void RemoveBattle(const std::string& roomId);
    /// In the order in which they started.
    std::vector<KeptBattle> KeptBattles();

private:
    Rows AccountRow(Database::Sql query, const std::string& accountId);

    Database database_;
};

}  // namespace scorvex::standin
