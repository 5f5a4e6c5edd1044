#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/function_ref.h"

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
class Database {
public:
    /// Only a literal can be SQL, so values reach a statement as its parameters and in no other way.
    struct Sql {
        consteval Sql(const char* literal) : Source(literal) {}
        const char* Source;
    };

    Database(const std::filesystem::path& file, Sql schema);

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

    std::unique_ptr<sqlite3, Close> connection_;
};

}  // namespace scorvex::standin
