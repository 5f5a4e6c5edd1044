/*
 * Keeps tournament entries, the marks of settled tournaments and the rewards that wait for an
 * account as rows in the database. Joining fixes a participant's group, and later gains are added
 * to the row made then, so a join has to come before the first score. Ranks are not stored: they
 * are worked out from the scores when they are asked for, by queries whose row order the shared
 * ranking step relies on.
 */
#include "base/wire.h"
#include "shared/server_api/message_registry.h"
#include "standin/storage/storage.h"

namespace scorvex::standin {
namespace {

/// Rows of one group or of several, in the order of the group and then of the rank.
std::vector<std::vector<api::TournamentRatingInfo>> Ranked(Rows rows) {
    std::vector<std::vector<api::TournamentRatingInfo>> groups;
    std::optional<std::int64_t> group;
    while (rows.Next()) {
        // An empty optional equals no number, so the first row opens the first group. A group that
        // came back after another would open a second time, so the queries must keep its rows
        // together.
        if (rows.Number(2) != group) {
            group = rows.Number(2);
            groups.emplace_back();
        }
        auto& members = groups.back();
        // The size is read before the member is added, so the ranks of a group run 1, 2, 3, and
        // two equal scores still get different ranks.
        members.push_back(
            {.Profile = api::BriefProfileInfo{.Id = rows.String(0), .Name = Storage::PlayerName(rows.String(1))},
             .Rank = static_cast<std::int32_t>(members.size()) + 1,
             .Score = rows.Number(3)});
    }
    return groups;
}

}  // namespace

void Storage::JoinTournament(const std::string& tournamentId, const std::string& accountId, std::int32_t groupSize) {
    // The entries already there are counted and divided in whole numbers: with groups of 3, the
    // first three to join count 0, 1 and 2 and get group 0, and the fourth counts 3 and gets group
    // 1. A size of zero or less puts everybody in group 0. The count yields a row even when there
    // are no entries, so the first to join is added too. The last 0 is the starting score.
    database_.Execute(
        "INSERT OR IGNORE INTO tournament_entries SELECT ?1, ?2, "
        "CASE WHEN ?3 > 0 THEN count(*) / ?3 ELSE 0 END, 0 FROM tournament_entries WHERE tournament = ?1",
        tournamentId, accountId, std::int64_t{groupSize});
}

bool Storage::HasJoined(const std::string& tournamentId, const std::string& accountId) {
    return database_
        .Query("SELECT 1 FROM tournament_entries WHERE tournament = ? AND account = ?", tournamentId, accountId)
        .Next();
}

void Storage::AddTournamentScore(const std::string& tournamentId, const std::string& accountId, std::int64_t gain) {
    // No row matches one who has not joined, so the gain then changes nothing.
    database_.Execute("UPDATE tournament_entries SET score = score + ? WHERE tournament = ? AND account = ?", gain,
                      tournamentId, accountId);
}

std::vector<api::TournamentRatingInfo> Storage::TournamentGroup(const std::string& tournamentId,
                                                                const std::string& accountId) {
    // Every participant may ask, and accounts are free: the index on the group reads its rows in their order, and no
    // others.
    auto groups = Ranked(database_.Query(
        "SELECT account, name, rating_group, score FROM tournament_entries JOIN accounts ON account = id "
        "WHERE tournament = ?1 AND rating_group = "
        "(SELECT rating_group FROM tournament_entries WHERE tournament = ?1 AND account = ?2) "
        "ORDER BY score DESC, tournament_entries.rowid",
        tournamentId, accountId));
    // For one who has not joined, the inner query yields NULL, which equals no group, so there are
    // no rows and no groups.
    return groups.empty() ? std::vector<api::TournamentRatingInfo>() : std::move(groups.front());
}

std::vector<std::vector<api::TournamentRatingInfo>> Storage::TournamentGroups(const std::string& tournamentId) {
    return Ranked(database_.Query(
        "SELECT account, name, rating_group, score FROM tournament_entries JOIN accounts ON account = id "
        "WHERE tournament = ? ORDER BY rating_group, score DESC, tournament_entries.rowid",
        tournamentId));
}

std::vector<std::string> Storage::SettledTournaments() {
    std::vector<std::string> ids;
    for (auto rows = database_.Query("SELECT tournament FROM settled_tournaments"); rows.Next();)
        ids.push_back(rows.String(0));
    return ids;
}

void Storage::MarkSettled(const std::string& tournamentId) {
    database_.Execute("INSERT OR IGNORE INTO settled_tournaments VALUES (?)", tournamentId);
}

void Storage::AddPendingReward(const std::string& accountId, const api::PendingRewardInfo& reward) {
    database_.Execute("INSERT INTO pending_rewards VALUES (?, ?, ?)", OrEmpty(reward.Id), accountId,
                      ByteView(ToMessagePack(reward)));
}

std::vector<api::PendingRewardInfo> Storage::PendingRewards(const std::string& accountId) {
    std::vector<api::PendingRewardInfo> rewards;
    for (auto rows = database_.Query("SELECT reward FROM pending_rewards WHERE account = ? ORDER BY rowid", accountId);
         rows.Next();) {
        rewards.push_back(FromMessagePack<api::PendingRewardInfo>(rows.String(0), &api::MessageTypes()));
    }
    return rewards;
}

void Storage::RemovePendingReward(const std::string& accountId, const std::string& rewardId) {
    // Both must match, so an id paired with another account removes nothing.
    database_.Execute("DELETE FROM pending_rewards WHERE id = ? AND account = ?", rewardId, accountId);
}

}  // namespace scorvex::standin
