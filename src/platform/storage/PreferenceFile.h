#pragma once
#include <map>
#include <set>
#include <string>
#include <variant>

#include "platform/system/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bakery {

// The variant index is the `kind` column on disk, so the order is part of the file format.
using PreferenceValue = std::variant<int, float, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;
using PreferenceKeys = std::set<std::string, std::less<>>;

// The SQLite file behind the preference store (WAL mode, synchronous=NORMAL): opens and
// checks it, sets a damaged one aside, and writes batches of changes atomically.
class PreferenceFile {
public:
    PreferenceFile() = default;
    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    // Reads every entry into `entries`. A damaged file is moved to "<path>.damaged-<n>"
    // (with its -wal/-shm) and a new one started. False, with an error logged, when no
    // file can be used at all.
    bool Open(const std::string& path, PreferenceMap& entries);
    bool IsOpen() const { return db_ != nullptr; }

    // One transaction: everything is deleted first when `clearAll`, then each changed key
    // is written from `entries`, or deleted when it is not there. False (logged) on failure,
    // with nothing written.
    bool Write(const PreferenceMap& entries, const PreferenceKeys& changed, bool clearAll);

    // A consistent copy of the file as committed, through SQLite's online backup.
    Status SnapshotTo(const std::string& target) const;
    // Replaces every entry with those of the save file `source` in one transaction, then
    // reads them back into `entries`. On failure the file and `entries` are as they were.
    Status ReplaceFrom(const std::string& source, PreferenceMap& entries);
    // Where a damaged file found at opening was moved; empty when none was.
    const std::string& SetAsidePath() const { return setAside_; }

private:
    enum class Result { Ok, Damaged, Unavailable };
    struct Outcome {
        Result result = Result::Ok;
        std::string reason;
    };

    Outcome TryOpen(PreferenceMap& entries);
    Outcome CheckSchema(bool& isNew);
    Outcome Load(PreferenceMap& entries);
    Outcome Fail(int rc) const;
    bool Prepare(sqlite3_stmt*& stmt, const char* sql);
    bool Step(sqlite3_stmt* stmt);
    bool MoveAside(std::string& aside) const;
    void Close();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    bool lastWriteFailed_ = false;
    std::string setAside_;
};

} // namespace bakery
