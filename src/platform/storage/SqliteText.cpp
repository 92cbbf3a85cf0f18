/*
 * Turns SQLite column values into strings, one column at a time or a whole result joined together.
 */
#include "platform/storage/SqliteText.h"

#include <sqlite3.h>

namespace bakery {

// The length is asked for after the text, because fetching the text may convert the value and
// change its size.
std::string SqliteColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Appends to `out` without clearing it; rows read before an error stay there.
int SqliteQueryLines(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        out += SqliteColumnText(stmt, 0) + " ";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace bakery
