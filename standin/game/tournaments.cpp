/*
 * Takes players through a tournament from entry to prize. Membership is held twice, as an id in
 * the player's world and as a place in a stored group, and `EnterTournament` keeps the two
 * together. Scores are added in storage while the tournament runs. Once it has ended, `Tick`
 * settles it into pending rewards, and `Claim` turns such a reward into items through the player's
 * own world.
 */
#include "standin/game/tournaments.h"

#include "base/clock.h"
#include "base/guid.h"
#include "shared/commands/strategy/item_commands.h"
#include "shared/commands/strategy/tournament_commands.h"
#include "shared/data/game_data.h"
#include "shared/data/strategy/tournaments.h"
#include "shared/events/player_events.h"
#include "shared/world/strategy/strategy_helpers.h"

namespace scorvex::standin {
namespace {

const Text& TournamentOf(const Player& player) { return player.Helpers().Player.GetPlayer().TournamentId; }

bool IsIn(const Player& player, const Tournament& tournament) {
    const auto& joined = TournamentOf(player);
    return joined && *joined == tournament.Id;
}

/// A tournament without ranges takes every level; an end that a range leaves out is open.
bool IsOpenTo(const Tournament& tournament, std::int32_t gangLevel) {
    // With a minimum of 5 and no maximum, level 7 is compared as 5 <= 7 and 7 <= 7 and passes,
    // while level 4 fails. One matching range is enough.
    const auto& ranges = tournament.GangLevelRanges;
    return ranges.empty() || std::ranges::any_of(ranges, [&](const Restrictions& range) {
               return range.LevelMin.value_or(gangLevel) <= gangLevel &&
                      gangLevel <= range.LevelMax.value_or(gangLevel);
           });
}

}  // namespace

// The current tournament by time may be in a phase that is not running, and then there is none to
// enter or score in.
const Tournament* RunningTournament(const Realm& realm) {
    const auto now = Clock::UtcNow();
    const auto* current = Tournament::FindCurrentAndNextTournamentByTime(realm.GameData, now).Current;
    return current && current->GetCurrentPhaseStatus(now).Status == TournamentStatus::Running ? current : nullptr;
}

// Scores only grow: a loss or a zero gain is ignored, and so is a player who has not entered this
// tournament.
void ScoreInTournament(const Realm& realm, const Player& player, std::int64_t gain) {
    const auto* tournament = RunningTournament(realm);
    if (gain <= 0 || !tournament || !IsIn(player, *tournament)) return;
    realm.Storage.AddTournamentScore(tournament->Id, player.AccountId, gain);
}

void EnterTournament(const Realm& realm, Player& player) {
    const auto* tournament = RunningTournament(realm);
    if (!tournament) return;
    auto& storage = realm.Storage;
    const auto join = [&] {
        storage.JoinTournament(tournament->Id, player.AccountId, realm.GameData.TournamentSettings().RatingGroupSize);
    };
    if (IsIn(player, *tournament)) {
        // The world may name the tournament while storage has no place for the player. The place
        // is then made again, without another look at the level.
        if (!storage.HasJoined(tournament->Id, player.AccountId)) join();
        return;
    }
    if (IsOpenTo(*tournament, player.Helpers().Player.GangLevel())) {
        // `join` is stored with the world's change or not at all, so a failed store leaves the
        // player outside in both.
        player.Execute(Share(SetCurrentTournamentCommand(tournament->Id)), join);
    }
}

Tournaments::Tournaments(Realm& realm, Players& players) : realm_(realm), players_(players) {
    // The tournaments settled before a restart are read back, so that `Tick` does not go through
    // them again.
    for (auto& id : realm_.Storage.SettledTournaments()) settled_.insert(std::move(id));
}

api::TournamentRatingResponse Tournaments::Rating(const Player& player) {
    const auto& tournamentId = TournamentOf(player);
    return {.TournamentId = tournamentId,
            .Participants = tournamentId ? realm_.Storage.TournamentGroup(*tournamentId, player.AccountId)
                                         : std::vector<api::TournamentRatingInfo>()};
}

std::vector<api::PendingRewardInfo> Tournaments::PendingRewards(const std::string& accountId) {
    auto rewards = realm_.Storage.PendingRewards(accountId);
    // Expired rewards are hidden here, not deleted from storage. One that expires at this very
    // moment still counts.
    std::erase_if(rewards, [now = Clock::UtcNow()](const auto& reward) { return reward.ExpirationTime < now; });
    return rewards;
}

// Returns false for a reward that is unknown, expired or empty, and for one that the world cannot
// take now, which stays pending.
bool Tournaments::Claim(const std::string& accountId, const std::string& rewardId) {
    const auto rewards = PendingRewards(accountId);
    const auto reward = std::ranges::find(rewards, Text(rewardId), &api::PendingRewardInfo::Id);
    if (reward == rewards.end() || !reward->Items || reward->Items->empty()) return false;

    auto& player = players_.Get(accountId);
    ItemTransactionCommand command;
    command.ItemChanges = ItemsWithQuantity(*reward->Items);
    command.Origin = reward->Origin;
    const auto grant = Share(std::move(command));
    if (!player.CanExecute(*grant)) return false;
    // The reward is removed in the same transaction that stores the items, so a repeated claim
    // finds nothing and a failed one keeps the reward.
    player.Execute(grant, [&] { realm_.Storage.RemovePendingReward(accountId, rewardId); });
    return true;
}

void Tournaments::Tick() {
    const auto now = Clock::UtcNow();
    for (const auto& tournament : realm_.GameData.GetTournaments(false)) {
        // This also catches tournaments that ended while the server was not running.
        if (tournament.EndDateTime() <= now && !settled_.contains(tournament.Id)) Settle(tournament);
    }
}

/// Every rank that the tournament rewards gets its prize, which waits for the player to claim it.
void Tournaments::Settle(const Tournament& tournament) {
    auto& storage = realm_.Storage;
    // Messages are collected during the transaction and published after it, so nobody hears of a
    // prize that was not stored.
    std::vector<std::pair<std::string, api::NotificationMessageInfo>> news;
    storage.Transact([&] {
        for (const auto& group : storage.TournamentGroups(tournament.Id)) {
            for (const auto& row : group) {
                const auto* prize = tournament.GetReward(row.Rank);
                // Ranks without a prize get neither a reward nor a notification.
                if (!prize || prize->ItemsDictionary().empty()) continue;
                const auto& accountId = OrEmpty(row.Profile->Id);
                const api::PendingRewardInfo reward{
                    .Id = Guid::NewGuid().ToString("N"),
                    .Origin = ItemOrigin::Tournament,
                    .Items = Dictionary<std::string, std::int32_t>(prize->ItemsDictionary()),
                    .ExpirationTime = tournament.EndDateTime() + tournament.RewardExpirationAdditionalTime,
                    .Message = std::to_string(row.Rank)};
                storage.AddPendingReward(accountId, reward);
                const PlayerAwardedEvent awarded{.PendingRewardId = reward.Id,
                                                 .Origin = reward.Origin,
                                                 .Items = prize->ItemsDictionary(),
                                                 .ExpirationTime = reward.ExpirationTime};
                news.emplace_back(accountId, storage.AddNotification(
                                                 accountId, api::NotificationMessageType::RewardAwarded, awarded));
            }
        }
        // Marked in the same transaction as the rewards, so a failure undoes both and the next
        // attempt cannot give a prize twice.
        storage.MarkSettled(tournament.Id);
    });
    // Reached only when the transaction succeeded; otherwise the tournament stays unsettled for a
    // later `Tick`.
    settled_.insert(tournament.Id);
    for (const auto& [accountId, message] : news) {
        api::PlayerNotificationAddedEvent added;
        added.message = message;
        realm_.Sessions.Publish(accountId, Player::RoomIdOf(accountId), added, Session::Seat::Following);
    }
}

}  // namespace scorvex::standin
