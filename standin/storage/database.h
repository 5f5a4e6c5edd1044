#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/function_ref.h"
#include "base/time_span.h"

struct sqlite3;
struct sqlite3_stmt;

namespace scorvex::standin {

/// A statement with its values bound, and the row that it has reached.
class Rows {
public:
    /// Moves to the next row; false after the last.
    bool Next();
    std::int64_t Number(int column) const;
    std::int32_t Int32(int column) const { return static_cast<std::int32_t>(Number(column)); }
    /// The bytes of a text or a blob; empty for null.
    std::string String(int column) const;

private:
    friend class Database;
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };

    Rows(sqlite3* connection, const char* sql);
    void Bind(std::int64_t value);
    void Bind(std::string_view text);
    void Bind(const std::string& text) { Bind(std::string_view(text)); }
    void Bind(ByteView blob);

    std::unique_ptr<sqlite3_stmt, Finalize> statement_;
    int boundCount_ = 0;
};

/// One SQLite file, which nobody else can open meanwhile. Every failure is an `IOException`.
///
/// What it stores goes first to its write-ahead log, which SQLite reads only as far as it is whole: a log cut short
/// would take what it held with it without a word. So beside the log, a small file says how many pages the log held
/// after each store, and a database whose log holds fewer when it opens tells so in `LostLog`. The log is emptied into
/// the database whenever nothing has been stored for a while, so that it holds little.
class Database {
public:
    /// Only a literal can be SQL, so values reach a statement as its parameters and in no other way.
    struct Sql {
        consteval Sql(const char* literal) : Source(literal) {}
        const char* Source;
    };

    /// The pages of the log that were there when the database was last used, and those that it held at its opening.
    struct LogShortfall {
        std::int64_t Stored = 0;
        std::int64_t Found = 0;
    };
    /// After this long without a store, the log is emptied into the database.
    static constexpr TimeSpan IdleTime = TimeSpan::FromSeconds(1);

    Database(const std::filesystem::path& file, Sql schema);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    /// Set when the log was found shorter at the opening than when it was last used: what was stored last is lost,
    /// and the database holds what it held before that.
    const std::optional<LogShortfall>& LostLog() const { return lostLog_; }
    /// Empties the log into the database if nothing has been stored for `IdleTime`.
    void CheckpointWhenIdle();

    template <class... Values>
    Rows Query(Sql sql, const Values&... values) {
        Rows rows(connection_.get(), sql.Source);
        (rows.Bind(values), ...);
        return rows;
    }

    template <class... Values>
    void Execute(Sql sql, const Values&... values) {
        Query(sql, values...).Next();
    }

    /// Stores all that `work` writes or, when it throws, none of it.
    void Transact(FunctionRef<void()> work);
    /// As `Transact`, without waiting for the disk: a power cut may lose what it stores until a later `Transact` has
    /// stored something, which waits for the disk for both.
    void TransactLightly(FunctionRef<void()> work);

private:
    struct Close {
        void operator()(sqlite3* connection) const;
    };

    void RunScript(Sql script);
    /// Notes how many pages the log holds now.
    void MarkLog(std::int64_t pages);
    static int OnLogWritten(void* self, sqlite3* connection, const char* name, int pages);

    std::unique_ptr<sqlite3, Close> connection_;
    std::filesystem::path logFile_;
    int markFile_ = -1;
    std::int64_t logPages_ = 0;
    TimeSpan lastStored_;
    std::optional<LogShortfall> lostLog_;
};

}  // namespace scorvex::standin
