/*
 * Copies, checks and edits whole save files through short-lived SQLite connections, turning result
 * codes into sentences a player can read. Backup and CopyBytes build the new file under a
 * ".partial" name and rename it at the end, so a failed copy leaves an existing target as it was;
 * DropEntries and CarryEntries change the file they are given in place. Check goes from the file
 * itself to its table, its rows and at last its started entry, which it reads through ReadIntegers
 * on a second connection. No state is kept between calls. The steps inside a function pass one
 * `rc` along, and the first failure skips the later ones.
 */
#include "platform/storage/SaveFiles.h"

#include "platform/storage/PrivateFile.h"
#include "platform/storage/SqliteText.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace bakery {
namespace {

namespace fs = std::filesystem;

// Closes the connection however the function leaves.
struct Connection {
    sqlite3* db = nullptr;
    // SQLite usually hands out a handle even when opening fails, and that one needs closing too;
    // closing null does nothing.
    ~Connection() { sqlite3_close(db); }
    int OpenReadOnly(const std::string& path) {
        return sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
};

// Extended result codes keep the primary code in their low eight bits. SQLITE_CORRUPT_VTAB, for
// instance, is 267, and 267 & 0xff gives 11, which is SQLITE_CORRUPT.
bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// SQLITE_NOTADB is tested first because IsDamageCode accepts it as well and would call a foreign
// file a damaged one.
Status Unreadable(int rc) {
    if ((rc & 0xff) == SQLITE_NOTADB) return Status::Fail("The file is not a save.");
    if (IsDamageCode(rc)) return Status::Fail("The file is damaged.");
    return Status::Fail("The file could not be read.");
}

// The one count query of a check; -1 when it fails.
int64_t Count(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    // A count is never negative, so -1 stays distinct from zero, and a caller testing for `!= 0`
    // refuses the file when the query fails too.
    int64_t n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

// Runs one statement per prefix, the prefix bound as ?1; the SQL names the rows by
// substr(key, 1, length(?1)) = ?1, which no LIKE wildcard in a key can widen.
int ForEachPrefix(sqlite3* db, const char* sql, const SaveFiles::KeyPrefixes& prefixes) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    for (auto prefix = prefixes.begin(); rc == SQLITE_OK && prefix != prefixes.end(); ++prefix) {
        // SQLITE_STATIC makes SQLite read the caller's bytes without a copy; the prefix list
        // outlives the step, so they stay valid.
        sqlite3_bind_text(stmt, 1, prefix->data(), int(prefix->size()), SQLITE_STATIC);
        // The error code is fetched before the reset, while it still belongs to this step. The
        // reset then lets the next prefix be bound.
        rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Opened without SQLITE_OPEN_CREATE: a missing file is an error here, not a new empty database.
struct WritableConnection {
    sqlite3* db = nullptr;
    ~WritableConnection() { sqlite3_close(db); }
    int Open(const std::string& path) { return sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr); }
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// fsync works on the file, not on what one descriptor wrote, so a fresh read-only descriptor also
// flushes the pages SQLite wrote through its own.
bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

Status SaveFiles::Backup(sqlite3* source, const std::string& target) {
    if (!source) return Status::Fail("The save is not open.");
    const std::string partial = target + ".partial";
    // A run that was cut short can leave a partial file or its journal behind; an old journal must
    // not be applied to the new copy.
    Remove(partial);
    CreatePrivateFile(partial);
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(partial.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Written without a sync per step; the one sync below makes the whole copy durable
    // before its name appears.
    if (rc == SQLITE_OK) rc = sqlite3_exec(dest, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
        if (!backup) {
            rc = sqlite3_errcode(dest);
        } else {
            // -1 copies all remaining pages in one step, so the source cannot change between two
            // parts of the copy.
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            // The finish call releases the backup even after a failed step, but it reports success
            // when the step was merely busy or locked. The step's own code therefore wins unless
            // it was SQLITE_DONE.
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    // The pages carry the store's WAL flag; the copy is made a plain file so that it is
    // complete on its own and opens read-only.
    if (rc == SQLITE_OK) rc = sqlite3_exec(dest, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // The text belongs to the connection, so it is copied into a string before the close below.
    const std::string why = dest ? sqlite3_errmsg(dest) : sqlite3_errstr(rc);
    sqlite3_close(dest);
    if (rc != SQLITE_OK) {
        Remove(partial);
        return Status::Fail("The copy could not be written (" + why + ").");
    }
    if (!SyncFile(partial)) {
        Remove(partial);
        return Status::Fail("The copy could not be written to the disk.");
    }
    std::error_code ec;
    // Both names lie in the same folder, so the rename replaces an older target in one move.
    fs::rename(partial, target, ec);
    if (ec) {
        Remove(partial);
        return Status::Fail("The copy could not be put in place (" + ec.message() + ").");
    }
    return {};
}

Status SaveFiles::Check(const std::string& path, std::string_view startedKey) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return Status::Fail("The file could not be read.");
    Connection c;
    if (int rc = c.OpenReadOnly(path)) return Unreadable(rc);
    std::string verdict;
    // Opening does not yet read the file's content, so a file that is no database at all usually
    // shows itself at this first query.
    if (int rc = SqliteQueryLines(c.db, "PRAGMA quick_check", verdict)) return Unreadable(rc);
    // SqliteQueryLines puts a space after each row, hence "ok " for a single good row. A list of
    // problems compares unequal.
    if (verdict != "ok ") return Status::Fail("The file is damaged.");
    std::string columns;
    if (int rc = SqliteQueryLines(c.db, "SELECT name FROM pragma_table_info('prefs')", columns)) return Unreadable(rc);
    // Names and order both count. Without such a table the query yields no rows, `columns` stays
    // empty and the file is refused.
    if (columns != "key kind value ") return Status::Fail("The file is not a save.");
    // A view of that name passes the column check but is no store: the game cannot
    // write it, and one over a large join makes every read of it slow.
    std::string kind;
    if (int rc = SqliteQueryLines(c.db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", kind))
        return Unreadable(rc);
    if (kind != "table ") return Status::Fail("The file is not a save.");
    // The store leaves a wrong-typed row out and reads its default; a file offered as a
    // whole save has to be sound throughout.
    const int64_t misfits = Count(
        c.db, "SELECT count(*) FROM prefs WHERE NOT ((kind = 0 AND typeof(value) = 'integer') OR "
              "(kind = 1 AND typeof(value) IN ('integer', 'real')) OR (kind = 2 AND typeof(value) = 'text'))");
    // A row of kind 2 holding an integer is a misfit, and so is a row of kind 3, which fits none
    // of the three cases. One such row refuses the whole file.
    if (misfits != 0) return Status::Fail("The file is damaged.");
    Result<IntegerEntries> started = ReadIntegers(path, {std::string(startedKey)});
    if (!started) return Status::Fail(started.Error());
    auto it = started->find(startedKey);
    if (it == started->end() || it->second != 1) return Status::Fail("The file holds no game.");
    return {};
}

// A key that is absent, or present with another kind or value type, is left out of the map without
// an error; callers have to look for it.
Result<SaveFiles::IntegerEntries> SaveFiles::ReadIntegers(const std::string& path,
                                                          const std::vector<std::string>& keys) {
    using Out = Result<IntegerEntries>;
    Connection c;
    if (int rc = c.OpenReadOnly(path)) return Out::Fail(Unreadable(rc).Error());
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(
        c.db, "SELECT value FROM prefs WHERE key = ?1 AND kind = 0 AND typeof(value) = 'integer'", -1, &stmt, nullptr);
    IntegerEntries found;
    for (auto key = keys.begin(); rc == SQLITE_OK && key != keys.end(); ++key) {
        sqlite3_bind_text(stmt, 1, key->data(), int(key->size()), SQLITE_STATIC);
        rc = sqlite3_step(stmt);
        // The column is read before the reset below, which ends the row's validity.
        if (rc == SQLITE_ROW) found[*key] = sqlite3_column_int64(stmt, 0);
        rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return Out::Fail(Unreadable(rc).Error());
    return found;
}

Status SaveFiles::DropEntries(const std::string& path, const KeyPrefixes& prefixes) {
    WritableConnection c;
    int rc = c.Open(path);
    // A scratch copy on its way out: nothing to keep safe on the disk meanwhile, so no
    // journal and no syncs (they were most of the cost).
    if (rc == SQLITE_OK) rc = c.Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
    if (rc == SQLITE_OK) rc = ForEachPrefix(c.db, "DELETE FROM prefs WHERE substr(key, 1, length(?1)) = ?1", prefixes);
    // VACUUM rebuilds the file from the rows still there, so it comes after the deletes. SQLite
    // refuses it inside a transaction, so the deletes are not wrapped in one.
    if (rc == SQLITE_OK) rc = c.Exec("VACUUM");
    if (rc != SQLITE_OK)
        return Status::Fail("The copy could not be prepared (" + std::string(sqlite3_errstr(rc)) + ").");
    return {};
}

// `to` is the main database and `from` is attached as `machine`, so one connection can copy rows
// between them in SQL. `from` is only read.
Status SaveFiles::CarryEntries(const std::string& from, const std::string& to, const KeyPrefixes& prefixes) {
    WritableConnection c;
    int rc = c.Open(to);
    sqlite3_stmt* attach = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(c.db, "ATTACH DATABASE ?1 AS machine", -1, &attach, nullptr);
    if (rc == SQLITE_OK) {
        // Bound as a parameter, a path with a quote in it cannot break the statement.
        sqlite3_bind_text(attach, 1, from.c_str(), int(from.size()), SQLITE_STATIC);
        rc = sqlite3_step(attach) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(c.db);
    }
    sqlite3_finalize(attach);
    if (rc == SQLITE_OK) rc = c.Exec("BEGIN IMMEDIATE");
    // Deleting first clears entries `from` lacks and makes room for the inserted ones. If `to` has
    // a and b under a prefix and `from` has b and c, the result is b and c with the values of
    // `from`.
    if (rc == SQLITE_OK)
        rc = ForEachPrefix(c.db, "DELETE FROM main.prefs WHERE substr(key, 1, length(?1)) = ?1", prefixes);
    if (rc == SQLITE_OK)
        rc = ForEachPrefix(c.db,
                           "INSERT INTO main.prefs (key, kind, value) SELECT key, kind, value FROM machine.prefs "
                           "WHERE substr(key, 1, length(?1)) = ?1",
                           prefixes);
    if (rc == SQLITE_OK) rc = c.Exec("COMMIT");
    if (rc != SQLITE_OK) {
        // Also reached when BEGIN never ran; the rollback then fails with nothing to undo, and its
        // result is ignored.
        c.Exec("ROLLBACK");
        return Status::Fail("This machine's sign-in could not be kept (" + std::string(sqlite3_errstr(rc)) + ").");
    }
    return {};
}

Result<SaveFiles::IntegerEntries> SaveFiles::ReadIntegersWithPrefix(const std::string& path, std::string_view prefix) {
    using Out = Result<IntegerEntries>;
    Connection c;
    if (int rc = c.OpenReadOnly(path)) return Out::Fail(Unreadable(rc).Error());
    sqlite3_stmt* stmt = nullptr;
    // substr, not LIKE: a prefix holding '_' or '%' means itself.
    int rc = sqlite3_prepare_v2(c.db,
                                "SELECT key, value FROM prefs WHERE substr(key, 1, length(?1)) = ?1 AND kind = 0 "
                                "AND typeof(value) = 'integer'",
                                -1, &stmt, nullptr);
    IntegerEntries found;
    if (rc == SQLITE_OK) {
        // A string_view need not end in a zero byte, so the length is passed along.
        sqlite3_bind_text(stmt, 1, prefix.data(), int(prefix.size()), SQLITE_STATIC);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            found[SqliteColumnText(stmt, 0)] = sqlite3_column_int64(stmt, 1);
        // The loop ends on any code but SQLITE_ROW. After an error halfway the rows gathered so
        // far are dropped and the failure is returned.
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return Out::Fail(Unreadable(rc).Error());
    return found;
}

// Copies just the named file. Changes still waiting in a "-wal" companion do not come along, so
// the source should be complete on its own, as Backup's copies are.
Status SaveFiles::CopyBytes(const std::string& from, const std::string& to) {
    const std::string partial = to + ".partial";
    std::error_code ec;
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(partial, to, ec);
    if (ec) {
        fs::remove(partial, ec);
        return Status::Fail("The file could not be read.");
    }
    return {};
}

// Errors are ignored, and an absent file is none. The companions go as well because SQLite could
// take a leftover one as belonging to a new file of the same name.
void SaveFiles::Remove(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
}

} // namespace bakery
