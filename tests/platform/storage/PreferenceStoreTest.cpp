/*
 * Exercises a key-value store that keeps changes in memory and writes them to an SQLite file at
 * CommitFrame, Flush or closing. Each test gets its own temporary folder; most open the store,
 * change it and then look at the file through a second connection or a newly opened store, so that
 * memory cannot stand in for disk. Other tests lock the file, damage it, block its path or kill a
 * writing process, then check what is kept, what is logged and whether changes stay pending. Log
 * entries are part of the checked result, so they are cleared between stages.
 */
#include "platform/storage/PreferenceStore.h"

#include "platform/system/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace bakery;
namespace fs = std::filesystem;

namespace {

// A second, plain connection to the file: what is really on disk, as another process sees it.
class RawDb {
public:
    // Creates the file if it is absent, which the damage cases use to build databases of their
    // own, but not its folder. A failed open fails the test without stopping it.
    explicit RawDb(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path;
    }
    ~RawDb() { sqlite3_close(db_); }
    // Must return void because ASSERT_EQ leaves the function on failure. It leaves only this
    // helper, so the calling test carries on.
    void Exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    // First column of the first row as text; "" when there is no row.
    std::string Query(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
            return "";
        }
        std::string out;
        // A NULL column gives a null text pointer, which std::string must not be built from; the
        // result then stays empty, as it does with no row.
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    }
    // Takes any SQL condition; \"1\" is true for every row and so counts the whole table. If the
    // query fails, std::stoi throws on the empty text.
    int Count(const std::string& where) { return std::stoi(Query("SELECT count(*) FROM prefs WHERE " + where)); }

private:
    sqlite3* db_ = nullptr;
};

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are written out before the caller goes on.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The same size and seed give the same bytes each time, so a test can rebuild the expected
// contents instead of keeping them.
std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (char& c : s) c = char(rng());
    return s;
}

// Both pieces must stand in the same error entry; two entries with one piece each do not count,
// nor do warnings.
bool LoggedErrorWith(const std::string& a, const std::string& b) {
    for (const auto& e : Log::Entries())
        if (e.level == LogLevel::Error && e.text.find(a) != std::string::npos && e.text.find(b) != std::string::npos)
            return true;
    return false;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and that
        // buffer then holds the real folder name.
        std::string tmpl = (fs::temp_directory_path() / "bakery-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/save/prefs.db"; // the "save" folder does not exist yet
    }
    void TearDown() override {
        // Takes the database, its side files and any set-aside copies together. Stores local to a
        // test body are already closed by now.
        fs::remove_all(dir_);
        Log::SetEcho(false);
    }
    // Each call makes an independent store on the same file. The caller's scope decides when it
    // closes, and closing also saves what is pending.
    std::unique_ptr<PreferenceStore> Open() { return std::make_unique<PreferenceStore>(path_); }

    std::string dir_;
    std::string path_;
};

TEST_F(PreferenceStoreTest, EveryTypeSurvivesReopen) {
    const std::string longText(100000, 'x');
    {
        // This store's life ends with the block, so the reads further down can only be answered
        // from the file.
        auto store = Open();
        store->SetInt("PlayerLevel", 42);
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetFloat("volume", 0.1f);
        store->SetFloat("negative", -1234.5678f);
        store->SetString("name", "Crème brûlée ☕");
        store->SetString("empty", "");
        store->SetString("long", longText);
        // Both the key and the value would end an SQL literal and start a new statement if they
        // were pasted into the query text; they have to come back unchanged.
        store->SetString("it's \"quoted\"; DROP TABLE prefs;--", "'); DELETE FROM prefs;--");
        store->CommitFrame();
        EXPECT_FALSE(store->HasPendingChanges());
        store->SetInt("closing", 7); // not committed by a frame: closing the store saves it
    }
    EXPECT_TRUE(fs::exists(path_));
    auto store = Open();
    EXPECT_EQ(store->GetInt("PlayerLevel"), 42);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    // Exact comparison is intended: a float widened to SQLite's double and narrowed again keeps
    // its value.
    EXPECT_EQ(store->GetFloat("volume"), 0.1f);
    EXPECT_EQ(store->GetFloat("negative"), -1234.5678f);
    EXPECT_EQ(store->GetString("name"), "Crème brûlée ☕");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("long"), longText);
    EXPECT_EQ(store->GetString("it's \"quoted\"; DROP TABLE prefs;--"), "'); DELETE FROM prefs;--");
    EXPECT_EQ(store->GetInt("closing"), 7);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

TEST_F(PreferenceStoreTest, ANewSaveAndItsLogAreTheOwnersAlone) {
    ::umask(022); // the usual one: files readable by everyone unless made otherwise
    {
        auto store = Open();
        store->SetString("AccountPassKey", "0123456789abcdef0123456789abcdef");
        store->CommitFrame();
        for (const std::string& file : {path_, path_ + "-wal"}) {
            // The log file exists only while SQLite needs it, so it is checked when present and
            // while the store is still open.
            if (!fs::exists(file)) continue;
            EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
                << file;
        }
    }
    // Checked again after closing, since that can fold the log into the main file and must not
    // loosen its mode.
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PreferenceStoreTest, MissingKeyOrOtherTypeGivesDefault) {
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("none", 500), 500);
        EXPECT_EQ(store->GetFloat("none", 2.5f), 2.5f);
        EXPECT_EQ(store->GetString("none", "fallback"), "fallback");
        store->SetString("text", "12");
        store->SetInt("int", 12);
        store->SetFloat("float", 12.0f);
        // The second set replaces the kind together with the value, so the key no longer answers
        // as an int.
        store->SetInt("retyped", 3);
        store->SetString("retyped", "now text");
        store->CommitFrame();
    }
    auto store = Open();
    // Kinds are never converted, not even when the value would fit: the text \"12\" is no int, and
    // the int 12 is no float.
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("int", "d"), "d");
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetString("float", "d"), "d");
    EXPECT_EQ(store->GetInt("retyped", -1), -1);
    EXPECT_EQ(store->GetString("retyped"), "now text");
}

TEST_F(PreferenceStoreTest, HasDeleteAndDeleteAllPersistAfterCommit) {
    {
        auto store = Open();
        for (const char* key : {"a", "b", "c"}) store->SetInt(key, 1);
        store->CommitFrame();
        store->DeleteKey("a");
        store->SetInt("b", 2);
        store->DeleteKey("b"); // set then deleted in one frame: gone
        // Deleting a key that was never there is accepted and must not disturb the commit.
        store->DeleteKey("never-there");
        EXPECT_FALSE(store->HasKey("a"));
        store->CommitFrame();
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->HasKey("c"));
        store->DeleteAll();
        store->SetInt("after", 5); // a set after delete-all in the same frame must survive it
        EXPECT_FALSE(store->HasKey("c"));
        store->CommitFrame();
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 5);
}

TEST_F(PreferenceStoreTest, WritesReachTheFileOnlyAtCommit) {
    auto store = Open();
    // Opened after the store, which has created the table by then; Count needs it to exist.
    RawDb disk(path_);
    EXPECT_EQ(disk.Query("PRAGMA journal_mode"), "wal");
    store->SetInt("a", 1);
    store->SetString("b", "x");
    EXPECT_TRUE(store->HasPendingChanges());
    // The changes are already visible through the store but not to another connection.
    EXPECT_EQ(disk.Count("1"), 0);
    store->CommitFrame();
    EXPECT_EQ(disk.Count("key = 'a' AND value = 1"), 1);
    EXPECT_EQ(disk.Count("1"), 2);

    store->DeleteKey("a");
    // The delete is pending, so the file still has the row until Flush, which writes without
    // waiting for the frame.
    EXPECT_EQ(disk.Count("key = 'a'"), 1);
    store->Flush();
    EXPECT_EQ(disk.Count("key = 'a'"), 0);

    store->DeleteAll();
    // Only b is left on disk at this point, and delete-all waits for the commit like any other
    // change.
    EXPECT_EQ(disk.Count("1"), 1);
    store->CommitFrame();
    EXPECT_EQ(disk.Count("1"), 0);
}

TEST_F(PreferenceStoreTest, FailedCommitKeepsChangesForTheNextFrame) {
    auto store = Open();
    store->SetInt("a", 1);
    {
        RawDb other(path_);
        other.Exec("BEGIN IMMEDIATE"); // holds the write lock past the store's wait
        store->CommitFrame();
        EXPECT_TRUE(store->HasPendingChanges());
        EXPECT_TRUE(LoggedErrorWith("Cannot save preferences", path_));
        // The second attempt fails for the same reason and must add no further error entry.
        store->CommitFrame();
        EXPECT_EQ(Log::Count(LogLevel::Error), 1) << "a lasting failure is reported once";
        other.Exec("ROLLBACK");
    }
    // Nothing is set again here: the change kept from the failed attempts is what gets written.
    store->CommitFrame();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(RawDb(path_).Count("key = 'a' AND value = 1"), 1);
}

// The watch sees every write, a Flush's as well as the frame's, with the changes
// still pending before and in the file after; no write, or a failed one, no "after".
TEST_F(PreferenceStoreTest, CommitWatchersSurroundEveryWriteThatLands) {
    auto store = Open();
    std::vector<std::string> seen;
    store->WatchCommits(
        [&] {
            // A new connection per call reads what is committed at that moment, so the count shows
            // on which side of the write the callback ran.
            seen.push_back("before " + std::to_string(RawDb(path_).Count("key = 'a'")) +
                           (store->HasPendingChanges() ? " pending" : ""));
        },
        [&] { seen.push_back("after " + std::to_string(RawDb(path_).Count("key = 'a'"))); });
    store->SetInt("a", 1);
    store->Flush();
    store->CommitFrame(); // nothing left to write
    store->SetInt("a", 2);
    {
        RawDb other(path_);
        other.Exec("BEGIN IMMEDIATE");
        store->CommitFrame(); // fails: the changes stay pending
        other.Exec("ROLLBACK");
    }
    store->CommitFrame();
    // Flush gives the first pair and the empty commit nothing. The locked commit leaves a lone
    // \"before\", and the retry gives the last pair; its counts are 1 and 1 because the row is
    // updated, not added.
    EXPECT_EQ(seen, (std::vector<std::string>{"before 0 pending", "after 1", "before 1 pending", "before 1 pending",
                                              "after 1"}));
    // Empty functions take the watch off, so the write that follows must leave the list at five
    // entries.
    store->WatchCommits({}, {});
    store->SetInt("a", 3);
    store->Flush();
    EXPECT_EQ(seen.size(), 5u);
}

// data_version changes whenever another connection commits a write to the file.
TEST_F(PreferenceStoreTest, CommitWithoutChangesWritesNothing) {
    auto store = Open();
    store->SetInt("a", 1);
    store->CommitFrame();
    RawDb disk(path_);
    // The number has meaning only when compared on one connection, so this one stays open to the
    // end of the test.
    const std::string before = disk.Query("PRAGMA data_version");

    store->CommitFrame();
    store->SetInt("a", 1); // same value as stored: not a change
    store->DeleteKey("missing");
    EXPECT_FALSE(store->HasPendingChanges());
    store->CommitFrame();
    store->Flush();
    EXPECT_EQ(disk.Query("PRAGMA data_version"), before);

    // A real change must move the number; otherwise the equality above would prove nothing.
    store->SetInt("a", 2);
    store->CommitFrame();
    EXPECT_NE(disk.Query("PRAGMA data_version"), before);
}

TEST_F(PreferenceStoreTest, EmptyKeyIsRefusedAndLogged) {
    auto store = Open();
    store->SetInt("kept", 1);
    store->CommitFrame();
    const std::vector<std::function<void()>> calls = {
        [&] { store->SetInt("", 1); },
        [&] { store->SetFloat("", 1.0f); },
        [&] { store->SetString("", "x"); },
        [&] { store->DeleteKey(""); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        // Each call has to log its own error; one left from the call before must not satisfy the
        // check.
        Log::Clear();
        calls[i]();
        EXPECT_TRUE(Log::Contains("Preference key is empty", LogLevel::Error)) << "call " << i;
        EXPECT_FALSE(store->HasKey("")) << "call " << i;
        EXPECT_FALSE(store->HasPendingChanges()) << "call " << i;
    }
    EXPECT_EQ(store->GetInt("kept"), 1);
    RawDb disk(path_);
    EXPECT_EQ(disk.Count("key = ''"), 0);
}

TEST_F(PreferenceStoreTest, EmptyPathLivesInMemory) {
    const auto filesBefore = std::distance(fs::directory_iterator(dir_), {});
    // An empty path asks for a store in memory: commits succeed and clear the pending state, and
    // no error is logged.
    PreferenceStore store("");
    store.SetInt("a", 3);
    store.CommitFrame();
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(store.GetInt("a"), 3);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), filesBefore);
}

TEST_F(PreferenceStoreTest, UnopenableFileFallsBackToMemory) {
    struct Case {
        const char* name;
        // Prepares the obstacle inside the test folder and returns the path on which the store is
        // then opened.
        std::function<std::string(const std::string& dir)> make; // returns the store path
    };
    const std::vector<Case> cases = {
        {"parent is a regular file",
         [](const std::string& dir) {
             WriteFile(dir + "/blocker", "not a folder");
             return dir + "/blocker/sub/prefs.db";
         }},
        {"path is a folder",
         [](const std::string& dir) {
             fs::create_directories(dir + "/folder.db/inside");
             return dir + "/folder.db";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        const std::string path = c.make(dir_);
        PreferenceStore store(path);
        EXPECT_TRUE(LoggedErrorWith(path, "in memory"));
        store.SetInt("a", 4);
        store.CommitFrame();
        EXPECT_EQ(store.GetInt("a"), 4);
        // Commits land in memory, so changes do not pile up as they do when a real file is locked.
        EXPECT_FALSE(store.HasPendingChanges());
        // A path that cannot be opened is not treated as a damaged file, so nothing is moved
        // aside.
        EXPECT_FALSE(fs::exists(path + ".damaged-1"));
    }
    EXPECT_TRUE(fs::is_directory(dir_ + "/folder.db/inside"));
}

TEST_F(PreferenceStoreTest, DamagedFileIsSetAsideAndANewStoreStarted) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        // False only for the zero-length file, which SQLite takes for a new, empty database; the
        // store must use it without an error or a copy.
        bool damaged;
    };
    const std::vector<Case> cases = {
        {"random garbage with a garbage log beside",
         [](const std::string& path) {
             WriteFile(path, Garbage(3 * 4096, 1));
             WriteFile(path + "-wal", Garbage(4096, 2));
         },
         true},
        {"real store cut in half",
         [](const std::string& path) {
             {
                 PreferenceStore store(path);
                 for (int i = 0; i < 2000; ++i) store.SetString("old" + std::to_string(i), std::string(100, 'v'));
             }
             // The store has closed by now, so its data is in the main file. Some 200 KB of values
             // make sure that the cut goes through real content.
             fs::resize_file(path, fs::file_size(path) / 2);
         },
         true},
        {"real store with a page overwritten",
         [](const std::string& path) {
             {
                 PreferenceStore store(path);
                 for (int i = 0; i < 2000; ++i) store.SetString("old" + std::to_string(i), std::string(100, 'v'));
             }
             // Opening for both reading and writing keeps the existing contents; output alone
             // would empty the file first.
             std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
             // Skips the first 8192 bytes and so leaves the file header intact: the file still
             // looks like a database, and the damage lies deeper.
             file.seekp(4096 * 2);
             file << Garbage(4096, 3);
         },
         true},
        {"real store cut inside its header",
         [](const std::string& path) {
             {
                 PreferenceStore store(path);
                 store.SetInt("old0", 1);
             }
             // An SQLite header is 100 bytes long, so 60 bytes leave it incomplete.
             fs::resize_file(path, 60);
         },
         true},
        {"database of something else",
         [](const std::string& path) {
             // A perfectly valid SQLite file that has no prefs table must be set aside too, not
             // adopted or extended.
             RawDb db(path);
             db.Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('old0', 1)");
         },
         true},
        {"prefs table of another shape",
         [](const std::string& path) {
             // The name matches but the table has two columns, where the store's own rows have
             // three: key, kind and value.
             RawDb db(path);
             db.Exec("CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('old0', 1)");
         },
         true},
        {"zero-length file", [](const std::string& path) { WriteFile(path, ""); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, or the .damaged-1 copy of the case before would
        // confuse the checks.
        fs::remove_all(dir_ + "/save");
        fs::create_directories(dir_ + "/save");
        Log::Clear();
        c.make(path_);
        // Read before the store opens, because opening moves the file away and starts a new one
        // under its name.
        const std::string original = ReadFile(path_);
        const std::string originalWal = fs::exists(path_ + "-wal") ? ReadFile(path_ + "-wal") : "";
        // Some cases run a store of their own while preparing the file; whatever that logged must
        // not count.
        Log::Clear();
        {
            auto store = Open();
            // Compares both ways: a damaged file has to be reported, and an intact one must not
            // be.
            EXPECT_EQ(LoggedErrorWith(path_, "damaged"), c.damaged);
            EXPECT_EQ(fs::exists(path_ + ".damaged-1"), c.damaged);
            if (c.damaged) {
                EXPECT_TRUE(ReadFile(path_ + ".damaged-1") == original) << "the damaged copy differs";
            }
            if (!originalWal.empty()) {
                // The copy's log keeps the -wal ending after the new name, which is how SQLite
                // pairs a log with its database.
                EXPECT_TRUE(ReadFile(path_ + ".damaged-1-wal") == originalWal) << "the damaged log differs";
            }
            // The cases built from a real store or table contain old0; finding it here would mean
            // that old rows had leaked into the new store.
            EXPECT_FALSE(store->HasKey("old0"));
            store->SetInt("after", 9);
            store->CommitFrame();
        }
        Log::Clear();
        // Opening once more proves the replacement sound: the value is there, nothing is logged
        // and no second copy appears.
        auto store = Open();
        EXPECT_EQ(store->GetInt("after"), 9);
        EXPECT_EQ(Log::Count(LogLevel::Error), 0);
        EXPECT_FALSE(fs::exists(path_ + ".damaged-2"));
        EXPECT_EQ(RawDb(path_).Query("PRAGMA quick_check"), "ok");
    }
}

TEST_F(PreferenceStoreTest, LaterDamageKeepsEarlierCopies) {
    fs::create_directories(dir_ + "/save");
    for (unsigned n = 1; n <= 3; ++n) {
        // Overwrites the new store that the previous round left, so each round brings fresh damage
        // to the same path and must take the next free number.
        WriteFile(path_, Garbage(8192, n));
        PreferenceStore store(path_);
        EXPECT_TRUE(LoggedErrorWith(path_ + ".damaged-" + std::to_string(n), "damaged"));
    }
    for (unsigned n = 1; n <= 3; ++n)
        EXPECT_TRUE(ReadFile(path_ + ".damaged-" + std::to_string(n)) == Garbage(8192, n)) << n;
}

TEST_F(PreferenceStoreTest, CurrentIsClearedWhenItsStoreCloses) {
    auto other = std::make_unique<PreferenceStore>("");
    {
        PreferenceStore store("");
        PreferenceStore::SetCurrent(&store);
        EXPECT_EQ(PreferenceStore::Current(), &store);
    }
    // A store that closes while it is the current one takes itself out, so Current never points at
    // a destroyed object.
    EXPECT_EQ(PreferenceStore::Current(), nullptr);
    PreferenceStore::SetCurrent(other.get());
    { PreferenceStore unrelated(""); }
    // Closing some other store must leave the current one in place.
    EXPECT_EQ(PreferenceStore::Current(), other.get());
    PreferenceStore::SetCurrent(nullptr);
}

// --- A process killed between or during frames ---------------------------------

constexpr int kFrameInts = 40;
// Together with the ints, four texts of about 1500 characters spread a frame over more than one
// 4096-byte page, so a half-written frame would show as mixed numbers.
constexpr int kFrameTexts = 4;

// The text starts with its frame number: FrameText(7) is \"7\" followed by 1500 dots, so a value
// from another frame never compares equal.
std::string FrameText(int frame) { return std::to_string(frame) + std::string(1500, '.'); }

// The child: every frame writes its number under many keys, commits, then tells the parent.
[[noreturn]] void RunFramesUntilKilled(const std::string& path, int firstFrame, int reportFd) {
    Log::SetEcho(false);
    PreferenceStore store(path);
    // The bound equals the distance between the rounds' first frames, so no number can occur in
    // two rounds.
    for (int frame = firstFrame; frame < firstFrame + 1000000; ++frame) {
        for (int i = 0; i < kFrameInts; ++i) store.SetInt("int" + std::to_string(i), frame);
        for (int i = 0; i < kFrameTexts; ++i) store.SetString("text" + std::to_string(i), FrameText(frame));
        store.SetFloat("float", float(frame));
        store.CommitFrame();
        // Reported only after the commit, so a number the parent reads stands for a frame that is
        // complete in the file.
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) break;
    }
    // Leaves without running destructors or the test framework's exit work, which belong to the
    // parent. The parent recognises this ending because no signal caused it.
    _exit(1);
}

// Collects one whole int, since a read from a pipe may return fewer bytes than asked for. End of
// file or an error gives false, and frame may then be partly overwritten.
bool ReadFrame(int fd, int& frame) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&frame);
    while (got < sizeof frame) {
        const ssize_t n = read(fd, bytes + got, sizeof frame - got);
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

TEST_F(PreferenceStoreTest, KilledProcessKeepsEveryCompletedFrame) {
    // The number of reports to read before the kill, and an extra wait in microseconds that moves
    // the kill to another point within a frame.
    struct Round {
        int framesBeforeKill;
        int extraMicros;
    };
    const Round rounds[] = {{1, 0}, {3, 200}, {25, 0}, {80, 700}, {250, 50}, {600, 0}};
    int roundIndex = 0;
    for (const Round& r : rounds) {
        SCOPED_TRACE("round " + std::to_string(roundIndex));
        // Each round continues on the file the previous kill left behind.
        const int firstFrame = ++roundIndex * 1000000;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunFramesUntilKilled(path_, firstFrame, fds[1]);
        }
        // The parent has to give up its own write end; while it stayed open, the draining loop
        // after the kill would never see end of file.
        close(fds[1]);
        // One below the first frame, so last stays under firstFrame if no report ever arrives.
        int frame = 0, last = firstFrame - 1;
        for (int seen = 0; seen < r.framesBeforeKill && ReadFrame(fds[0], frame); ++seen) last = frame;
        if (r.extraMicros) usleep(useconds_t(r.extraMicros));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that its file locks are released and no more
        // reports can be added.
        waitpid(child, &status, 0);
        while (ReadFrame(fds[0], frame)) last = frame; // reports sent before the kill landed
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";
        ASSERT_GE(last, firstFrame) << "the child never finished a frame";

        // The first open after the kill, which makes SQLite recover from the log the child left
        // behind.
        EXPECT_EQ(RawDb(path_).Query("PRAGMA quick_check"), "ok");
        Log::Clear();
        PreferenceStore store(path_);
        EXPECT_EQ(Log::Count(LogLevel::Error), 0);
        const int saved = store.GetInt("int0", -1);
        // The frame in progress may or may not have committed, but never in part.
        EXPECT_GE(saved, last);
        // The child reports each frame before starting the next, so at most one committed frame
        // can lack its report.
        EXPECT_LE(saved, last + 1);
        // Every key must carry the same frame number as int0; a single differing one would reveal
        // a partly applied commit.
        for (int i = 0; i < kFrameInts; ++i) EXPECT_EQ(store.GetInt("int" + std::to_string(i), -1), saved) << i;
        for (int i = 0; i < kFrameTexts; ++i) EXPECT_EQ(store.GetString("text" + std::to_string(i)), FrameText(saved));
        EXPECT_EQ(store.GetFloat("float"), float(saved));
    }
}

} // namespace

TEST_F(PreferenceStoreTest, ValuesThatDoNotFitTheirKindReadAsDefaultsWithAWarning) {
    Open().reset(); // creates the file and its table
    {
        RawDb raw(path_);
        // The columns are key, kind and value, with kind 0 for int, 1 for float and 2 for text.
        // 3000000000 is above INT_MAX (2147483647), 1e300 is beyond float's range, and SQLite
        // reads 9e999 as infinity.
        raw.Exec("INSERT INTO prefs VALUES('text as int', 0, 'abc'), ('real as int', 0, 1e20),"
                 "('past int', 0, 3000000000), ('text as float', 1, 'x'), ('past float', 1, 1e300),"
                 "('infinite', 1, 9e999), ('number as text', 2, 5), ('odd kind', 7, 1),"
                 "('good int', 0, -42), ('good float', 1, 2.5), ('good text', 2, 'hi'), ('whole float', 1, 3)");
    }
    Log::Clear();
    auto store = Open();
    for (const char* key : {"text as int", "real as int", "past int"}) {
        EXPECT_EQ(store->GetInt(key, -1), -1) << key;
        EXPECT_TRUE(Log::Contains(std::string("key \"") + key + "\" holds a value", LogLevel::Warning)) << key;
    }
    for (const char* key : {"text as float", "past float", "infinite"})
        EXPECT_EQ(store->GetFloat(key, -1.0f), -1.0f) << key;
    EXPECT_EQ(store->GetString("number as text", "none"), "none");
    // A row of unknown kind counts as absent altogether, rather than as a key with a default.
    EXPECT_FALSE(store->HasKey("odd kind"));
    // One warning for each bad row: three ints, three floats, one text and one odd kind.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 8);
    EXPECT_EQ(store->GetInt("good int"), -42);
    EXPECT_FLOAT_EQ(store->GetFloat("good float"), 2.5f);
    // Written as the whole number 3, yet it is accepted for a float; only the kind and the range
    // matter.
    EXPECT_FLOAT_EQ(store->GetFloat("whole float"), 3.0f);
    EXPECT_EQ(store->GetString("good text"), "hi");
}

TEST_F(PreferenceStoreTest, ALockedFileNeverStallsTheFrame) {
    auto store = Open();
    store->SetInt("a", 1);
    RawDb other(path_);
    other.Exec("BEGIN IMMEDIATE");
    // Several frames in a row, because a commit that waited only at a later attempt would still
    // hold up the game.
    for (int frame = 0; frame < 3; ++frame) {
        // The steady clock is not moved by changes to the system time, so the difference is real
        // elapsed time.
        const auto started = std::chrono::steady_clock::now();
        store->CommitFrame();
        // The old 200 ms wait for the lock, at every frame.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50)) << frame;
        EXPECT_TRUE(store->HasPendingChanges());
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 1) << "reported once";
    other.Exec("ROLLBACK");
    store->CommitFrame();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(other.Count("key = 'a' AND value = 1"), 1);
}

TEST_F(PreferenceStoreTest, AWriteThatFailsInsideItsTransactionLeavesNothingOfIt) {
    auto store = Open();
    store->SetInt("kept", 1);
    store->Flush();
    RawDb raw(path_);
    // The third write of the batch fails after two have gone in.
    raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    store->SetInt("a", 2);
    store->SetInt("b", 3);
    store->SetInt("poison", 4);
    store->DeleteKey("kept");
    store->CommitFrame();
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_TRUE(LoggedErrorWith("Cannot save preferences", "refused"));
    // The one row is kept: its delete was part of the same batch and did not take effect either.
    EXPECT_EQ(raw.Count("1"), 1) << "a and b rolled back with the failed write";
    EXPECT_EQ(raw.Count("key = 'kept'"), 1);

    raw.Exec("DROP TRIGGER refuse");
    // With the trigger gone the same pending batch goes through whole: three rows added and kept
    // removed.
    store->CommitFrame();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(raw.Count("key IN ('a', 'b', 'poison')"), 3);
    EXPECT_EQ(raw.Count("key = 'kept'"), 0);
}

TEST_F(PreferenceStoreTest, AStoreThatCannotOpenSaysSo) {
    EXPECT_FALSE(Open()->OpenFailed());
    EXPECT_FALSE(PreferenceStore("").OpenFailed()) << "memory by request is no failure";
    // A folder at the store's own path cannot be opened as a database, which makes the fallback to
    // memory a failure rather than a choice.
    fs::create_directories(dir_ + "/folder.db/inside");
    PreferenceStore blocked(dir_ + "/folder.db");
    EXPECT_TRUE(blocked.OpenFailed());
    blocked.SetInt("a", 1);
    blocked.Flush();
    EXPECT_TRUE(fs::is_directory(dir_ + "/folder.db/inside")) << "nothing is written over what is there";
}
