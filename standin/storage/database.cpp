#include "standin/storage/database.h"

#include <sqlite3.h>

#include "base/failures.h"

namespace scorvex::standin {
namespace {

void Require(int code) {
    if (code == SQLITE_BUSY) throw IOException("The data folder is in use by another server.");
    if (code != SQLITE_OK) throw IOException(fmt::format("The database has failed: {}.", sqlite3_errstr(code)));
}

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
    Transact([&] { RunScript(schema); });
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
