// The bakery follows its player: two data folders stand for two machines signed in to
// one account on real bakery-servers, over SQLite and over PostgreSQL shared by three.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Money.h"
#include "platform/storage/SaveFiles.h"
#include "server/PostgresInstance.h"
#include "server/ServerCommand.h"
#include "server/ServerStore.h"
#include "support/ProgramRun.h"
#include "support/RawHttp.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "support/ThreadedServer.h"

using namespace bakery;
using namespace bakery::test;
namespace fs = std::filesystem;

namespace {

// The steps that begin a run with no stored sign-in. The address and password must match the
// account that Accounts::Start adds. The text ends in a line break, so a test can append further
// script steps directly; later runs that still hold a sign-in leave this out and only wait before
// tapping Play.
const char* kSignIn = R"(wait 10
type Canvas/Card/Form/Email baker@example.com
type Canvas/Card/Form/Password correct horse
tap Canvas/Card/Form/Login
wait 2
expect-log Login Success!
tap Canvas/Card/Play
wait 3
)";

// A first bake on the first machine: flour bought, a batch baked and carried to the shop.
const char* kFirstBake = R"(tap Main/TopBar/ToKitchen
tap Main/Kitchen/Ovens/Oven1/Container/Stand/Oven
wait 0.5
tap Main/CookBook/Panel/Ingredients/Content/flour
wait 0.5
tap Main/IngredientShop/Panel/Regular/Buy
wait 1
tap Main/CookBook/Panel/Bake
wait-text 190 Main/Kitchen/Ovens/Oven1/Container/Stand/Oven/Bubble/Time READY!
tap Main/Kitchen/Ovens/Oven1/Container/Stand/Oven/Bubble
wait 0.5
tap Main/FromOvenToBakery/Panel/Move
wait 2
tap Main/TopBar/ToBakery
wait 1
)";

// What a player calls their bakery: cash, level, experience and every stack of goods.
std::map<std::string, std::string> Bakery(const fs::path& save) {
    // Holds only rows the save really has. A key that was never written is absent rather than
    // zero, which is why Number() takes a fallback.
    std::map<std::string, std::string> found;
    sqlite3* db = nullptr;
    // Read-only without the create flag, so a missing save stays missing and yields an empty map,
    // and looking at a save cannot change what a later run finds.
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // The cast turns whole numbers and hashes alike into text, so two bakeries can be compared
        // as plain maps of strings.
        sqlite3_prepare_v2(db,
                           "SELECT key, CAST(value AS TEXT) FROM prefs WHERE key LIKE 'Inventory%' OR key IN "
                           "('PlayerMoneyDollars', 'PlayerMoneyCents', 'PlayerLevel', 'PlayerExperience', "
                           "'PlayerTipJarDollars', 'PlayerTipJarCents')",
                           -1, &stmt, nullptr);
        // The pointers from sqlite3_column_text last only until the next step or the finalize, so
        // the map's strings take their copies here.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            found[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = reinterpret_cast<const char*>(
                sqlite3_column_text(stmt, 1));
        sqlite3_finalize(stmt);
    }
    // Outside the if because SQLite usually hands back a handle even when opening fails, and that
    // one must be closed too; closing null does nothing.
    sqlite3_close(db);
    return found;
}

// The fallback stands in for a missing key only. A value that does not start with a number makes
// std::stoi throw, which fails the test.
int Number(const std::map<std::string, std::string>& bakery, const char* key, int fallback) {
    auto it = bakery.find(key);
    return it == bakery.end() ? fallback : std::stoi(it->second);
}

std::string CashText(const std::map<std::string, std::string>& bakery) {
    auto number = [&](const char* key, int fallback) { return Number(bakery, key, fallback); };
    // Widened before multiplying, since an int would overflow above 21,474,836 dollars. With no
    // money rows the sum is 500 * 100 + 0 = 50000 cents, the $500.00 the tests expect of a new
    // game.
    return Money::CentsString(int64_t(number("PlayerMoneyDollars", 500)) * 100 + number("PlayerMoneyCents", 0), true);
}

// One account on one store, served by `count` servers (PostgreSQL) or one (SQLite).
struct Accounts {
    // Declared first and so destroyed last: the servers go before the folder that holds their
    // SQLite store, the machines' data and their scripts.
    TempDir dir;
    // Start fills one of the two. An empty postgres is what makes StoreFlag and StoreValue choose
    // SQLite, so both are meaningful only after that choice is made.
    std::string sqlite, postgres;
    std::vector<std::unique_ptr<ServerProcess>> servers;

    // Returns false only when PostgreSQL was asked for and no instance is to be had, so the caller
    // can skip. A failed account or server start is recorded by the EXPECTs and still returns
    // true.
    bool Start(bool onPostgres, int count) {
        if (onPostgres) {
            PostgresInstance* instance = PostgresInstance::Shared();
            if (!instance) return false;
            postgres = instance->NewDatabase();
        } else {
            sqlite = (dir.Path() / "store.sqlite").string();
        }
        // The account goes into the store before a server opens it. The servers below get the same
        // store and the same iteration count.
        ServerCommand added = ServerCommand::Run({"account-add", "baker@example.com", "Baker Bob", "--verified",
                                                  "--hash-iterations", "1000", StoreFlag(), StoreValue()},
                                                 "correct horse\n");
        EXPECT_EQ(added.exitCode, 0) << added.output;
        for (int i = 0; i < count; ++i) {
            // Port 0 lets the system pick a free one, so several servers can run side by side;
            // Port() then tells which it was. They all share one store, which is how a copy sent
            // to one server shows up through another.
            servers.push_back(std::make_unique<ServerProcess>(
                std::vector<std::string>{"--port", "0", StoreFlag(), StoreValue(), "--hash-iterations", "1000"}));
            EXPECT_NE(servers.back()->Port(), 0);
        }
        return true;
    }
    std::string StoreFlag() const { return postgres.empty() ? "--store" : "--database"; }
    std::string StoreValue() const { return postgres.empty() ? sqlite : postgres; }
    // Wraps around, so a test can name machines' servers without knowing the count: with one
    // server Url(1) is 1 % 1 = server 0, with three it is the second. At least one server must
    // have started.
    std::string Url(size_t i) const { return servers[i % servers.size()]->BaseUrl(); }

    // The last machine's session is long quiet, so another may sign in (otherwise the
    // account counts as in use for 150 seconds).
    void QuietSessions() {
        // Goes to the store directly, beside the running servers. One of the two arguments is
        // empty, as Start left it.
        auto store = ServerStore::Open(sqlite, postgres);
        // A failed ASSERT leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(store.Ok()) << store.Error();
        ASSERT_TRUE((*store)->Database().Run("UPDATE sessions SET last_seen = 0").Ok());
    }
    std::string Saves() {
        return ServerCommand::Run({"account-saves", "baker@example.com", StoreFlag(), StoreValue()}).output;
    }
    int SaveCount() { return int(SaveIds().size()); }
    // Newest first.
    std::vector<int> SaveIds() {
        // Reads the numbers from the listing's text: a line counts when it begins with a digit,
        // and std::stoi stops at the first character after the number, so "12 Level 3" would give
        // 12. Other lines are passed over. Callers that use front() rely on at least one copy
        // being there.
        std::vector<int> ids;
        std::istringstream lines(Saves());
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) ids.push_back(std::stoi(line));
        return ids;
    }
};

// A machine is nothing but its data folder. Building a second Machine with the same name keeps the
// save and rewrites the settings, which is how a test points an existing game at other servers.
struct Machine {
    fs::path data;
    Machine(TempDir& dir, const std::string& name, const std::string& serverUrl, const std::string& savesUrl = {}) {
        data = dir.Path() / name;
        std::string settings = "{\"serverUrl\": \"" + serverUrl + "\"";
        // Left out unless given, so sign-in and save copies can be sent to different servers.
        if (!savesUrl.empty()) settings += ", \"accountSavesUrl\": \"" + savesUrl + "\"";
        dir.Write(name + "/config/settings.json", settings + "}");
    }
    std::vector<std::string> Args(TempDir& dir, const std::string& script) const {
        // Named after the folder and placed beside it, e.g. "first-script.txt", so two machines do
        // not share a script; a machine's next run overwrites its own.
        const fs::path file = dir.Write(data.filename().string() + "-script.txt", script);
        return {"--headless", "--login", "--seed", "5", "--data-dir", data.string(), "--script", file.string()};
    }
    ProgramRun Play(TempDir& dir, const std::string& script) const {
        std::string line;
        for (const std::string& arg : Args(dir, script)) line += arg + " ";
        // Qualified because a plain Bakery here would find the function above that reads a save.
        return bakery::test::Bakery(line);
    }
    fs::path Save() const { return data / "save.sqlite"; }
};

// The whole journey on either store: the first machine bakes and exits, the second signs in, is
// asked, takes the account's copy and must end up with the same bakery.
void PlayOnOneThenTheOther(bool onPostgres) {
    Accounts accounts;
    if (!accounts.Start(onPostgres, onPostgres ? 3 : 1))
        GTEST_SKIP() << "PostgreSQL cases skipped: " << PostgresInstance::Problem();
    // On PostgreSQL each machine reaches another server; the second sends its copies to a third.
    const Machine first(accounts.dir, "first", accounts.Url(0));
    // With one server, Url(1) wraps to the server the first machine uses.
    const Machine second(accounts.dir, "second", accounts.Url(1), onPostgres ? accounts.Url(2) : "");

    const ProgramRun played = first.Play(accounts.dir, std::string(kSignIn) + kFirstBake);
    ASSERT_EQ(played.code, 0) << played.output;
    const auto bakery = Bakery(first.Save());
    ASSERT_EQ(bakery.count("InventoryBakery1ItemHash"), 1u) << "goods on the shelves";
    // The cash must differ from a new game's, or the money check after the restore would pass even
    // if nothing had been restored.
    ASSERT_NE(CashText(bakery), "$500.00");
    EXPECT_EQ(accounts.SaveCount(), 2) << "one at the first start, one at exit\n" << accounts.Saves();

    accounts.QuietSessions();
    // Built at run time from the first machine's save, so the script expects the very cash and
    // goods that were baked. ButtonR takes the account's copy; the other tests press ButtonL to
    // keep this machine's game.
    const std::string take = std::string(kSignIn) +
                             "expect-text Main/PopupManager/Panel/TitleBar/Label Two bakeries\n"
                             "state\n"
                             "tap Main/PopupManager/Panel/ButtonR\n"
                             "wait 3\n"
                             "expect-log Save restored\n"
                             "expect-text Main/TopBar/MoneyBar/Money " +
                             CashText(bakery) +
                             "\n"
                             "expect-pref InventoryBakery1ItemHash " +
                             bakery.at("InventoryBakery1ItemHash") +
                             "\n"
                             "tap Main/Backups/Screen/Panel/Close\n"
                             "wait 5\n";
    const ProgramRun restored = second.Play(accounts.dir, take);
    ASSERT_EQ(restored.code, 0) << restored.output;
    EXPECT_NE(restored.output.find("This machine: "), std::string::npos) << restored.output;
    // The doubled backslash is meant: the state output shows a line break inside a text as a
    // backslash and an n, and that is what is searched for.
    EXPECT_NE(restored.output.find("Level 1, $500.00, 0 min played\\nYour account: "), std::string::npos)
        << "the question shows this machine's new game";
    EXPECT_NE(
        restored.output.find("Level " + std::to_string(Number(bakery, "PlayerLevel", 1)) + ", " + CashText(bakery)),
        std::string::npos)
        << "and the account's";
    // Compares whole maps, so a stack of goods that is missing, extra or of another size fails as
    // surely as wrong cash.
    EXPECT_EQ(Bakery(second.Save()), bakery) << "the same cash, level and goods";
    // This machine's own game before the restore is a backup now.
    EXPECT_FALSE(fs::is_empty(second.data / "backups"));
    EXPECT_EQ(accounts.SaveCount(), 3) << "the second machine's copy went up on top\n" << accounts.Saves();
    // The copies must show in the logs of the servers the machines were pointed at, index 0 for
    // the first and 2 for the second, so the restore had to travel through the shared database and
    // not through one server's memory.
    if (onPostgres) {
        EXPECT_FALSE(accounts.servers[0]->NextLine("save upload: user 1 kept", 1).empty());
        EXPECT_FALSE(accounts.servers[2]->NextLine("save upload: user 1 kept", 1).empty()) << "the third server";
        EXPECT_TRUE(accounts.servers[1]->NextLine("save upload", 0.2).empty()) << "the second only signs in";
    }
}

TEST(AccountSync, PlayOnOneMachineExitAndTheOtherTakesTheBakeryOnSqlite) { PlayOnOneThenTheOther(false); }

TEST(AccountSync, PlayOnOneMachineExitAndTheOtherTakesTheBakeryOnThreeServersOverPostgres) {
    PlayOnOneThenTheOther(true);
}

// Keeping one's own game must add to the account, not replace: each machine in turn answers with
// ButtonL, and afterwards both machines' copies have to be listed.
TEST(AccountSync, TwoMachinesThatBothPlayedSinceTheLastCopyAreAskedAndBothGamesAreKept) {
    Accounts accounts;
    // The result can be ignored, since on SQLite Start has no path that returns false.
    accounts.Start(false, 1);
    const Machine first(accounts.dir, "first", accounts.Url(0));
    const Machine second(accounts.dir, "second", accounts.Url(0));
    ASSERT_EQ(first.Play(accounts.dir, std::string(kSignIn) + kFirstBake).code, 0);
    accounts.QuietSessions();
    // The second machine keeps its own new game and plays it.
    const ProgramRun kept = second.Play(accounts.dir,
                                        std::string(kSignIn) + "tap Main/PopupManager/Panel/ButtonL\nwait 20\n");
    ASSERT_EQ(kept.code, 0) << kept.output;
    // The newest copy at this point is the one the second machine sent, and its number is looked
    // for again at the end.
    const int theirs = accounts.SaveIds().front();

    // The first machine plays on signed out (the account never hears of it), then signs in.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(first.Save().c_str(), &db), SQLITE_OK);
        // Removes the stored sign-in, so the next run stops at the form that kSignIn fills in. The
        // game has exited by now, and the handle is closed before the save is read again.
        sqlite3_exec(db, "DELETE FROM prefs WHERE key = 'PassKey'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Taken before the run that asks, to show that ButtonL changes nothing in the cash, level or
    // goods.
    const auto before = Bakery(first.Save());
    accounts.QuietSessions();
    const ProgramRun asked = first.Play(
        accounts.dir, std::string(kSignIn) + "expect-text Main/PopupManager/Panel/TitleBar/Label Two bakeries\n"
                                             "tap Main/PopupManager/Panel/ButtonL\nwait 3\n");
    ASSERT_EQ(asked.code, 0) << asked.output;
    EXPECT_EQ(Bakery(first.Save()), before) << "this machine's game, as it was";
    const std::vector<int> ids = accounts.SaveIds();
    // Later copies get higher numbers, so a greater front means a new upload; the next check finds
    // the other machine's number still in the list.
    EXPECT_GT(ids.front(), theirs) << "its copy on top\n" << accounts.Saves();
    EXPECT_NE(std::find(ids.begin(), ids.end(), theirs), ids.end()) << "the other machine's still there";
}

TEST(AccountSync, AnAccountOutOfReachIsASmallStatusNeverAPopup) {
    Accounts accounts;
    accounts.Start(false, 1);
    // Only the saves address points at a port where nobody listens. Sign-in still reaches the real
    // server, so the failure is confined to the account's copies.
    const Machine machine(accounts.dir, "first", accounts.Url(0),
                          "http://127.0.0.1:" + std::to_string(RawHttp::ClosedPort()));
    const ProgramRun run = machine.Play(accounts.dir, std::string(kSignIn) +
                                                          "wait-text 5 Main/AccountSync Your account cannot be reached "
                                                          "now; trying again soon.\n"
                                                          "expect-active Main/PopupManager/Panel off\n"
                                                          "wait 3\n");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(accounts.SaveCount(), 0) << "nothing goes up before the account was seen";
}

TEST(AccountSync, TheBackupsScreenListsTheAccountsCopiesAndRestoresOne) {
    Accounts accounts;
    accounts.Start(false, 1);
    const Machine first(accounts.dir, "first", accounts.Url(0));
    const Machine second(accounts.dir, "second", accounts.Url(0));
    ASSERT_EQ(first.Play(accounts.dir, std::string(kSignIn) + kFirstBake).code, 0);
    const auto bakery = Bakery(first.Save());
    accounts.QuietSessions();
    // The account holds three copies when the list opens: Row0 is the new game this machine just
    // kept, Row1 the first machine's copy from its exit, Row2 the one from its first start. Row3
    // must therefore be off, and Row1 is the one with the baked goods.
    const std::string script = std::string(kSignIn) +
                               "tap Main/PopupManager/Panel/ButtonL\n"
                               "wait 2\n"
                               "tap Main/TopBar/MoneyBar/Menu\n"
                               "wait 1\n"
                               "tap Main/Menu/Panel/Backups\n"
                               "wait 1\n"
                               "tap Main/Backups/Screen/Panel/Source\n"
                               "wait 1\n"
                               "expect-text Main/Backups/Screen/Panel/TitleBar/Label Account Copies\n"
                               "expect-text Main/Backups/Screen/Panel/Rows/Row0/Cash $500.00\n"
                               "expect-text Main/Backups/Screen/Panel/Rows/Row1/Cash " +
                               CashText(bakery) +
                               "\n"
                               "expect-active Main/Backups/Screen/Panel/Rows/Row3 off\n"
                               "tap Main/Backups/Screen/Panel/Rows/Row1\n"
                               "tap Main/Backups/Screen/Panel/Restore\n"
                               "wait 1\n"
                               "tap Main/Backups/Screen/Panel/Confirm/Card/Yes\n"
                               "wait 3\n"
                               "expect-text Main/TopBar/MoneyBar/Money " +
                               CashText(bakery) +
                               "\n"
                               "tap Main/Backups/Screen/Panel/Close\n"
                               "wait 2\n";
    const ProgramRun run = second.Play(accounts.dir, script);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(Bakery(second.Save()), bakery) << run.output;
    // The older copy it took went up as the account's newest, and the next start
    // asks nothing and plays on.
    const std::string listed = accounts.Saves();
    // The listing's first line is the newest copy, so the text is cut at the first line break;
    // finding the cash further down would only prove the old copy is still there.
    EXPECT_NE(listed.substr(0, listed.find('\n')).find(CashText(bakery)), std::string::npos) << listed;
    accounts.QuietSessions();
    // No sign-in steps, because the previous run stored one. The popup panel must stay off, as
    // this machine's game and the account's newest copy now agree.
    const ProgramRun next = second.Play(accounts.dir, "wait 12\ntap Canvas/Card/Play\nwait 3\n"
                                                      "expect-active Main/PopupManager/Panel off\n");
    EXPECT_EQ(next.code, 0) << next.output;
}

TEST(AccountSync, AKillDuringAnUploadLosesNothingHereAndLeavesTheAccountsNewestGoodCopy) {
    Accounts accounts;
    accounts.Start(false, 1);
    const Machine first(accounts.dir, "first", accounts.Url(0));
    ASSERT_EQ(first.Play(accounts.dir, std::string(kSignIn) + kFirstBake).code, 0);
    // Kept as the full list, not just a count, so that the check after the kill notices a replaced
    // copy as well as an added or lost one.
    const std::vector<int> good = accounts.SaveIds();
    ASSERT_EQ(good.size(), 2u);
    const auto bakery = Bakery(first.Save());

    // The save services behind a server that passes the list on and takes uploads in
    // without ever answering, so the game is surely in the middle of one when it dies.
    ThreadedServer stalling;
    // Atomic because the routes run on the server's threads while the test polls and sets these
    // from its own.
    std::atomic<bool> uploading{false}, done{false};
    const int realPort = accounts.servers[0]->Port();
    // The list has to be answered truly: a game that cannot reach the account sends nothing up,
    // and there would be no upload to interrupt. If the real server does not answer, the game gets
    // a 502.
    stalling.Routes().Post("/AccountScripts/saveList.php", [&](const httplib::Request& req, httplib::Response& res) {
        httplib::Client real("127.0.0.1", realPort);
        auto answer = real.Post("/AccountScripts/saveList.php", req.body, req.get_header_value("Content-Type"));
        res.status = answer ? answer->status : 502;
        res.set_content(answer ? answer->body : "", "application/json");
    });
    stalling.Routes().Post("/AccountScripts/saveUpload.php", [&](const httplib::Request&, httplib::Response& res) {
        uploading = true;
        // Holds the request for at most 300 * 100 ms = 30 seconds, or until the test sets done.
        // The test notices the upload within about 50 ms, so the kill falls well inside that time.
        for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        res.status = 503;
    });
    // The same name as before, hence the same save and stored sign-in, with only the save services
    // moved to the stalling server.
    const Machine again(accounts.dir, "first", accounts.Url(0), stalling.Url(""));
    // A stored sign-in is used again, so the login screen goes on by itself.
    const pid_t game = StartQuietly([&] {
        std::vector<std::string> args = again.Args(accounts.dir, "wait 12\ntap Canvas/Card/Play\nwait 20\n");
        args.insert(args.begin(), std::string(BAKERY_BINARY_DIR) + "/bakery");
        return args;
    }());
    // Must stop the test here: kill() with 0 or a negative id would signal a whole group of
    // processes, the test's own among them.
    ASSERT_GT(game, 0);
    for (int i = 0; i < 300 && !uploading; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(uploading) << "the exit's upload began";
    // SIGKILL cannot be caught, so the game gets no chance to save or tidy up on its way out.
    kill(game, SIGKILL);
    int status = 0;
    // Waits until the process is truly gone, so nothing holds the save open when it is read below,
    // and no zombie is left.
    waitpid(game, &status, 0);
    // Lets the waiting upload route return at once instead of sleeping out its 30 seconds.
    done = true;

    EXPECT_TRUE(SaveFiles::Check(first.Save().string(), "PlayerNewGame")) << "the save is sound";
    EXPECT_EQ(Bakery(first.Save()), bakery) << "and holds the bakery";
    // The stalling route passes no upload on, so the account must list exactly the two copies from
    // before.
    EXPECT_EQ(accounts.SaveIds(), good) << "the account's copies as they were";

    // The next start, with the real services again, sends what the killed one could not.
    const Machine back(accounts.dir, "first", accounts.Url(0));
    // Rebuilding the machine dropped the stalling address from its settings. A newest number above
    // the old one proves that this start or its exit sent a copy.
    const ProgramRun next = back.Play(accounts.dir, "wait 12\ntap Canvas/Card/Play\nwait 5\n");
    ASSERT_EQ(next.code, 0) << next.output;
    EXPECT_GT(accounts.SaveIds().front(), good.front()) << accounts.Saves() << next.output;
}

} // namespace
