/*
 * Holds typed preferences in a map in memory and mirrors them to an SQLite table. Getters read the
 * map alone; setters and deletes change it and note the key in dirty. Commit, reached through
 * Flush, CommitFrame or the destructor, writes the noted keys in one transaction. Opening checks
 * the file, loads its rows and sets a damaged file aside; if no file can be used, db stays null
 * and the map works on its own.
 */
#include "platform/PreferenceStore.h"

#include "platform/Log.h"
#include "platform/Paths.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <variant>

namespace bakery {
namespace {

namespace fs = std::filesystem;

// The variant index is the `kind` column on disk, so the order is part of the file format.
using Value = std::variant<int, float, std::string>;

// The value column has no declared type, so SQLite stores an integer, a real or a text just as
// Commit binds it. CheckSchema compares the column names and their order, so a change here needs
// one there.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// Returns a reference to the pointer so that SetCurrent can assign through it. The store is not
// owned here.
PreferenceStore*& CurrentStore() {
    static PreferenceStore* store = nullptr;
    return store;
}

// Why opening failed decides what we do with the file: only a file SQLite calls
// damaged is moved aside; a locked or unreadable one is left alone for next time.
enum class OpenResult { Ok, Damaged, Unavailable };

// The default is success, so an empty OpenError{} or return {} means that all went well.
struct OpenError {
    OpenResult result = OpenResult::Ok;
    std::string reason;
};

// Extended codes carry the primary code in their low byte: 779 & 0xff is 11, SQLITE_CORRUPT.
// Without the mask such a code would count as Unavailable and the damaged file would stay in
// place.
bool IsDamageCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

// The handle can be null when SQLite could not even allocate it; then only the code gives a text.
OpenError Fail(sqlite3* db, int rc) {
    return {IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unavailable,
            db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Looks at the entry itself and not at a link's target, so a dangling link still counts as a name
// in use.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

// Owns the connection and the six statements until Close. A null db means memory only, which is
// also the state after a failed Open.
struct PreferenceStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;

    // These are the current values, ahead of the file until the next commit. std::less<> lets a
    // string_view be looked up without building a string.
    std::map<std::string, Value, std::less<>> entries;
    // Keys set or deleted since the last commit; `clearAll` is written before them.
    std::set<std::string, std::less<>> dirty;
    bool clearAll = false;
    bool lastCommitFailed = false;

    void Open();
    OpenError TryOpen();
    OpenError CheckSchema(bool& isNew);
    OpenError Load();
    bool Prepare(sqlite3_stmt*& stmt, const char* sql);
    void Close();
    bool MoveAside(std::string& aside);
    bool Commit();
    bool Step(sqlite3_stmt* stmt);

    bool KeyOk(std::string_view key, const char* what) const;
    void Put(std::string_view key, Value value);
    template <typename T> const T* Find(std::string_view key) const;
};

void PreferenceStore::Impl::Open() {
    // An empty path asks for a store without a file, so nothing is logged.
    if (path.empty()) return;
    const auto folder = fs::path(path).parent_path().string();
    if (!folder.empty() && !Paths::Ensure(folder)) {
        Log::Error("Cannot create the folder " + folder + " for the preference store " + path +
                   "; preferences are kept in memory only");
        return;
    }
    OpenError err = TryOpen();
    if (err.result == OpenResult::Damaged) {
        // The connection must be closed before its files are renamed.
        Close();
        std::string aside;
        if (!MoveAside(aside)) {
            Log::Error("Preference store " + path + " is damaged (" + err.reason +
                       ") and cannot be moved aside; preferences are kept in memory only");
            return;
        }
        Log::Error("Preference store " + path + " is damaged (" + err.reason + "); moved it to " + aside +
                   " and started a new one");
        // Load may have read some rows before it met the damage; they must not leak into the new
        // store.
        entries.clear();
        err = TryOpen();
    }
    if (err.result != OpenResult::Ok) {
        // Reached also when the second try fails, so a file is moved aside at most once per Open.
        // Close sets db to null, which Commit takes as memory only.
        Close();
        entries.clear();
        Log::Error("Cannot open the preference store " + path + " (" + err.reason +
                   "); preferences are kept in memory only");
    }
}

// On failure the connection and any prepared statements are left as they are, and Open calls
// Close. The order matters: the checks come before the journal mode, the table and the load, so a
// file that is not ours is refused before those steps change it.
OpenError PreferenceStore::Impl::TryOpen() {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc);
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game may hold the file for a moment; wait rather than fail.
    sqlite3_busy_timeout(db, 2000);
    // Until the file is known to be ours, closing must not checkpoint or delete its
    // log, so a damaged file is set aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // quick_check reads every page, so it also catches garbage and truncation.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc);
    rc = sqlite3_step(check);
    // Copied at once, because the column text belongs to the statement and is gone after
    // sqlite3_finalize.
    std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Fail(db, rc);
    if (verdict != "ok") {
        for (char& c : verdict) c = c == '\n' ? ' ' : c; // one log line per problem
        return {OpenResult::Damaged, "integrity check: " + verdict.substr(0, 200)};
    }

    bool isNew = false;
    // Must come before the switch to WAL, which is recorded in the file itself.
    if (OpenError err = CheckSchema(isNew); err.result != OpenResult::Ok) return err;

    // WAL keeps every committed frame through a kill of the process; NORMAL skips the
    // fsync per commit, so only a power cut can cost the last few commits, never the file.
    sqlite3_stmt* mode = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode);
    std::string journal = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)) : "";
    sqlite3_finalize(mode);
    if (rc != SQLITE_ROW) return Fail(db, rc);
    if (journal != "wal") Log::Warning("Preference store " + path + " runs in journal mode " + journal);
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // The table has to exist before the statements below are prepared, since preparing looks up
    // its columns.
    if (rc == SQLITE_OK && isNew) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc);

    // IMMEDIATE takes the write lock at the start, so waiting for another process happens at BEGIN
    // and not halfway through the writes.
    if (!Prepare(begin, "BEGIN IMMEDIATE") || !Prepare(commit, "COMMIT") || !Prepare(rollback, "ROLLBACK") ||
        !Prepare(upsert, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value") ||
        !Prepare(erase, "DELETE FROM prefs WHERE key = ?1") || !Prepare(eraseAll, "DELETE FROM prefs"))
        return Fail(db, sqlite3_extended_errcode(db));
    OpenError err = Load();
    // Only a file that has loaded in full gets the normal checkpoint at close back.
    if (err.result == OpenResult::Ok) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return err;
}

// A file with no tables is a new store; one with tables must hold ours, in our shape.
OpenError PreferenceStore::Impl::CheckSchema(bool& isNew) {
    sqlite3_stmt* stmt = nullptr;
    // For a missing table this gives no rows rather than an error, so empty columns mean that
    // there is no prefs table.
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc);
    std::string columns;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        columns += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + " ";
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(db, rc);
    // Each name is followed by a space, hence the one at the end.
    if (columns == "key kind value ") return {};
    if (!columns.empty()) return {OpenResult::Damaged, "unexpected columns: " + columns};

    rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    const int objects = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    // Finalizing a null statement does nothing, so this also fits the case where prepare failed.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return Fail(db, rc);
    if (objects != 0) return {OpenResult::Damaged, "not a preference store: it holds other tables"};
    isNew = true;
    return {};
}

// Fills entries directly and not through Put, so loading marks nothing dirty and causes no write.
OpenError PreferenceStore::Impl::Load() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!keyText) continue;
        // The length is asked for after the text, so it counts the bytes of that same UTF-8 form,
        // and a zero byte inside the key does not cut it short.
        std::string key(keyText, sqlite3_column_bytes(stmt, 0));
        switch (sqlite3_column_int(stmt, 1)) {
        case 0: entries[key] = static_cast<int>(sqlite3_column_int64(stmt, 2)); break;
        case 1: entries[key] = static_cast<float>(sqlite3_column_double(stmt, 2)); break;
        case 2: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            entries[key] = std::string(text ? text : "", sqlite3_column_bytes(stmt, 2));
            break;
        }
        // The row stays in the file, since Commit touches only dirty keys, until its key is set or
        // the table is cleared.
        default: Log::Warning("Preference store " + path + ": skipped key " + key + " of unknown type");
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? OpenError{} : Fail(db, rc);
}

// PERSISTENT tells SQLite that the statement will be kept and reused for long.
bool PreferenceStore::Impl::Prepare(sqlite3_stmt*& stmt, const char* sql) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK;
}

// Statements go first, because sqlite3_close refuses while any are open. Null is accepted
// throughout, so this also works after a TryOpen that stopped early, or when called twice.
void PreferenceStore::Impl::Close() {
    for (sqlite3_stmt** s : {&begin, &commit, &rollback, &upsert, &erase, &eraseAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
}

// The damaged file and its journals move together: a journal left beside the new
// file would be replayed into it.
bool PreferenceStore::Impl::MoveAside(std::string& aside) {
    const char* companions[] = {"-wal", "-shm", "-journal"};
    // Takes the first number for which all four names are unused: with ".damaged-1" taken it tries
    // ".damaged-2". Checking the companions too keeps a leftover journal from being paired with
    // the wrong file.
    for (int n = 1;; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        bool free = !Exists(aside);
        for (const char* c : companions) free = free && !Exists(aside + c);
        if (free) break;
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    // The main file goes first, so if it cannot be moved its journals are still beside it.
    if (ec) return false;
    for (const char* c : companions)
        if (Exists(path + c)) fs::rename(path + c, aside + c, ec);
    return !ec;
}

bool PreferenceStore::Impl::Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // Resetting makes the statement ready for its next use; the result was taken from the step
    // before it.
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// Writes everything pending as one transaction, so the file holds either the old state or the new
// one. The marks are cleared only after COMMIT succeeds. True means that nothing is left pending.
bool PreferenceStore::Impl::Commit() {
    if (!clearAll && dirty.empty()) return true;
    if (!db) {
        // With no file to write to, the marks would only pile up.
        clearAll = false;
        dirty.clear();
        return true;
    }
    // The wipe comes before the keys, because keys set after DeleteAll are in dirty and would
    // otherwise be erased again.
    bool ok = Step(begin) && (!clearAll || Step(eraseAll));
    for (auto key = dirty.begin(); ok && key != dirty.end(); ++key) {
        // dirty names the key and entries decides what to do. A key set three times is written
        // once with its last value, and one set and then deleted becomes a DELETE.
        auto it = entries.find(*key);
        sqlite3_stmt* stmt = it == entries.end() ? erase : upsert;
        // SQLITE_STATIC makes SQLite use the text in place without a copy. That holds because
        // dirty and entries do not change until Step is done.
        sqlite3_bind_text(stmt, 1, key->data(), int(key->size()), SQLITE_STATIC);
        if (it != entries.end()) {
            const Value& v = it->second;
            // The index is 0 for int, 1 for float and 2 for string, the same numbers Load switches
            // on.
            sqlite3_bind_int(stmt, 2, int(v.index()));
            if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int(stmt, 3, *i);
            else if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(stmt, 3, *f);
            else sqlite3_bind_text(stmt, 3, std::get<std::string>(v).data(), int(std::get<std::string>(v).size()),
                                   SQLITE_STATIC);
        }
        ok = Step(stmt);
    }
    ok = ok && Step(commit);
    if (!ok) {
        // Kept pending, so the next frame tries again; one message per run of failures.
        if (!lastCommitFailed)
            Log::Error("Cannot save preferences to " + path + ": " + sqlite3_errmsg(db));
        // SQLite ends the transaction by itself on some errors, and none is open if BEGIN failed;
        // autocommit is then on and there is nothing to roll back. The message is logged first,
        // since a rollback would replace it.
        if (!sqlite3_get_autocommit(db)) Step(rollback);
        lastCommitFailed = true;
        return false;
    }
    lastCommitFailed = false;
    clearAll = false;
    dirty.clear();
    return true;
}

bool PreferenceStore::Impl::KeyOk(std::string_view key, const char* what) const {
    if (!key.empty()) return true;
    Log::Error(std::string("Preference key is empty; ") + what + " ignored");
    return false;
}

// An equal value leaves dirty alone and costs no write. The comparison includes the type, so
// changing int 1 to float 1 counts as a change.
void PreferenceStore::Impl::Put(std::string_view key, Value value) {
    auto it = entries.find(key);
    if (it != entries.end() && it->second == value) return;
    if (it == entries.end()) entries.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    dirty.emplace(key);
}

// Gives null both for a missing key and for one stored with another type, so GetInt on a key set
// with SetFloat returns the default. The pointer lasts only until the entry changes.
template <typename T> const T* PreferenceStore::Impl::Find(std::string_view key) const {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}

// A file that cannot be opened is logged by Open, and the store still works in memory.
PreferenceStore::PreferenceStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->Open();
}

PreferenceStore::~PreferenceStore() {
    // Must come before Close: once db is null, Commit just drops what is pending.
    impl_->Commit();
    impl_->Close();
    // Keeps Current from pointing at a destroyed store.
    if (Current() == this) SetCurrent(nullptr);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = impl_->Find<int>(key);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = impl_->Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = impl_->Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (impl_->KeyOk(key, "SetInt")) impl_->Put(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (impl_->KeyOk(key, "SetFloat")) impl_->Put(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (impl_->KeyOk(key, "SetString")) impl_->Put(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const { return impl_->entries.find(key) != impl_->entries.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    if (!impl_->KeyOk(key, "DeleteKey")) return;
    auto it = impl_->entries.find(key);
    if (it == impl_->entries.end()) return;
    impl_->entries.erase(it);
    // The key is now in dirty but not in entries, which Commit reads as a delete.
    impl_->dirty.emplace(key);
}

// Earlier marks are dropped because the wipe covers them. If the map is already empty, deletes
// still waiting in dirty are left to be written one by one.
void PreferenceStore::DeleteAll() {
    if (impl_->entries.empty()) return;
    impl_->entries.clear();
    impl_->dirty.clear();
    impl_->clearAll = true;
}

void PreferenceStore::Flush() { impl_->Commit(); }

void PreferenceStore::CommitFrame() { impl_->Commit(); }

// Stays true after a failed commit, since Commit then keeps its marks.
bool PreferenceStore::HasPendingChanges() const { return impl_->clearAll || !impl_->dirty.empty(); }

const std::string& PreferenceStore::Path() const { return impl_->path; }

PreferenceStore* PreferenceStore::Current() { return CurrentStore(); }

// The caller keeps ownership, and the store has to outlive its use through Current.
void PreferenceStore::SetCurrent(PreferenceStore* store) { CurrentStore() = store; }

} // namespace bakery
