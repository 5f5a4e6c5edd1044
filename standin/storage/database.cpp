#include "standin/storage/database.h"

#include <charconv>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "base/clock.h"
#include "base/failures.h"

namespace scorvex::standin {
namespace {

void Require(int code) {
    if (code == SQLITE_BUSY) throw IOException("The data folder is in use by another server.");
    if (code != SQLITE_OK) throw IOException(fmt::format("The database has failed: {}.", sqlite3_errstr(code)));
}

/// The mark of the log's pages: a number, padded with blanks.
constexpr std::size_t MarkSize = 20;

/// A null pointer would be bound as null.
const char* NeverNull(std::string_view bytes) { return bytes.empty() ? "" : bytes.data(); }

}  // namespace

void Rows::Finalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Rows::Rows(sqlite3* connection, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    Require(sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr));
    statement_.reset(statement);
}

void Rows::Bind(std::int64_t value) { Require(sqlite3_bind_int64(statement_.get(), ++boundCount_, value)); }

void Rows::Bind(std::string_view text) {
    Require(sqlite3_bind_text64(statement_.get(), ++boundCount_, NeverNull(text), text.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8));
}

void Rows::Bind(ByteView blob) {
    Require(
        sqlite3_bind_blob64(statement_.get(), ++boundCount_, NeverNull(blob.AsText()), blob.size(), SQLITE_TRANSIENT));
}

bool Rows::Next() {
    const auto code = sqlite3_step(statement_.get());
    if (code != SQLITE_ROW && code != SQLITE_DONE) Require(code);
    return code == SQLITE_ROW;
}

std::int64_t Rows::Number(int column) const { return sqlite3_column_int64(statement_.get(), column); }

std::string Rows::String(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_.get(), column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column));
    return bytes ? std::string(bytes, size) : std::string();
}

void Database::Close::operator()(sqlite3* connection) const { sqlite3_close(connection); }

Database::Database(const std::filesystem::path& file, Sql schema) {
    sqlite3* connection = nullptr;
    const auto code = sqlite3_open(file.c_str(), &connection);
    connection_.reset(connection);
    Require(code);
    RunScript("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL");

    // The log is read as far as it is whole when the database is first read; a checkpoint that moves nothing tells
    // how many pages that is.
    logFile_ = file;
    logFile_ += "-wal";
    auto markPath = file;
    markPath += "-pages";
    markFile_ = open(markPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (markFile_ < 0) throw IOException(fmt::format("The file {} cannot be opened.", markPath.string()));
    char mark[MarkSize + 1] = {};
    const auto markRead = pread(markFile_, mark, MarkSize, 0);
    std::int64_t stored = 0;
    if (markRead > 0) std::from_chars(mark, mark + markRead, stored);
    RunScript("SELECT count(*) FROM sqlite_master");
    int found = 0, moved = 0;
    Require(sqlite3_wal_checkpoint_v2(connection_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &found, &moved));
    if (found < stored) lostLog_ = LogShortfall{.Stored = stored, .Found = std::max(found, 0)};
    MarkLog(std::max(found, 0));
    sqlite3_wal_hook(connection_.get(), &Database::OnLogWritten, this);

    Transact([&] { RunScript(schema); });
}

Database::~Database() {
    // The last connection to close empties the log into the database and removes it.
    connection_.reset();
    std::error_code ignored;
    if (!std::filesystem::exists(logFile_, ignored)) MarkLog(0);
    if (markFile_ >= 0) close(markFile_);
}

int Database::OnLogWritten(void* self, sqlite3* connection, const char* name, int pages) {
    // In place of SQLite's own hook, which empties a log of so many pages into the database as it goes.
    constexpr int mostPages = 1000;
    auto& database = *static_cast<Database*>(self);
    database.lastStored_ = Clock::Monotonic();
    if (pages >= mostPages) sqlite3_wal_checkpoint_v2(connection, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    database.MarkLog(pages);
    return SQLITE_OK;
}

/// Written in place, without waiting for the disk: a mark that is behind the log misses a loss and no more. One can
/// be ahead of it only after a power cut that took stores which did not wait for the disk, and then those are lost
/// indeed. A mark that cannot be written loses nothing but the notice.
void Database::MarkLog(std::int64_t pages) {
    logPages_ = pages;
    char mark[MarkSize];
    std::fill(std::begin(mark), std::end(mark), ' ');
    std::to_chars(mark, mark + MarkSize, pages);
    [[maybe_unused]] const auto written = pwrite(markFile_, mark, MarkSize, 0);
}

void Database::CheckpointWhenIdle() {
    if (logPages_ == 0 || Clock::Monotonic() - lastStored_ < IdleTime) return;
    Require(sqlite3_wal_checkpoint_v2(connection_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr));
    MarkLog(0);
}

void Database::Transact(FunctionRef<void()> work) {
    RunScript("BEGIN IMMEDIATE");
    try {
        work();
        RunScript("COMMIT");
    } catch (...) {
        if (!sqlite3_get_autocommit(connection_.get())) RunScript("ROLLBACK");
        throw;
    }
}

void Database::TransactLightly(FunctionRef<void()> work) {
    RunScript("PRAGMA synchronous = NORMAL");
    try {
        Transact(work);
    } catch (...) {
        RunScript("PRAGMA synchronous = FULL");
        throw;
    }
    RunScript("PRAGMA synchronous = FULL");
}

void Database::RunScript(Sql script) {
    Require(sqlite3_exec(connection_.get(), script.Source, nullptr, nullptr, nullptr));
}

}  // namespace scorvex::standin
