#include "platform/storage/PreferenceFile.h"

#include "platform/system/Log.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PrivateFile.h"
#include "platform/storage/SaveFiles.h"
#include "platform/storage/SqliteText.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

namespace bakery {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kColumns = "key kind value ";
// A journal left beside a new file would be replayed into it, so they move together.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string Shown(const std::string& key) { return key.size() <= 80 ? key : key.substr(0, 80) + "..."; }

// The row's value as its kind column says, or nothing when the stored value is
// another type or out of the range of that kind.
std::optional<PreferenceValue> ReadValue(sqlite3_stmt* stmt) {
    const int type = sqlite3_column_type(stmt, 2);
    switch (sqlite3_column_int64(stmt, 1)) {
    case 0: {
        if (type != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return PreferenceValue(static_cast<int>(v));
    }
    case 1: {
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return std::nullopt;
        const double v = sqlite3_column_double(stmt, 2);
        if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) return std::nullopt;
        return PreferenceValue(static_cast<float>(v));
    }
    case 2:
        if (type != SQLITE_TEXT) return std::nullopt;
        return PreferenceValue(SqliteColumnText(stmt, 2));
    default: return std::nullopt;
    }
}

} // namespace

PreferenceFile::~PreferenceFile() { Close(); }

bool PreferenceFile::Open(const std::string& path, PreferenceMap& entries) {
    path_ = path;
    const auto folder = fs::path(path).parent_path().string();
    if (!folder.empty() && !Paths::Ensure(folder)) {
        Log::Error("Cannot create the folder " + folder + " for the preference store " + path +
                   "; preferences are kept in memory only");
        return false;
    }
    Outcome out = TryOpen(entries);
    if (out.result == Result::Damaged) {
        Close();
        entries.clear();
        std::string aside;
        if (!MoveAside(aside)) {
            Log::Error("Preference store " + path + " is damaged (" + out.reason +
                       ") and cannot be moved aside; preferences are kept in memory only");
            return false;
        }
        Log::Error("Preference store " + path + " is damaged (" + out.reason + "); moved it to " + aside +
                   " and started a new one");
        setAside_ = aside;
        out = TryOpen(entries);
    }
    if (out.result == Result::Ok) return true;
    Close();
    entries.clear();
    Log::Error("Cannot open the preference store " + path + " (" + out.reason +
               "); preferences are kept in memory only");
    return false;
}

PreferenceFile::Outcome PreferenceFile::TryOpen(PreferenceMap& entries) {
    // The save is the player's alone (it holds their account's pass key).
    CreatePrivateFile(path_);
    if (int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr))
        return Fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Another process may hold the file for a moment; opening (once, at start) waits a little.
    sqlite3_busy_timeout(db_, 200);
    // Until the file is known to be ours, closing must not checkpoint or delete its
    // log, so a damaged file is set aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // quick_check reads every page, so it also catches garbage and truncation.
    std::string verdict;
    if (int rc = SqliteQueryLines(db_, "PRAGMA quick_check", verdict)) return Fail(rc);
    if (verdict != "ok ") {
        for (char& c : verdict) c = c == '\n' ? ' ' : c;
        return {Result::Damaged, "integrity check: " + verdict.substr(0, 200)};
    }
    bool isNew = false;
    if (Outcome out = CheckSchema(isNew); out.result != Result::Ok) return out;

    // WAL keeps every committed frame through a kill of the process; NORMAL skips the
    // fsync per commit, so only a power cut can cost the last few commits, never the file.
    std::string journal;
    if (int rc = SqliteQueryLines(db_, "PRAGMA journal_mode=WAL", journal)) return Fail(rc);
    if (journal != "wal ") Log::Warning("Preference store " + path_ + " runs in journal mode " + journal);
    if (int rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) return Fail(rc);
    if (isNew)
        if (int rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) return Fail(rc);

    if (!Prepare(begin_, "BEGIN IMMEDIATE") || !Prepare(commit_, "COMMIT") || !Prepare(rollback_, "ROLLBACK") ||
        !Prepare(upsert_, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value") ||
        !Prepare(erase_, "DELETE FROM prefs WHERE key = ?1") || !Prepare(eraseAll_, "DELETE FROM prefs"))
        return Fail(sqlite3_extended_errcode(db_));
    Outcome out = Load(entries);
    if (out.result == Result::Ok) {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        // From here on every write happens inside a frame: a file held by another
        // process is not waited for, the changes stay pending and the next frame tries again.
        sqlite3_busy_timeout(db_, 0);
    }
    return out;
}

// A file with no tables is a new store; one with tables must hold ours, in our shape.
PreferenceFile::Outcome PreferenceFile::CheckSchema(bool& isNew) {
    std::string columns, objects;
    if (int rc = SqliteQueryLines(db_, "SELECT name FROM pragma_table_info('prefs')", columns)) return Fail(rc);
    if (columns == kColumns) return {};
    if (!columns.empty()) return {Result::Damaged, "unexpected columns: " + columns};
    if (int rc = SqliteQueryLines(db_, "SELECT name FROM sqlite_schema", objects)) return Fail(rc);
    if (!objects.empty()) return {Result::Damaged, "not a preference store, it holds: " + objects.substr(0, 200)};
    isNew = true;
    return {};
}

PreferenceFile::Outcome PreferenceFile::Load(PreferenceMap& entries) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        std::string key = SqliteColumnText(stmt, 0);
        // SQLite would turn 'abc' into 0 and clip 1e20 into a wrapped int; a value that
        // is not what its kind says is left out, so the game reads its default.
        std::optional<PreferenceValue> value = ReadValue(stmt);
        if (value) entries[key] = std::move(*value);
        else
            Log::Warning("Preference store " + path_ + ": key \"" + Shown(key) +
                         "\" holds a value that does not fit its type; the default is used");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? Outcome{} : Fail(rc);
}

// Only a file SQLite calls damaged is set aside; a locked or unreadable one is left
// alone for the next start.
PreferenceFile::Outcome PreferenceFile::Fail(int rc) const {
    const int primary = rc & 0xff;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
    return {damaged ? Result::Damaged : Result::Unavailable, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
}

bool PreferenceFile::Prepare(sqlite3_stmt*& stmt, const char* sql) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK;
}

bool PreferenceFile::Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool PreferenceFile::MoveAside(std::string& aside) const {
    for (int n = 1;; ++n) {
        aside = path_ + ".damaged-" + std::to_string(n);
        bool free = !Exists(aside);
        for (const char* c : kCompanions) free = free && !Exists(aside + c);
        if (free) break;
    }
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) return false;
    for (const char* c : kCompanions)
        if (Exists(path_ + c)) fs::rename(path_ + c, aside + c, ec);
    return !ec;
}

void PreferenceFile::Close() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

bool PreferenceFile::Write(const PreferenceMap& entries, const PreferenceKeys& changed, bool clearAll) {
    if (!db_) return false;
    bool ok = Step(begin_) && (!clearAll || Step(eraseAll_));
    for (auto key = changed.begin(); ok && key != changed.end(); ++key) {
        auto it = entries.find(*key);
        sqlite3_stmt* stmt = it == entries.end() ? erase_ : upsert_;
        sqlite3_bind_text(stmt, 1, key->data(), int(key->size()), SQLITE_STATIC);
        if (it != entries.end()) {
            const PreferenceValue& v = it->second;
            sqlite3_bind_int(stmt, 2, int(v.index()));
            if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int(stmt, 3, *i);
            else if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(stmt, 3, *f);
            else if (auto* s = std::get_if<std::string>(&v))
                sqlite3_bind_text(stmt, 3, s->data(), int(s->size()), SQLITE_STATIC);
        }
        ok = Step(stmt);
    }
    ok = ok && Step(commit_);
    if (ok) {
        lastWriteFailed_ = false;
        return true;
    }
    // The caller keeps the changes and tries again next frame; one message per run of failures.
    if (!lastWriteFailed_) Log::Error("Cannot save preferences to " + path_ + ": " + sqlite3_errmsg(db_));
    lastWriteFailed_ = true;
    if (!sqlite3_get_autocommit(db_)) Step(rollback_);
    return false;
}

Status PreferenceFile::SnapshotTo(const std::string& target) const { return SaveFiles::Backup(db_, target); }

Status PreferenceFile::ReplaceFrom(const std::string& source, PreferenceMap& entries) {
    if (!db_) return Status::Fail("The save is not open.");
    sqlite3_stmt* attach = nullptr;
    int rc = sqlite3_prepare_v2(db_, "ATTACH DATABASE ?1 AS incoming", -1, &attach, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(attach, 1, source.data(), int(source.size()), SQLITE_STATIC);
        rc = sqlite3_step(attach) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
    }
    sqlite3_finalize(attach);
    std::string why;
    if (rc == SQLITE_OK) {
        // One transaction: the store holds either all of the old entries or all of the new.
        rc = sqlite3_exec(db_,
                          "BEGIN IMMEDIATE; DELETE FROM main.prefs; "
                          "INSERT INTO main.prefs(key, kind, value) SELECT key, kind, value FROM incoming.prefs; "
                          "COMMIT",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db_, "DETACH DATABASE incoming", nullptr, nullptr, nullptr);
    } else {
        why = sqlite3_errmsg(db_);
    }
    if (rc != SQLITE_OK) {
        Log::Error("Cannot restore " + path_ + " from " + source + ": " + why);
        return Status::Fail("The save could not be replaced (" + why + ").");
    }
    PreferenceMap loaded;
    if (Outcome out = Load(loaded); out.result != Result::Ok)
        return Status::Fail("The restored save could not be read back (" + out.reason + ").");
    entries = std::move(loaded);
    return {};
}

} // namespace bakery
