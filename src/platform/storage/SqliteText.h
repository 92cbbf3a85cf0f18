#pragma once
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace bakery {

// Small readers shared by the store and the code that checks and copies save files.

// A text column as stored, with embedded zero bytes kept; empty for NULL.
std::string SqliteColumnText(sqlite3_stmt* stmt, int column);

// Runs a statement and gathers its first column, each row followed by one space.
// Returns the SQLite result code (SQLITE_OK when every row was read).
int SqliteQueryLines(sqlite3* db, const char* sql, std::string& out);

} // namespace bakery
