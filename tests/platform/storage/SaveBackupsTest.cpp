/*
 * Exercises save backups end to end against real SQLite files in a temporary folder: taking
 * snapshots, pruning them, refusing bad files, and restoring one over the live store. The fixture
 * owns the store, the backups object working on it, and a clock that moves only when a test
 * changes it. A restore takes two calls, a request that checks the chosen file and a later apply
 * that swaps the contents, and tests look at the store between them. Results are compared both
 * through the store's getters and as rows read from the file, so memory and disk must agree. The
 * last test covers removing entries from a snapshot file.
 */
#include "platform/storage/SaveBackups.h"

#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFiles.h"
#include "platform/system/Log.h"
#include "support/GlobalStateGuard.h"
#include "support/StoreRows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace bakery;
using namespace bakery::test;
namespace fs = std::filesystem;

namespace {

// Reads the whole file unaltered. A file that can't be opened gives an empty string, so a missing
// file and an empty one look the same here.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any earlier content and makes the parent folders first. The stream is a temporary, so
// it is closed and its bytes are written out by the end of the statement, and the next reader sees
// them.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a file of its own (made when missing).
void Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // SQLite makes a missing file but not a missing folder, so the parent must exist by now. A
    // failing ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The table shape that passes for a save. Hand-made files built on it get past the "not a save"
// refusal, so a test can reach the checks on their contents.
constexpr const char* kTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";

// The member order matters: members are destroyed in reverse, so the backups go before the store
// they refer to, and the store goes before the folder object its file lies in.
struct BackupsFixture {
    GlobalStateGuard guard;
    TempDir dir;
    std::time_t now = 1'800'000'000; // 15 Jan 2027 08:00:00 UTC
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<SaveBackups> backups;

    BackupsFixture() {
        Log::SetEcho(false);
        Open();
    }
    std::string SavePath() const { return (dir.Path() / "save.sqlite").string(); }
    std::string Folder() const { return (dir.Path() / "backups").string(); }
    // Also stands in for a program restart on the same file. The backups object holds a reference
    // to the store, so it goes first; the old store goes before the new one is built, because
    // assigning alone would have two stores open on one file for a moment.
    void Open() {
        backups.reset();
        store.reset();
        store = std::make_unique<PreferenceStore>(SavePath());
        // The clock callback reads the fixture's time at the moment of the call, so changing it in
        // a test takes effect with the next snapshot.
        backups = std::make_unique<SaveBackups>(*store, Folder(), "PlayerNewGame", [this] { return now; });
    }
    // Writes integers, a float and a string, so that a comparison covers the three value types.
    // 0.25 has an exact binary form and can be compared with plain equality. The explicit string
    // length carries the value past its zero byte, where a plain C string would end. The flush
    // puts it all in the file, where the row comparison looks.
    void StartedGame(int dollars) {
        store->SetInt("PlayerNewGame", 1);
        store->SetInt("PlayerMoneyDollars", dollars);
        store->SetInt("PlayerLevel", 7);
        store->SetFloat("MusicVolume", 0.25f);
        store->SetString("ScreenName", std::string("Pâtissière\0with zero", 20));
        store->Flush();
    }
};

// Two states are captured as rows, the earlier one is restored, and the file must equal it again.
// Rows are compared rather than file bytes, since SQLite may lay out equal contents differently.
TEST(SaveBackups, RestoreBringsBackTheEarlierStoreExactlyAndKeepsTheGameItReplaced) {
    BackupsFixture f;
    f.StartedGame(1250);
    ASSERT_TRUE(f.backups->Take());
    const std::string earlier = StoreRows(f.SavePath());

    // The game goes on: values change, one is deleted, others appear, some not yet committed.
    f.now += 60;
    f.store->SetInt("PlayerMoneyDollars", 99);
    f.store->DeleteKey("MusicVolume");
    f.store->SetString("Extra", "later");
    f.store->Flush();
    f.store->SetInt("PlayerLevel", 8);
    f.store->Flush();
    const std::string later = StoreRows(f.SavePath());
    f.store->SetInt("PendingOnly", 5); // pending when the restore lands: part of the replaced game
    ASSERT_NE(earlier, later);

    const std::vector<Snapshot> before = f.backups->List();
    ASSERT_EQ(before.size(), 1u);
    ASSERT_TRUE(f.backups->RequestRestore(before[0].path));
    EXPECT_EQ(f.store->GetInt("PlayerMoneyDollars"), 99) << "nothing changes before the scene does";
    EXPECT_TRUE(f.backups->RestorePending());
    ASSERT_TRUE(f.backups->ApplyPendingRestore());

    EXPECT_EQ(StoreRows(f.SavePath()), earlier);
    // A write still waiting here would be flushed into the restored game later and mix the two
    // games.
    EXPECT_FALSE(f.store->HasPendingChanges());
    EXPECT_EQ(f.store->GetInt("PlayerMoneyDollars"), 1250);
    EXPECT_EQ(f.store->GetFloat("MusicVolume"), 0.25f);
    EXPECT_FALSE(f.store->HasKey("Extra"));
    EXPECT_FALSE(f.store->HasKey("PendingOnly"));
    EXPECT_EQ(f.store->GetString("ScreenName"), std::string("Pâtissière\0with zero", 20));
    std::optional<Status> outcome = f.backups->TakeRestoreOutcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->Ok());
    EXPECT_FALSE(f.backups->TakeRestoreOutcome().has_value()) << "told once";
    // Reopening drops whatever the old store held in memory, so what follows comes from the file
    // alone.
    f.Open();
    EXPECT_EQ(StoreRows(f.SavePath()), earlier) << "the restored store as the next start reads it";
    EXPECT_EQ(f.store->GetInt("PlayerLevel"), 7);

    // The replaced game, with its last pending write, is the newest backup now.
    const std::vector<Snapshot> after = f.backups->List();
    // The list runs from newest to oldest, so the first entry is the backup that applying the
    // restore made of the replaced game.
    ASSERT_EQ(after.size(), 2u);
    const std::string replaced = StoreRows(after[0].path);
    EXPECT_NE(replaced.find("PendingOnly"), std::string::npos);
    // A row reads as key, kind, SQLite type and value in hex: level 8 is the text "8", byte 38.
    EXPECT_NE(replaced.find("PlayerLevel|0|integer|38\n"), std::string::npos) << replaced; // "8"
}

TEST(SaveBackups, ABadFileIsRefusedWithItsReasonAndChangesNothing) {
    BackupsFixture f;
    f.StartedGame(300);
    ASSERT_TRUE(f.backups->Take());
    const std::string good = f.backups->List()[0].path;
    const std::string goodBytes = ReadBytes(good);

    const fs::path in = f.dir.Path() / "incoming";
    // The order matters: the "empty" case creates the incoming folder that the SQL cases later
    // write into. The truncated file keeps its first half, including the SQLite header, so it is
    // still recognised as a database and counts as damaged, whereas plain text has no such header
    // and is no save at all.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"missing", [](const fs::path&) {}, "The file could not be read."},
        {"empty", [](const fs::path& p) { WriteBytes(p, ""); }, "The file is not a save."},
        {"text", [](const fs::path& p) { WriteBytes(p, "my bakery notes\n"); }, "The file is not a save."},
        {"truncated", [&](const fs::path& p) { WriteBytes(p, goodBytes.substr(0, goodBytes.size() / 2)); },
         "The file is damaged."},
        {"page garbage",
         [&](const fs::path& p) {
             std::string bytes = goodBytes;
             // The first 4096 bytes stay intact, header included, and the rest becomes a repeating
             // byte pattern: 4096 * 7 is 28672, whose low byte is 0, and the next position gives
             // 7. The snapshot must be longer than 4096 bytes for this to change anything.
             for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(i * 7);
             WriteBytes(p, bytes);
         },
         "The file is damaged."},
        {"other table", [](const fs::path& p) { Exec(p.string(), "CREATE TABLE scores(name TEXT, points INTEGER);"); },
         "The file is not a save."},
        {"wrong kind",
         [](const fs::path& p) {
             // The table is right and the game key is there; the only thing wrong is text in a row
             // of kind 0, the kind integers are stored under. The value column has no declared
             // type, so SQLite accepts the text as it is.
             Exec(p.string(),
                  std::string(kTable) +
                      "INSERT INTO prefs VALUES('PlayerNewGame', 0, 1), ('PlayerMoneyDollars', 0, 'lots');");
         },
         "The file is damaged."},
        {"no game",
         [](const fs::path& p) {
             // A well-formed save with a valid float row, refused only because PlayerNewGame is
             // absent.
             Exec(p.string(), std::string(kTable) + "INSERT INTO prefs VALUES('Volume', 1, 0.5);");
         },
         "The file holds no game."},
    };
    const std::string before = StoreRows(f.SavePath());
    for (const auto& c : cases) {
        const fs::path file = in / c.name;
        c.make(file);
        const std::string offered = ReadBytes(file);
        const Status refused = f.backups->RequestRestore(file.string());
        ASSERT_FALSE(refused) << c.name;
        EXPECT_EQ(refused.Error(), c.reason) << c.name;
        EXPECT_FALSE(f.backups->RestorePending()) << c.name;
        // With nothing pending, applying succeeds and does nothing, so a caller can call it
        // without asking first.
        ASSERT_TRUE(f.backups->ApplyPendingRestore()) << c.name;
        EXPECT_EQ(StoreRows(f.SavePath()), before) << c.name;
        EXPECT_EQ(f.store->GetInt("PlayerMoneyDollars"), 300) << c.name;
        EXPECT_EQ(ReadBytes(file), offered) << c.name << ": the offered file is only read";
        EXPECT_EQ(f.backups->List().size(), 1u) << c.name << ": no backup taken for a refused file";
        // A refused file must not leave a staged copy behind in the backups folder.
        EXPECT_FALSE(fs::exists(f.Folder() + "/restore-pending.sqlite")) << c.name;
    }
    EXPECT_EQ(ReadBytes(good), goodBytes);
}

TEST(SaveBackups, ASnapshotIsOneCommittedStateInAFileOfItsOwn) {
    BackupsFixture f;
    f.StartedGame(10);
    f.store->SetInt("PlayerMoneyDollars", 11); // pending: a snapshot commits first
    ASSERT_TRUE(f.backups->Take());
    const Snapshot s = f.backups->List().at(0);
    EXPECT_EQ(s.takenAt, f.now);
    // The name is the UTC time of the snapshot plus a two-digit number that starts at 01 within a
    // second.
    EXPECT_EQ(fs::path(s.path).filename(), "save-20270115-080000-01.sqlite");
    // Any of these beside the snapshot would mean that its content is spread over several files or
    // that the write was not finished.
    for (const char* companion : {"-wal", "-shm", "-journal", ".partial"})
        EXPECT_FALSE(fs::exists(s.path + companion)) << companion;

    // Moved away from its folder it still holds everything, without the store's log.
    const fs::path alone = f.dir.Path() / "elsewhere" / "copy.sqlite";
    WriteBytes(alone, ReadBytes(s.path));
    EXPECT_TRUE(f.backups->Check(alone.string()));
    Result<SaveFiles::IntegerEntries> read = SaveFiles::ReadIntegers(alone.string(), {"PlayerMoneyDollars", "Absent"});
    ASSERT_TRUE(read) << read.Error();
    // A key that is not in the file is left out of the result rather than reported as zero or as
    // an error.
    EXPECT_EQ(*read, (SaveFiles::IntegerEntries{{"PlayerMoneyDollars", 11}}));
    EXPECT_EQ(StoreRows(alone.string()), StoreRows(f.SavePath()));
}

// Thirteen snapshots are taken, and the clock moves only on even rounds, so rounds 0 and 1 share a
// second, as do 2 and 3. Sorting by time alone could not order such pairs; the number in the name
// has to. With ten kept, rounds 12 down to 3 remain.
TEST(SaveBackups, OnlyTheNewestTenAreKeptInTheOrderTheyWereTaken) {
    BackupsFixture f;
    f.StartedGame(1);
    for (int i = 0; i < 13; ++i) {
        f.store->SetInt("Round", i);
        // Two in one second get numbers of their own.
        if (i % 2 == 0) f.now += 1;
        ASSERT_TRUE(f.backups->Take()) << i;
    }
    const std::vector<Snapshot> kept = f.backups->List();
    ASSERT_EQ(kept.size(), SaveBackups::kKept);
    for (size_t i = 0; i < kept.size(); ++i) {
        Result<SaveFiles::IntegerEntries> read = SaveFiles::ReadIntegers(kept[i].path, {"Round"});
        ASSERT_TRUE(read);
        EXPECT_EQ(read->at("Round"), int64_t(12 - i)) << kept[i].path;
    }
    // Counting files in the folder, not list entries, shows that pruning deletes from disk and
    // leaves no working files behind.
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(f.Folder())) files += e.is_regular_file();
    EXPECT_EQ(files, SaveBackups::kKept);
}

TEST(SaveBackups, SnapshotsComeAtStartWithAGameAndAfterEachHalfHourOfPlay) {
    const struct {
        const char* name;
        bool game;
        size_t atStart;
    } starts[] = {{"a fresh store", false, 0}, {"a started game", true, 1}};
    for (const auto& c : starts) {
        BackupsFixture f;
        if (c.game) f.StartedGame(5);
        f.backups->TakeAtStart();
        EXPECT_EQ(f.backups->List().size(), c.atStart) << c.name;
    }

    BackupsFixture f;
    f.StartedGame(5);
    // The argument is the total play time, not the time since the last tick. 1800.0 is the first
    // value that triggers a snapshot, and the jump from 3600 to 9000 spans three half hours yet
    // adds just one. The clock advances by a second per tick, so play time alone drives the
    // schedule.
    const struct {
        double playSeconds;
        size_t snapshots;
    } ticks[] = {{0.25, 0}, {1799.9, 0}, {1800.0, 1}, {2500, 1}, {3599.9, 1}, {3600.0, 2}, {9000, 3}};
    for (const auto& t : ticks) {
        f.now += 1;
        f.backups->Tick(t.playSeconds);
        EXPECT_EQ(f.backups->List().size(), t.snapshots) << t.playSeconds;
    }
}

TEST(SaveBackups, ADamagedStoreIsNoticedOnceAndTheNewestGoodSnapshotIsOffered) {
    BackupsFixture f;
    f.StartedGame(700);
    ASSERT_TRUE(f.backups->Take());
    const std::string good = f.backups->List()[0].path;
    f.now += 120;
    ASSERT_TRUE(f.backups->Take());
    WriteBytes(f.backups->List()[0].path, "scribbled over"); // the newer one is damaged

    // Both objects are closed before the file is overwritten, so no open connection can write to
    // it or keep old pages in use.
    f.backups.reset();
    f.store.reset();
    WriteBytes(f.SavePath(), std::string(8192, '\x5a'));
    // SQLite could read pages from a leftover log in place of those in the main file, and the
    // damage might not show. Removing a file that does not exist is no error.
    for (const char* companion : {"-wal", "-shm"}) fs::remove(f.SavePath() + companion);
    f.Open();

    EXPECT_FALSE(f.store->SetAsidePath().empty());
    f.backups->TakeAtStart();
    // The scribbled file still counts: listing does not check contents, which is why the search
    // for a good snapshot has to skip it.
    EXPECT_EQ(f.backups->List().size(), 2u) << "the empty new store is not worth a backup";
    EXPECT_TRUE(f.backups->TakeDamageNotice());
    EXPECT_FALSE(f.backups->TakeDamageNotice());
    std::optional<Snapshot> offered = f.backups->NewestGood();
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(offered->path, good);

    ASSERT_TRUE(f.backups->RequestRestore(offered->path));
    ASSERT_TRUE(f.backups->ApplyPendingRestore());
    EXPECT_EQ(f.store->GetInt("PlayerMoneyDollars"), 700);
}

// The clock stands still, so the backup made while applying would need a free number in the same
// second as the first snapshot. With 01 to 99 taken there is none, and the restore must stop
// before it touches the store.
TEST(SaveBackups, WhenTheCurrentGameCannotBeKeptFirstTheRestoreChangesNothing) {
    BackupsFixture f;
    f.StartedGame(40);
    ASSERT_TRUE(f.backups->Take());
    const std::string earlier = f.backups->List()[0].path;
    f.store->SetInt("PlayerMoneyDollars", 41);
    f.store->Flush();
    ASSERT_TRUE(f.backups->RequestRestore(earlier));
    // Every name of this second is taken, so the backup of the current game fails.
    for (int n = 1; n < 100; ++n) {
        const std::string name = "save-" + SaveBackups::Stamp(f.now) + "-" + (n < 10 ? "0" : "") + std::to_string(n);
        // Names already present are skipped, so the genuine snapshot that the restore asked for is
        // not overwritten.
        if (!fs::exists(f.Folder() + "/" + name + ".sqlite")) WriteBytes(f.Folder() + "/" + name + ".sqlite", "x");
    }
    const std::string before = StoreRows(f.SavePath());

    const Status applied = f.backups->ApplyPendingRestore();
    EXPECT_FALSE(applied);
    EXPECT_EQ(StoreRows(f.SavePath()), before);
    EXPECT_EQ(f.store->GetInt("PlayerMoneyDollars"), 41);
    // A failed restore leaves an outcome to collect as well, so the player can be told about it.
    std::optional<Status> outcome = f.backups->TakeRestoreOutcome();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->Ok());
}

} // namespace

TEST(SaveBackups, ARestoreKeepsThisMachinesEntriesAndTakesNoneOfTheOtherMachines) {
    BackupsFixture f;
    // These are prefixes, not whole keys: "SaveSync" also covers SaveSyncSnapshot and
    // SaveSyncPlaySeconds. The checks below cover an entry both games have, one only in the other
    // game, and one only in this one.
    f.backups->SetMachineKeys({"DeviceID", "PassKey", "SaveSync"});
    // The other machine's game, with its own identity and sign-in in it.
    f.StartedGame(9000);
    f.store->SetString("DeviceID", "THEIRDEVICE");
    f.store->SetString("PassKey", "their key");
    f.store->SetInt("SaveSyncSnapshot", 3);
    f.store->Flush();
    const std::string theirs = (f.dir.Path() / "theirs.sqlite").string();
    ASSERT_TRUE(f.backups->Export(theirs));

    // This machine: another game, and an entry the other one never had.
    f.store->DeleteAll();
    f.StartedGame(40);
    f.store->SetString("DeviceID", "MYDEVICE");
    f.store->SetString("PassKey", "my key");
    f.store->SetInt("SaveSyncPlaySeconds", 77);
    f.store->Flush();

    ASSERT_TRUE(f.backups->RequestRestore(theirs));
    ASSERT_TRUE(f.backups->ApplyPendingRestore());
    EXPECT_EQ(f.store->GetInt("PlayerMoneyDollars"), 9000) << "their game";
    EXPECT_EQ(f.store->GetString("DeviceID"), "MYDEVICE");
    EXPECT_EQ(f.store->GetString("PassKey"), "my key");
    EXPECT_FALSE(f.store->HasKey("SaveSyncSnapshot")) << "their sync state stays theirs";
    EXPECT_EQ(f.store->GetInt("SaveSyncPlaySeconds"), 77);
    f.Open();
    EXPECT_EQ(f.store->GetString("DeviceID"), "MYDEVICE") << "on disk too";
    EXPECT_EQ(f.store->GetInt("PlayerMoneyDollars"), 9000);
}

TEST(SaveFiles, DroppedEntriesLeaveNoTraceInTheFile) {
    GlobalStateGuard guard;
    TempDir dir;
    const std::string path = (dir.Path() / "copy.sqlite").string();
    {
        PreferenceStore store((dir.Path() / "live.sqlite").string());
        store.SetInt("PlayerNewGame", 1);
        store.SetString("PassKey", "SECRET-PASS-KEY-TEXT");
        store.SetString("PassKeyNote", "SECRET-TOO");
        store.SetString("XPassKey", "keep: no prefix match");
        store.SetString("Pass%", "keep: LIKE would match");
        store.Flush();
        ASSERT_TRUE(store.SnapshotTo(path));
    }
    // "PassKey" must remove PassKey and PassKeyNote but not XPassKey, where the match is not at
    // the start. "Pas_" must match nothing: read as a LIKE pattern, its underscore would stand for
    // any character and take "Pass%" with it.
    ASSERT_TRUE(SaveFiles::DropEntries(path, {"PassKey", "Pas_"}));
    // SQLite normally leaves the bytes of deleted rows in the file until the space is reused, so
    // the raw bytes are searched and not just the rows.
    EXPECT_EQ(ReadBytes(path).find("SECRET"), std::string::npos) << "not even in free pages";
    const std::string rows = StoreRows(path);
    EXPECT_NE(rows.find("XPassKey"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Pass%"), std::string::npos) << rows;
    EXPECT_TRUE(SaveFiles::Check(path, "PlayerNewGame"));
}
