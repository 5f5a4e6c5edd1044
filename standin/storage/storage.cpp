/*
 * Keeps the server's accounts, worlds, keys, tokens, standings, notifications and running battles
 * in one SQLite file, turning records into rows and back. Opening makes the folder and then the
 * tables; after that the methods work on the tables directly. Values without columns of their own
 * are stored as blobs, and a null one is read as empty bytes, which stand for the default. Methods
 * with several statements open no transaction themselves, so their changes are kept or dropped
 * together only inside one that surrounds the call.
 */
#include "standin/storage/storage.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include "base/clock.h"
#include "base/encoding.h"
#include "base/guid.h"
#include "base/wire.h"
#include "shared/server_api/message_registry.h"

namespace scorvex::standin {
namespace {

// Times are ticks, and blobs are records in their wire form.
constexpr Database::Sql Schema = R"(
    CREATE TABLE IF NOT EXISTS accounts (
        id TEXT PRIMARY KEY, created INTEGER NOT NULL, name TEXT, custom_state BLOB, lock_state BLOB);
    CREATE TABLE IF NOT EXISTS worlds (account TEXT PRIMARY KEY, snapshot BLOB NOT NULL);
    CREATE TABLE IF NOT EXISTS keys (id TEXT PRIMARY KEY, account TEXT NOT NULL, public_key TEXT NOT NULL);
    CREATE INDEX IF NOT EXISTS keys_by_account ON keys (account);
    CREATE TABLE IF NOT EXISTS tokens (digest TEXT PRIMARY KEY, account TEXT NOT NULL, expiry INTEGER NOT NULL);
    CREATE INDEX IF NOT EXISTS tokens_by_expiry ON tokens (expiry);
    CREATE INDEX IF NOT EXISTS tokens_by_account ON tokens (account, expiry);
    CREATE TABLE IF NOT EXISTS transactions (id TEXT PRIMARY KEY, account TEXT NOT NULL, purchase TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS standings (
        season TEXT, account TEXT, league TEXT NOT NULL, score INTEGER NOT NULL, level INTEGER NOT NULL,
        wins INTEGER NOT NULL, defeats INTEGER NOT NULL, PRIMARY KEY (season, account));
    CREATE INDEX IF NOT EXISTS standings_by_score ON standings (season, league, score DESC);
    CREATE TABLE IF NOT EXISTS notifications (
        account TEXT, created INTEGER, message BLOB NOT NULL, PRIMARY KEY (account, created));
    CREATE TABLE IF NOT EXISTS tournament_entries (
        tournament TEXT, account TEXT, rating_group INTEGER NOT NULL, score INTEGER NOT NULL,
        PRIMARY KEY (tournament, account));
    CREATE INDEX IF NOT EXISTS tournament_entries_by_group ON tournament_entries (tournament, rating_group, score DESC);
    CREATE TABLE IF NOT EXISTS settled_tournaments (tournament TEXT PRIMARY KEY);
    CREATE TABLE IF NOT EXISTS pending_rewards (id TEXT PRIMARY KEY, account TEXT NOT NULL, reward BLOB NOT NULL);
    CREATE TABLE IF NOT EXISTS running_battles (
        room TEXT PRIMARY KEY, start BLOB NOT NULL, setup BLOB NOT NULL, team1_skipped INTEGER NOT NULL,
        team1_acted INTEGER NOT NULL, team2_skipped INTEGER NOT NULL, team2_acted INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS battle_updates (
        room TEXT, number INTEGER, update_event BLOB NOT NULL, PRIMARY KEY (room, number));
)";

// In bytes, so a token has 256 random bits.
constexpr std::size_t TokenSize = 32;
/// A sign-in needs no secret, so a peer may sign in to an account as often as it likes.
constexpr std::int64_t MostTokensOfAccount = 8;
// Caps what one request for notifications can read, whatever limit it names.
constexpr std::int32_t LongestFeed = 100;

// SQLite creates a missing file but not a missing folder, so the folder has to be there before the
// database is opened.
std::filesystem::path DatabaseFileIn(const std::filesystem::path& dataFolder) {
    std::filesystem::create_directories(dataFolder);
    return dataFolder / "standin.sqlite";
}

// The table of tokens holds this digest and not the token, so reading the database file does not
// give anyone a token to sign in with.
std::string DigestOf(ByteView token) {
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(token.data(), token.size(), digest.data());
    return HexConvert::ToHex(digest);
}

/// A column that was never written gives the default.
template <class T>
T Unpack(const std::string& bytes) {
    return bytes.empty() ? T() : FromMessagePack<T>(bytes, &api::MessageTypes());
}

}  // namespace

// The schema runs at each opening and creates only what does not exist yet. A column changed in
// its text therefore does not reach a table that is already in the file.
Storage::Storage(const std::filesystem::path& dataFolder) : database_(DatabaseFileIn(dataFolder), Schema) {}

// Returns the rows already moved to the first one, so callers read its columns at once and must
// not call Next before that. The query takes the account's id as its one parameter.
Rows Storage::AccountRow(Database::Sql query, const std::string& accountId) {
    auto rows = database_.Query(query, accountId);
    if (!rows.Next()) throw KeyNotFoundException(fmt::format("Account '{}' is not found.", accountId));
    return rows;
}

// The name and both states stay null until they are set. An id that is taken breaks the primary
// key, and the insert throws.
void Storage::AddAccount(const std::string& accountId) {
    database_.Execute("INSERT INTO accounts (id, created) VALUES (?, ?)", accountId, Clock::UtcNow().Ticks);
}

std::vector<std::string> Storage::AccountIds() {
    std::vector<std::string> ids;
    // A new row gets a number above the highest in the table, so this order is the order in which
    // the accounts were added.
    for (auto rows = database_.Query("SELECT id FROM accounts ORDER BY rowid"); rows.Next();)
        ids.push_back(rows.String(0));
    return ids;
}

// An unknown account throws, though only after its keys have been looked for and none found. The
// lock comes from LockState, so one that has run out is not shown.
api::AccountInfo Storage::Account(const std::string& accountId) {
    std::vector<api::CredentialsInfo> credentials;
    // The key added last comes first.
    for (auto keys = database_.Query("SELECT id FROM keys WHERE account = ? ORDER BY rowid DESC", accountId);
         keys.Next();) {
        credentials.push_back(
            {.Type = api::CredentialsType::Rsa, .Identifier = keys.String(0), .Properties = ValueMap()});
    }
    const auto row = AccountRow("SELECT created, custom_state FROM accounts WHERE id = ?", accountId);
    return {.Id = accountId,
            .Properties = ValueMap(),
            .Credentials = std::move(credentials),
            .Roles = std::vector<std::string>(),
            .LockState = LockState(accountId),
            .CustomState = Unpack<ValueMap>(row.String(1)),
            .Created = {row.Number(0), DateTimeKind::Utc}};
}

// An account that was never named has null here, which reaches PlayerName as an empty text.
std::string Storage::Name(const std::string& accountId) {
    return PlayerName(AccountRow("SELECT name FROM accounts WHERE id = ?", accountId).String(0));
}

// An unknown account is no error, here or in the other setters: the update matches no row and
// changes nothing.
void Storage::SetName(const std::string& accountId, const std::string& name) {
    database_.Execute("UPDATE accounts SET name = ? WHERE id = ?", name, accountId);
}

void Storage::SetCustomState(const std::string& accountId, const ValueMap& customState) {
    // The view makes Bind store a blob. The packed bytes are a temporary, which lives until the
    // statement has run.
    database_.Execute("UPDATE accounts SET custom_state = ? WHERE id = ?", ByteView(ToMessagePack(customState)),
                      accountId);
}

// A temporary lock ends by being read: once its time has come the default state is returned, while
// the row keeps the old one. A lock until 12:00 is over at 12:00 exactly. One whose end is
// MinValue has no end and stays.
api::AccountLockStateInfo Storage::LockState(const std::string& accountId) {
    const auto row = AccountRow("SELECT lock_state FROM accounts WHERE id = ?", accountId);
    auto state = Unpack<api::AccountLockStateInfo>(row.String(0));
    const bool hasRunOut = state.Status == api::AccountLockStatus::TemporaryLocked &&
                           state.LockedTill != DateTime::MinValue && state.LockedTill <= Clock::UtcNow();
    return hasRunOut ? api::AccountLockStateInfo() : state;
}

void Storage::SetLockState(const std::string& accountId, const api::AccountLockStateInfo& lockState) {
    database_.Execute("UPDATE accounts SET lock_state = ? WHERE id = ?", ByteView(ToMessagePack(lockState)), accountId);
}

// The values follow the order of the table's columns. An id can be stored once, so a key belongs
// to one account, and adding it again throws.
void Storage::AddKey(const DeviceKey& key) {
    database_.Execute("INSERT INTO keys VALUES (?, ?, ?)", key.Id, key.AccountId, key.PublicKey);
}

std::optional<DeviceKey> Storage::FindKey(const std::string& keyId) {
    auto rows = database_.Query("SELECT account, public_key FROM keys WHERE id = ?", keyId);
    if (!rows.Next()) return std::nullopt;
    return DeviceKey{keyId, rows.String(0), rows.String(1)};
}

std::size_t Storage::KeyCount(const std::string& accountId) {
    auto rows = database_.Query("SELECT count(*) FROM keys WHERE account = ?", accountId);
    // A count gives one row even when no key matches, so the result needs no check.
    rows.Next();
    return static_cast<std::size_t>(rows.Number(0));
}

void Storage::RemoveKeys(const std::string& accountId) {
    database_.Execute("DELETE FROM keys WHERE account = ?", accountId);
}

// Makes room before it inserts: with 8 live tokens, the 7 that expire last stay, the other is
// deleted, and the new one makes 8 again. Age is judged by the expiry, so a grant with a shorter
// life counts as older.
Bytes Storage::IssueToken(const TokenGrant& grant) {
    Bytes token(TokenSize);
    // Drawn before any row is touched, so a failure here deletes no tokens.
    if (RAND_bytes(token.data(), TokenSize) != 1) throw IOException("The system gives no random numbers.");
    // A token lasts a day, and every sign-in makes one: the index on the expiry finds those that have run out without
    // reading the rest.
    database_.Execute("DELETE FROM tokens WHERE expiry <= ?", Clock::UtcNow().Ticks);
    // The newest of an account's tokens stay; the new one takes the place of the oldest.
    database_.Execute(
        "DELETE FROM tokens WHERE account = ?1 AND digest NOT IN "
        "(SELECT digest FROM tokens WHERE account = ?1 ORDER BY expiry DESC LIMIT ?2)",
        grant.AccountId, MostTokensOfAccount - 1);
    // The digest is taken of the Base64 text and not of the raw bytes, because FindToken hashes
    // the text that it is given. Both must use the same form, or no token would be found.
    database_.Execute("INSERT INTO tokens VALUES (?, ?, ?)", DigestOf(ToBase64(token)), grant.AccountId,
                      grant.Expiry.Ticks);
    return token;
}

std::optional<TokenGrant> Storage::FindToken(const std::string& token) {
    // Expired rows stay until the next token is issued, so the expiry is checked here too. A token
    // is dead at the very tick of its expiry, as in the deletion there.
    auto rows = database_.Query("SELECT account, expiry FROM tokens WHERE digest = ? AND expiry > ?", DigestOf(token),
                                Clock::UtcNow().Ticks);
    if (!rows.Next()) return std::nullopt;
    return TokenGrant{rows.String(0), {rows.Number(1), DateTimeKind::Utc}};
}

// The left join tells two cases apart: an account that has no world yet gives a row with null, and
// so an empty string, while an unknown account gives no row and throws.
std::string Storage::World(const std::string& accountId) {
    return AccountRow("SELECT snapshot FROM accounts LEFT JOIN worlds ON account = id WHERE id = ?", accountId)
        .String(0);
}

bool Storage::HasWorld(const std::string& accountId) {
    return database_.Query("SELECT 1 FROM worlds WHERE account = ?", accountId).Next();
}

// An account with a saved world is left alone, and false is returned. The tables have no foreign
// keys, so the tokens and keys must be deleted by hand. The account goes last: if a deletion
// before it fails, its row is still there and the call can be repeated.
bool Storage::RemoveUnplayedAccount(const std::string& accountId) {
    if (HasWorld(accountId)) return false;
    database_.Execute("DELETE FROM tokens WHERE account = ?", accountId);
    database_.Execute("DELETE FROM keys WHERE account = ?", accountId);
    database_.Execute("DELETE FROM accounts WHERE id = ?", accountId);
    return true;
}

// Replaces the whole snapshot, so an account has one world at most.
void Storage::SaveWorld(const std::string& accountId, ByteView snapshot) {
    database_.Execute("REPLACE INTO worlds VALUES (?, ?)", accountId, snapshot);
}

bool Storage::HasTransaction(const std::string& transactionId) {
    return database_.Query("SELECT 1 FROM transactions WHERE id = ?", transactionId).Next();
}

// The id is the primary key, so adding a transaction twice throws even when HasTransaction was not
// asked first.
void Storage::AddTransaction(const std::string& transactionId, const std::string& accountId,
                             const std::string& purchaseId) {
    database_.Execute("INSERT INTO transactions VALUES (?, ?, ?)", transactionId, accountId, purchaseId);
}

// One row for each season and account; a later standing overwrites it, its league included. The
// update keeps the row's number, which Standings uses to order equal scores. REPLACE would give
// the row a new number and move it behind its equals.
void Storage::SaveStanding(const api::ProfileRatingInfo& standing) {
    database_.Execute(
        "INSERT INTO standings VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) "
        "ON CONFLICT DO UPDATE SET league = ?3, score = ?4, level = ?5, wins = ?6, defeats = ?7",
        OrEmpty(standing.Season), OrEmpty(standing.AccountId), OrEmpty(standing.League), standing.Value, standing.Level,
        standing.Wins, standing.Defeats);
}

// The limit is capped before the cast, since a larger size would turn negative, and SQLite takes a
// negative limit as none. The join leaves out standings whose account no longer exists.
std::vector<api::ProfileRatingInfo> Storage::Standings(const std::string& seasonId, const std::string& leagueId,
                                                       std::size_t mostRows) {
    // Anyone may ask, and accounts are free: the index on the score reads the first rows of a league in their order,
    // and no more.
    auto rows = database_.Query(
        "SELECT account, name, level, score, wins, defeats FROM standings JOIN accounts ON account = id "
        "WHERE season = ? AND league = ? ORDER BY score DESC, standings.rowid LIMIT ?",
        seasonId, leagueId, static_cast<std::int64_t>(std::min<std::size_t>(mostRows, INT64_MAX)));
    std::vector<api::ProfileRatingInfo> table;
    // The rank is the place in the list, so equal scores do not share one: 50, 50 and 40 get 1, 2
    // and 3, the standing that was first stored ahead.
    for (std::int32_t rank = 1; rows.Next(); ++rank) {
        table.push_back({.AccountId = rows.String(0),
                         .Name = PlayerName(rows.String(1)),
                         .Level = rows.Int32(2),
                         .Rank = rank,
                         .Value = rows.Number(3),
                         .Wins = rows.Int32(4),
                         .Defeats = rows.Int32(5),
                         .League = leagueId,
                         .Season = seasonId});
    }
    return table;
}

api::NotificationMessageInfo Storage::AddNotification(const std::string& accountId, api::NotificationMessageType type,
                                                      const AnyRecord& content) {
    // A maximum gives a row even when there are no notifications, so this does not throw. It is
    // null then, and is read as 0.
    const auto latest = AccountRow("SELECT max(created) FROM notifications WHERE account = ?", accountId).Number(0);
    // The date is also the key within the account, so it must be later than the latest one, even
    // within one tick or after the clock was set back. With 1000 as the latest, a clock at 990 or
    // 1000 gives 1001, and one at 2000 gives 2000.
    api::NotificationMessageInfo message{
        .Id = Guid::NewGuid().ToString("N"),
        .Content = content,
        .Type = type,
        .CreationDate = {std::max(Clock::UtcNow().Ticks, latest + 1), DateTimeKind::Utc}};
    // The column repeats the date inside the message: ranges are chosen by the column, while the
    // receiver sees the message.
    database_.Execute("INSERT INTO notifications VALUES (?, ?, ?)", accountId, message.CreationDate.Ticks,
                      ByteView(ToMessagePack(message)));
    return message;
}

std::vector<api::NotificationMessageInfo> Storage::Notifications(const std::string& accountId,
                                                                 const api::NotificationFeedRequest& range) {
    // Both ends of the range are included, and the oldest messages come first, so the next page
    // starts one tick after the last date received. A missing limit gives 100, 500 gives 100 and
    // -1 gives 0.
    auto rows = database_.Query(
        "SELECT message FROM notifications WHERE account = ? AND created BETWEEN ? AND ? ORDER BY created LIMIT ?",
        accountId, range.FromTime.value_or(DateTime::MinValue).Ticks, range.ToTime.value_or(DateTime::MaxValue).Ticks,
        std::clamp(range.LimitCount.value_or(LongestFeed), 0, LongestFeed));
    std::vector<api::NotificationMessageInfo> messages;
    while (rows.Next()) messages.push_back(Unpack<api::NotificationMessageInfo>(rows.String(0)));
    return messages;
}

// Both sides start with no skipped turns and without having acted. A room that is already kept
// throws.
void Storage::AddBattle(const std::string& roomId, ByteView start, ByteView setup) {
    database_.Execute("INSERT INTO running_battles VALUES (?, ?, ?, 0, 0, 0, 0)", roomId, start, setup);
}

// Overwrites the counts of both sides and adds the updates behind those already kept. With a first
// number of 5, three updates get 5, 6 and 7, and the next call must start at 8: a number used
// twice in a room throws.
void Storage::KeepBattle(const std::string& roomId, std::size_t firstNumber, std::span<const std::string> updates,
                         const std::array<KeptBattle::Side, 2>& sides) {
    const auto& [first, second] = sides;
    database_.Execute(
        "UPDATE running_battles SET team1_skipped = ?, team1_acted = ?, team2_skipped = ?, team2_acted = ? "
        "WHERE room = ?",
        first.SkippedTurns, std::int64_t{first.HasActed}, second.SkippedTurns, std::int64_t{second.HasActed}, roomId);
    auto number = static_cast<std::int64_t>(firstNumber);
    // Without the view, a string would be bound as text and not as a blob.
    for (const auto& update : updates)
        database_.Execute("INSERT INTO battle_updates VALUES (?, ?, ?)", roomId, number++, ByteView(update));
}

// The updates go first: KeptBattles finds them through the battle's row, so updates left without
// one would no longer be listed.
void Storage::RemoveBattle(const std::string& roomId) {
    database_.Execute("DELETE FROM battle_updates WHERE room = ?", roomId);
    database_.Execute("DELETE FROM running_battles WHERE room = ?", roomId);
}

std::vector<KeptBattle> Storage::KeptBattles() {
    std::vector<KeptBattle> battles;
    // The columns are read by position, so their order in the schema must match the numbers below.
    for (auto rows = database_.Query("SELECT * FROM running_battles ORDER BY rowid"); rows.Next();) {
        battles.push_back({.RoomId = rows.String(0),
                           .Start = rows.String(1),
                           .Setup = rows.String(2),
                           .Sides = {{{rows.Int32(3), rows.Number(4) != 0}, {rows.Int32(5), rows.Number(6) != 0}}}});
    }
    // The updates come in the order of their numbers, but the numbers themselves are not returned.
    // A battle without updates keeps an empty list.
    for (auto& battle : battles) {
        for (auto rows = database_.Query("SELECT update_event FROM battle_updates WHERE room = ? ORDER BY number",
                                         battle.RoomId);
             rows.Next();) {
            battle.Updates.push_back(rows.String(0));
        }
    }
    return battles;
}

}  // namespace scorvex::standin
