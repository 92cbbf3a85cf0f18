#pragma once
#include "SqlDatabase.h"

#include <memory>

struct sqlite3;

namespace bakery {

// The store in one SQLite file (or in memory for ":memory:"), in WAL mode so admin
// commands can write while the server reads.
class SqliteDatabase : public SqlDatabase {
public:
    static Result<std::unique_ptr<SqlDatabase>> Open(const std::string& path);
    ~SqliteDatabase() override;

    Result<SqlRows> Run(std::string_view sql, const std::vector<std::string>& params = {}) override;
    std::string_view AutoIdColumn() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
    std::string_view LockRows() const override { return ""; }

protected:
    // IMMEDIATE takes the write lock at once, so a read-then-update cannot race an
    // admin command writing the same file.
    std::string_view BeginStatement() const override { return "BEGIN IMMEDIATE"; }

private:
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}
    sqlite3* db_;
};

} // namespace bakery
