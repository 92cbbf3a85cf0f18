// libFuzzer target: a save file whose rows hold anything (any kind number, any
// stored type, any size of value) must open, and every key must read back as a
// value of the asked type without a crash or undefined arithmetic.
#include "platform/storage/PreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include "platform/system/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Input: rows of [kind byte][storage byte][length byte][bytes...].
void WriteRows(sqlite3* db, const std::uint8_t* data, std::size_t size) {
    // The table is written without the store, so kind and value need not match. The value column
    // has no declared type, so SQLite keeps each value in the type it was bound with.
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    int row = 0;
    std::size_t at = 0;
    // Stops when fewer than the three leading bytes are left, or after 64 rows to bound the work.
    while (at + 3 <= size && row < 64) {
        // The byte is read as signed, so kinds run from -3 to 3; 0xFF gives -1.
        const int kind = static_cast<std::int8_t>(data[at]) % 4;
        const int storage = data[at + 1] % 5;
        std::size_t length = data[at + 2];
        at += 3;
        // The length byte may promise more than is left: 10 promised with 4 left gives 4.
        if (length > size - at) length = size - at;
        const char* bytes = reinterpret_cast<const char*>(data + at);
        at += length;
        const std::string key = "k" + std::to_string(row++);
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, kind);
        // Both start at zero, so a value shorter than eight bytes leaves the rest zero.
        std::int64_t whole = 0;
        double real = 0;
        std::memcpy(&whole, bytes, length < sizeof whole ? length : sizeof whole);
        std::memcpy(&real, bytes, length < sizeof real ? length : sizeof real);
        switch (storage) {
        case 0: sqlite3_bind_int64(insert, 3, whole); break;
        case 1: sqlite3_bind_double(insert, 3, real); break;
        case 2: sqlite3_bind_text(insert, 3, bytes, static_cast<int>(length), SQLITE_TRANSIENT); break;
        case 3: sqlite3_bind_blob(insert, 3, bytes, static_cast<int>(length), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(insert, 3);
        }
        sqlite3_step(insert);
        // Without the reset SQLite would refuse the next row's bindings.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bakery::Log::SetEcho(false);
    bakery::Log::Clear();
    // The process id keeps fuzzers running side by side off each other's file.
    static const std::string path = "/dev/shm/bakery-prefs-fuzz-" + std::to_string(::getpid()) + ".sqlite";
    // The last input's file would already hold the table and its rows, and a leftover journal
    // could be applied to the new file.
    for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 0;
    WriteRows(db, data, size);
    // Closed first, so the store opens the finished file through a connection of its own.
    sqlite3_close(db);

    bakery::PreferenceStore store(path);
    for (const std::string& key : store.KeysWithPrefix("k")) {
        // volatile keeps the compiler from dropping reads whose results are not used.
        volatile int i = store.GetInt(key, -7);
        volatile float f = store.GetFloat(key, -7.0f);
        volatile std::size_t n = store.GetString(key, "none").size();
        (void)i;
        (void)f;
        (void)n;
        // Writes an integer over whatever the row held. Halving cannot overflow, even for the
        // smallest int.
        store.SetInt(key, store.GetInt(key) / 2);
    }
    store.Flush();
    return 0;
}
