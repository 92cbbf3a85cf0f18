#include "SqliteDatabase.h"

#include "platform/storage/PrivateFile.h"

#include <sqlite3.h>

namespace bakery {
namespace {

struct StatementFree {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

} // namespace

Result<std::unique_ptr<SqlDatabase>> SqliteDatabase::Open(const std::string& path) {
    using R = Result<std::unique_ptr<SqlDatabase>>;
    // The store holds password hashes and session digests: a new one is the owner's alone.
    if (path != ":memory:" && path.rfind("file:", 0) != 0) CreatePrivateFile(path);
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return R::Fail("cannot open the store " + path + ": " + message);
    }
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(db));
    sqlite3_busy_timeout(db, 5000);
    for (const char* setup : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
        auto done = database->Run(setup);
        if (!done) return R::Fail("cannot set up the store " + path + ": " + done.Error());
    }
    return std::unique_ptr<SqlDatabase>(std::move(database));
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

Result<SqlRows> SqliteDatabase::Run(std::string_view sql, const std::vector<std::string>& params) {
    using R = Result<SqlRows>;
    std::lock_guard lock(mutex_);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
        return R::Fail(sqlite3_errmsg(db_));
    std::unique_ptr<sqlite3_stmt, StatementFree> statement(raw);
    // "$N" is a named parameter to SQLite; binding by name keeps $2-before-$1 right.
    for (size_t i = 0; i < params.size(); ++i) {
        std::string name = "$" + std::to_string(i + 1);
        int index = sqlite3_bind_parameter_index(raw, name.c_str());
        // A parameter the statement does not mention is passed over, not an error.
        if (index == 0) continue;
        if (sqlite3_bind_text(raw, index, params[i].data(), static_cast<int>(params[i].size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            return R::Fail(sqlite3_errmsg(db_));
    }
    SqlRows result;
    for (;;) {
        int step = sqlite3_step(raw);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) return R::Fail(sqlite3_errmsg(db_));
        std::vector<std::string> row;
        int columns = sqlite3_column_count(raw);
        for (int c = 0; c < columns; ++c) {
            // Text is fetched before the byte count, so the count is that of the converted text.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
            row.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(raw, c))) : "");
        }
        result.rows.push_back(std::move(row));
    }
    // SQLite keeps the count of the last write, which a plain read would otherwise report as its
    // own.
    result.changed = sqlite3_stmt_readonly(raw) ? 0 : sqlite3_changes(db_);
    return result;
}

} // namespace bakery
