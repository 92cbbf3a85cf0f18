#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/ProgramRun.h"
#include "support/StoreRows.h"
#include "support/TempDir.h"

using namespace bakery::test;
namespace fs = std::filesystem;

namespace {

// Writes one entry straight into the store while no program runs on it. The key goes into the SQL
// as it is, so it must not contain a quote.
void Set(const fs::path& file, const std::string& key, int value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = "INSERT OR REPLACE INTO prefs VALUES('" + key + "', 0, " + std::to_string(value) + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(SaveTransfer, AnExportedSaveComesBackExactlyAndADamagedFileChangesNothing) {
    TempDir dir;
    const std::string data = " --data-dir '" + dir.Path().string() + "'";
    const fs::path save = dir.Path() / "save.sqlite";
    ASSERT_EQ(Bakery("--headless --seconds 9" + data).code, 0);

    // The name contains a space, which is why the paths on these command lines stand in quotes.
    const fs::path exported = dir.Path() / "away" / "my bakery.sqlite";
    const ProgramRun out = Bakery("--export-save '" + exported.string() + "'" + data);
    ASSERT_EQ(out.code, 0) << out.output;
    EXPECT_NE(out.output.find("save exported to " + exported.string()), std::string::npos) << out.output;
    const std::string atExport = StoreRows(exported.string());
    ASSERT_NE(atExport.find("PlayerNewGame|0|integer|31\n"), std::string::npos) << atExport;

    // From here on the live save differs from the export; without that, the later comparisons
    // could not tell an import from doing nothing.
    Set(save, "PlayerMoneyDollars", 98765);
    const std::string later = StoreRows(save.string());
    ASSERT_NE(later, atExport);

    // Half a save: refused with the reason, the store exactly as it was.
    const fs::path broken = dir.Path() / "broken.sqlite";
    {
        std::ifstream in(exported, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(broken, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    const ProgramRun refused = Bakery("--import-save '" + broken.string() + "'" + data);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.output.find(broken.string() + " refused: The file is damaged. Nothing was changed."),
              std::string::npos)
        << refused.output;
    // Rows are compared, not only the message, to prove that the refusal really left the store
    // alone.
    EXPECT_EQ(StoreRows(save.string()), later);

    const ProgramRun in = Bakery("--import-save '" + exported.string() + "'" + data);
    ASSERT_EQ(in.code, 0) << in.output;
    // Equality with the rows at export also means that the 98765 dollars written in between are
    // gone.
    EXPECT_EQ(StoreRows(save.string()), atExport);
    EXPECT_EQ(StoreRows(exported.string()), atExport) << "the imported file is only read";
}

size_t Backups(const fs::path& data) {
    std::error_code ec;
    size_t n = 0;
    for (fs::directory_iterator it(data / "backups", ec), end; !ec && it != end; it.increment(ec))
        n += it->path().filename().string().rfind("save-", 0) == 0;
    return n;
}

void Exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db) << ": " << sql;
    sqlite3_close(db);
}

// A file whose values a sale or a level-up would wrap is refused like a damaged one,
// saying which value; so is a view in the place of the store's table. A refused file
// changes nothing, not even the backups.
TEST(SaveTransfer, ValuesOutOfRangeAndAViewAreRefusedWithTheReasonAndNoBackup) {
    TempDir dir;
    const std::string data = " --data-dir '" + dir.Path().string() + "'";
    const fs::path save = dir.Path() / "save.sqlite";
    ASSERT_EQ(Bakery("--headless --seconds 9" + data).code, 0);
    const fs::path good = dir.Path() / "good.sqlite";
    ASSERT_EQ(Bakery("--export-save '" + good.string() + "'" + data).code, 0);
    const std::string rows = StoreRows(save.string());
    const size_t backups = Backups(dir.Path());

    const struct {
        const char* key;
        long long value;
        const char* reason;
    } cases[] = {
        {"PlayerMoneyDollars", 2147483647, "The file's cash is out of range: 2147483647"},
        {"PlayerMoneyDollars", -2147483647, "The file's cash is out of range"},
        {"PlayerMoneyCents", 100, "The file's cash (cents) is out of range"},
        {"PlayerTipJarDollars", 2147483647, "The file's tip jar is out of range"},
        {"PlayerLevel", -7, "The file's level is out of range: -7 (the game takes 1 to 100)"},
        {"PlayerLevel", 0, "The file's level is out of range: 0"},
        {"PlayerLevel", 2147483647, "The file's level is out of range"},
        {"PlayerExperience", 100, "The file's experience at level 1 is out of range: 100 (the game takes 0 to 99)"},
        {"PlayerRecipeLevel_sugar_cookies", 4, "The file's star level of sugar_cookies is out of range: 4"},
        {"PlayerRecipeLevel_sugar_cookies", -1, "The file's star level of sugar_cookies is out of range"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir.Path() / "edited.sqlite";
        fs::copy_file(good, file, fs::copy_options::overwrite_existing);
        Set(file, c.key, int(c.value));
        const ProgramRun refused = Bakery("--import-save '" + file.string() + "'" + data);
        EXPECT_EQ(refused.code, 1) << c.key << " " << c.value;
        EXPECT_NE(refused.output.find(std::string(c.reason)), std::string::npos) << refused.output;
        EXPECT_NE(refused.output.find("Nothing was changed."), std::string::npos) << refused.output;
    }
    const fs::path view = dir.Path() / "view.sqlite";
    Exec(view, "CREATE TABLE t(key TEXT PRIMARY KEY, kind INTEGER, value); INSERT INTO t VALUES('PlayerNewGame', 0, 1);"
               "CREATE VIEW prefs AS SELECT key, kind, value FROM t");
    const ProgramRun refused = Bakery("--import-save '" + view.string() + "'" + data);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.output.find("refused: The file is not a save."), std::string::npos) << refused.output;

    EXPECT_EQ(StoreRows(save.string()), rows);
    EXPECT_EQ(Backups(dir.Path()), backups) << "a refused import keeps no backup";
    ASSERT_EQ(Bakery("--import-save '" + good.string() + "'" + data).code, 0);
    EXPECT_EQ(Backups(dir.Path()), backups + 1) << "the game it replaced";
}

// Whether some process holds an advisory lock on `file`: /proc/locks names the locked
// files by device and inode. Read from outside, so looking cannot take the lock away
// from a game that is starting.
bool LockHeld(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
        if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
    return false;
}

bool WaitForLock(const fs::path& file, pid_t holder) {
    for (int i = 0; i < 2000; ++i) {
        if (LockHeld(file)) return true;
        if (waitpid(holder, nullptr, WNOHANG) != 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void Stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// One game per data folder: while one holds it, a second start, an import and an
// export all say so and change nothing.
TEST(SaveTransfer, WhileAGameRunsOnTheFolderNoOtherRunTouchesIt) {
    TempDir dir;
    const std::string data = " --data-dir '" + dir.Path().string() + "'";
    const fs::path save = dir.Path() / "save.sqlite";
    const fs::path lock = dir.Path() / "bakery.lock";
    ASSERT_EQ(Bakery("--headless --seconds 9" + data).code, 0);
    const fs::path file = dir.Path() / "out.sqlite";
    ASSERT_EQ(Bakery("--export-save '" + file.string() + "'" + data).code, 0);
    const size_t backups = Backups(dir.Path());
    const auto refused = [&](const std::string& args) {
        const ProgramRun second = Bakery(args + data);
        EXPECT_NE(second.code, 0) << args;
        EXPECT_NE(second.output.find("another game is running on the data folder " + dir.Path().string()),
                  std::string::npos)
            << args << ": " << second.output;
    };

    // A real game holds the folder for its run; the lock is taken before its first frame.
    // (Headless game time runs far faster than the clock: the bot's day lasts seconds.)
    const pid_t running = StartQuietly({std::string(BAKERY_BINARY_DIR) + "/bakery", "--headless", "--autoplay", "1440",
                                        "--seed", "7", "--data-dir", dir.Path().string()});
    ASSERT_GT(running, 0);
    ASSERT_TRUE(WaitForLock(lock, running)) << "the game never held its folder";
    refused("--headless --seconds 1");
    Stop(running);

    // The transfers, against a holder that stays as long as they take: the same lock on
    // the same file, as any game takes it.
    // One process, the sleep itself, holds it: stopping that process frees the folder.
    const pid_t holder = StartQuietly({"sh", "-c", "exec 9>\"$0\" && flock -x 9 && exec sleep 60", lock.string()});
    ASSERT_GT(holder, 0);
    ASSERT_TRUE(WaitForLock(lock, holder));
    const std::string rows = StoreRows(save.string());
    refused("--import-save '" + file.string() + "'");
    refused("--export-save '" + (dir.Path() / "again.sqlite").string() + "'");
    Stop(holder);
    EXPECT_EQ(StoreRows(save.string()), rows);
    EXPECT_FALSE(fs::exists(dir.Path() / "again.sqlite"));
    EXPECT_EQ(Backups(dir.Path()), backups + 1) << "only the running game's start backup";
    // The folder is free again once its holder is gone, however it ended.
    EXPECT_EQ(Bakery("--export-save '" + (dir.Path() / "again.sqlite").string() + "'" + data).code, 0);
}

} // namespace
