/*
 * Times PreferenceStore writes of a thousand integers, with and without the SetInt calls, next to
 * a hand-written SQLite transaction of the same size. The three benchmarks use separate database
 * files in one temporary folder that lives until the program exits. They write a new round number
 * on every iteration, so the values really change each time.
 */
#include "platform/system/Log.h"
#include "platform/storage/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// Flushing a thousand changed entries through the store against the least SQLite can
// do for the same write: one transaction of a thousand upserts into the same table
// shape, with the same pragmas, in the same folder.
namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 1000;

struct BenchFolder {
    std::string path;
    BenchFolder() {
        std::string tmpl = (fs::temp_directory_path() / "bakery-prefs-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in tmpl itself, hence the mutable data(). On failure
        // path stays empty and the destructor removes nothing.
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~BenchFolder() {
        // The error_code overload reports failures without throwing, which matters in a
        // destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

const std::string& Folder() {
    static BenchFolder folder;
    return folder.path;
}

// Zero-padded so the store's sorted order and the baseline's order are the same.
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    char name[32];
    for (int i = 0; i < kEntries; ++i) {
        std::snprintf(name, sizeof name, "PlayerStock%04d", i);
        keys.emplace_back(name);
    }
    return keys;
}

// Sets the thousand entries to new values, timing them only when `timeSets`.
void FlushChangedEntries(benchmark::State& state, const char* file, bool timeSets) {
    bakery::Log::SetEcho(false);
    bakery::PreferenceStore store(Folder() + "/" + file);
    const auto keys = Keys();
    int round = 0;
    for (auto _ : state) {
        // A value different from the last round's leaves the store with real changes to flush; the
        // first round writes 1.
        ++round;
        if (!timeSets) state.PauseTiming();
        for (const auto& key : keys) store.SetInt(key, round);
        if (!timeSets) state.ResumeTiming();
        store.Flush();
    }
    // Spot check on the last key, PlayerStock0999, which must hold the final round number.
    if (store.HasPendingChanges() || store.GetInt(keys.back()) != round) state.SkipWithError("flush did not land");
}

void BM_PrefFlush1000ChangedEntries(benchmark::State& state) { FlushChangedEntries(state, "flush.db", false); }
BENCHMARK(BM_PrefFlush1000ChangedEntries)->Unit(benchmark::kMicrosecond);

void BM_PrefSetAndFlush1000Entries(benchmark::State& state) { FlushChangedEntries(state, "setflush.db", true); }
BENCHMARK(BM_PrefSetAndFlush1000Entries)->Unit(benchmark::kMicrosecond);

void BM_PrefBaselineOneTransactionOf1000Upserts(benchmark::State& state) {
    const std::string path = Folder() + "/baseline.db";
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    // The chain stops at the first failure, leaving upsert null, which sqlite3_finalize accepts as
    // a no-op.
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                           "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                           "value) WITHOUT ROWID",
                           nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db,
                                 "INSERT INTO prefs(key, kind, value) VALUES(?1, 0, ?2) ON CONFLICT(key) DO UPDATE "
                                 "SET kind = excluded.kind, value = excluded.value",
                                 -1, &upsert, nullptr) == SQLITE_OK;
    const auto keys = Keys();
    int round = 0;
    for (auto _ : state) {
        if (!ok) break;
        ++round;
        // Without an explicit transaction each upsert would commit by itself, a thousand commits
        // instead of one.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& key : keys) {
            // SQLITE_STATIC makes SQLite use the key's bytes without copying them, so keys has to
            // stay unchanged until the statement is done with them.
            sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, round);
            // The step stands left of && so it runs even after an earlier failure, while ok, once
            // false, stays false.
            ok = sqlite3_step(upsert) == SQLITE_DONE && ok;
            // A stepped statement must be reset before new values can be bound to it for the next
            // key.
            sqlite3_reset(upsert);
        }
        ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }
    // The message belongs to the connection, so it is read before the close.
    if (!ok) state.SkipWithError(sqlite3_errmsg(db));
    // Finalized first, because sqlite3_close refuses with SQLITE_BUSY while a prepared statement
    // is still open.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_PrefBaselineOneTransactionOf1000Upserts)->Unit(benchmark::kMicrosecond);

} // namespace
