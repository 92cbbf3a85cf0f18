/*
 * Dumps the prefs table of an SQLite file as text through a connection of its own, opened
 * read-only so that a missing file is not created.
 */
#include "support/StoreRows.h"

#include <sqlite3.h>

namespace bakery::test {

std::string StoreRows(const std::string& path) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT key || '|' || kind || '|' || typeof(value) || '|' || hex(value) FROM prefs "
                           "ORDER BY key",
                           -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            out += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) + std::string("\n");
        sqlite3_finalize(stmt);
    }
    // A failed open can still leave a handle to release, and closing null does nothing.
    sqlite3_close(db);
    return out;
}

} // namespace bakery::test
