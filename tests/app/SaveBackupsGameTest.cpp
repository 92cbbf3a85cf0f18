/*
 * Plays the backups screen of a game running in the test process and checks its labels against the
 * store and the files on disk. Most tests first let a short game set up a temporary data folder,
 * then start a second one there, whose start makes the backup to work with. They press the
 * screen's buttons by calling its methods and let game time pass before reading the results. The
 * store, the game controller and the browser launcher are reached through static access, so a
 * guard object surrounds each test. The folder-opening test needs no game and watches a small
 * script instead.
 */
#include <gtest/gtest.h>

#include "app/Game.h"
#include "core/BackupRow.h"
#include "core/GameController.h"
#include "core/GamePrefs.h"
#include "core/SaveBackupsScreen.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveBackups.h"
#include "platform/storage/SaveFiles.h"
#include "platform/system/Browser.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/GlobalStateGuard.h"
#include "support/InProcessGame.h"
#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

using namespace bakery;
using namespace bakery::test;
namespace fs = std::filesystem;

namespace {

// The game as the program runs it headless, on a data folder that outlives one run,
// brought to the bakery.
struct GameRun : InProcessGame {
    // HeadlessIn is static because it runs before the base class exists. The nine seconds of game
    // time bring the game past its start, so tests can use the scene at once.
    explicit GameRun(const fs::path& dataDir) : InProcessGame(HeadlessIn(dataDir)) { For(9); }
    static Options HeadlessIn(const fs::path& dataDir) {
        Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        options.seed = 7;
        return options;
    }
    void For(double seconds) { RunFor(seconds); }
    Scene& ActiveScene() { return *game->GetEngine().ActiveScene(); }
    SaveBackupsScreen& Backups() {
        auto* s = ActiveScene().FindFirst<SaveBackupsScreen>(true);
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // A missing label gives a text no test expects, so the comparison fails with a readable
    // message instead of a crash.
    std::string Status() {
        GameObject* o = ActiveScene().Find("Main/Backups/Screen/Panel/Status");
        Label* l = o ? o->GetComponent<Label>() : nullptr;
        return l ? l->GetText() : "<no status label>";
    }
    // The sign beside the status line, "" while it is hidden.
    std::string StatusSign() {
        GameObject* o = ActiveScene().Find("Main/Backups/Screen/Panel/StatusIcon");
        Image* i = o && o->ActiveInHierarchy() ? o->GetComponent<Image>() : nullptr;
        return i ? i->sprite : "";
    }
    // An object that does not exist counts as not shown, so a mistyped path would also satisfy an
    // EXPECT_FALSE.
    bool Shown(const char* path) {
        GameObject* o = ActiveScene().Find(path);
        return o && o->ActiveInHierarchy();
    }
};

// The guard is declared first and so destroyed last, after the folder is gone. The first game ends
// with the constructor, which frees the folder before a test starts its own game on it.
struct BackupsGame {
    GlobalStateGuard guard;
    TempDir dir;
    BackupsGame() {
        Log::SetEcho(false);
        // A first run sets the game up; the second start then has a game to back up.
        GameRun first(dir.Path());
        EXPECT_EQ(GamePrefs().GetInt("PlayerNewGame"), 1);
    }
};

// As the game reads it: a new game's cash is the default, not a stored value.
int StoredDollars() { return GamePrefs().GetInt("PlayerMoneyDollars", GameController::STARTING_CASH); }

TEST(SaveBackupsGame, RestoringWhilePlayingBringsBackTheBackupAndTheOldSessionWritesNothingOverIt) {
    BackupsGame g;
    GameRun run(g.dir.Path());
    ASSERT_EQ(SaveBackups::Current()->List().size(), 1u) << "the start's backup";
    const int backedUp = StoredDollars();
    ASSERT_EQ(backedUp, GameController::STARTING_CASH);

    GameController* game = GameController::SharedInstance();
    ASSERT_NE(game, nullptr);
    // Makes the running game differ from its backup: 500 dollars become 4821, so the two can be
    // told apart in the store and in the backups.
    game->playerMoney.addMoney(4321, 0);
    game->TriggerSave();
    run.For(1);
    ASSERT_EQ(StoredDollars(), backedUp + 4321);

    SaveBackupsScreen& screen = run.Backups();
    screen.ButtonOpen();
    ASSERT_TRUE(run.Shown("Main/Backups/Screen/Panel/Rows/Row0"));
    EXPECT_FALSE(run.Shown("Main/Backups/Screen/Panel/Rows/Row1"));
    GameObject* level = run.ActiveScene().Find("Main/Backups/Screen/Panel/Rows/Row0/Cash");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetComponent<Label>()->GetText(), "$500.00");
    GameObject* restore = run.ActiveScene().Find("Main/Backups/Screen/Panel/Restore");
    EXPECT_FALSE(restore->GetComponent<Button>()->IsInteractable()) << "nothing picked yet";
    screen.ButtonSelect(0);
    // Picking a row is what enables the restore button; the confirm panel is then a second step
    // before anything is written.
    EXPECT_TRUE(restore->GetComponent<Button>()->IsInteractable());
    screen.ButtonRestore();
    ASSERT_TRUE(run.Shown("Main/Backups/Screen/Panel/Confirm"));
    EXPECT_EQ(StoredDollars(), backedUp + 4321) << "asking changes nothing";
    screen.ButtonConfirm();
    // The restore must run once for both taps; the count of backups below would be 3 otherwise.
    screen.ButtonConfirm(); // the second tap of an impatient player
    run.For(1);

    EXPECT_EQ(StoredDollars(), backedUp);
    // The instance is fetched anew, since the restore restarts the game and the pointer taken
    // earlier belongs to the old session.
    GameController* restarted = GameController::SharedInstance();
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(restarted->playerMoney.dollars, backedUp);
    EXPECT_EQ(run.Status(), "Your game was restored. The game before it is the newest backup.");
    // Three autosaves later the old session's cash has not come back.
    run.For(31);
    EXPECT_EQ(StoredDollars(), backedUp);

    const std::vector<Snapshot> kept = SaveBackups::Current()->List();
    ASSERT_EQ(kept.size(), 2u) << "one backup per restore, not per tap";
    // The first entry is the newest backup, the game that the restore replaced, so it must hold
    // the 4821 dollars.
    Result<SaveFiles::IntegerEntries> replaced = SaveFiles::ReadIntegers(kept[0].path, {"PlayerMoneyDollars"});
    ASSERT_TRUE(replaced);
    ASSERT_EQ(replaced->count("PlayerMoneyDollars"), 1u);
    EXPECT_EQ(replaced->at("PlayerMoneyDollars"), backedUp + 4321);
}

TEST(SaveBackupsGame, ExportThenImportFromTheImportFolderAndRefuseADamagedOne) {
    BackupsGame g;
    GameRun run(g.dir.Path());
    SaveBackupsScreen& screen = run.Backups();
    screen.ButtonOpen();

    // No import folder has been made yet, so the button can only explain where a file should go.
    screen.ButtonImport();
    EXPECT_EQ(run.Status(), "Put a save file in the folder \"import\" of the save folder, then press Import.");
    EXPECT_EQ(run.StatusSign(), "status_problem");

    screen.ButtonExport();
    std::vector<fs::path> exported;
    for (const auto& e : fs::directory_iterator(g.dir.Path() / "exports")) exported.push_back(e.path());
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(run.Status(), "Exported to exports/" + exported[0].filename().string() + " in the save folder.");
    EXPECT_EQ(run.StatusSign(), "status_done");

    // Moves the game 77 dollars past the export, so a later import shows up as exactly that
    // difference.
    GameController::SharedInstance()->playerMoney.addMoney(77, 0);
    GameController::SharedInstance()->TriggerSave();
    run.For(1);
    const int richer = StoredDollars();

    // A damaged file is refused with its reason; the game plays on as it was.
    fs::create_directories(g.dir.Path() / "import");
    {
        // Cuts the export in half. The inner block closes both streams, so the bytes are on disk
        // before the import reads them.
        std::ifstream in(exported[0], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        bytes.resize(bytes.size() / 2);
        std::ofstream(g.dir.Path() / "import" / "broken.sqlite", std::ios::binary) << bytes;
    }
    screen.ButtonImport();
    EXPECT_EQ(run.Status(), "Import of broken.sqlite refused: The file is damaged. Nothing was changed.");
    EXPECT_EQ(run.StatusSign(), "status_problem");
    EXPECT_FALSE(run.Shown("Main/Backups/Screen/Panel/Confirm"));
    // With no import waiting, a confirm must do nothing; the refused file must not get in this
    // way.
    screen.ButtonConfirm();
    run.For(1);
    EXPECT_EQ(StoredDollars(), richer);
    EXPECT_EQ(GameController::SharedInstance()->playerMoney.dollars, richer);

    // The newest file of the folder is the one offered.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fs::copy_file(exported[0], g.dir.Path() / "import" / "good.sqlite");
    screen.ButtonImport();
    ASSERT_TRUE(run.Shown("Main/Backups/Screen/Panel/Confirm"));
    screen.ButtonConfirm();
    run.For(1);
    EXPECT_EQ(StoredDollars(), richer - 77);
    EXPECT_EQ(GameController::SharedInstance()->playerMoney.dollars, richer - 77);
}

TEST(SaveBackupsGame, ADamagedSaveAtStartOffersTheNewestGoodBackup) {
    BackupsGame g;
    { GameRun second(g.dir.Path()); } // its start backs up the game
    {
        // Overwrites the whole store with 9000 bytes that are no SQLite database.
        std::ofstream(g.dir.Path() / "save.sqlite", std::ios::binary | std::ios::trunc) << std::string(9000, '#');
        // SQLite's write-ahead files go as well, so that no earlier content can be recovered from
        // them.
        for (const char* companion : {"-wal", "-shm"})
            fs::remove(g.dir.Path() / ("save.sqlite" + std::string(companion)));
    }
    GameRun run(g.dir.Path());
    ASSERT_TRUE(run.Shown("Main/Backups/Screen/Panel/Damaged"));
    GameObject* detail = run.ActiveScene().Find("Main/Backups/Screen/Panel/Damaged/Card/Detail");
    const std::string offered = detail->GetComponent<Label>()->GetText();
    EXPECT_TRUE(offered.ends_with(" \u00b7 Level 1, $500.00")) << offered;
    // The text before the first middle dot is the backup's time, worded as the screen words it.
    EXPECT_EQ(offered.substr(0, offered.find(" \u00b7")),
              SaveBackupsScreen::SavedWhenText(SaveBackups::Current()->NewestGood()->takenAt));
    EXPECT_EQ(GamePrefs().GetInt("PlayerNewGame"), 1) << "the fresh store has its new game meanwhile";
    // A marker that exists only in the fresh store: once it is gone, the whole store was replaced
    // and not merged.
    GamePrefs().SetInt("FreshOnly", 1);

    run.Backups().ButtonRestoreNewest();
    run.For(1);
    EXPECT_FALSE(GamePrefs().HasKey("FreshOnly"));
    EXPECT_FALSE(run.Shown("Main/Backups/Screen/Panel/Damaged")) << "offered once";
    EXPECT_EQ(run.Status(), "Your game was restored. The game before it is the newest backup.");
}

TEST(SaveBackupsGame, TheSaveFolderOpensAsOneArgumentWithoutAShell) {
    GlobalStateGuard guard;
    TempDir dir;
    const fs::path record = dir.Path() / "argv.txt";
    // The script records the number of arguments and then each one. It writes to a temporary name
    // and renames it, so the wait below never sees a half-written record.
    const fs::path opener = dir.Write(
        "opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$RECORD.tmp\"\nmv \"$RECORD.tmp\" \"$RECORD\"\n");
    fs::permissions(opener, fs::perms::owner_all);
    // The launched script inherits this variable and learns from it where to write.
    setenv("RECORD", record.c_str(), 1);
    Browser::SetLauncher(opener.string());
    Browser::AllowLaunch(true);
    // A shell would split this name at the spaces and run "touch pwned"; passed as one argument it
    // arrives unchanged.
    const fs::path folder = dir.Path() / "my save; touch pwned $(id)";
    fs::create_directories(folder);

    Browser::OpenFolder(folder.string());
    // The opener runs on its own, so the test polls for its record, for about two seconds at most.
    for (int i = 0; i < 200 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, folder.string());
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(Browser::Opened().back(), folder.string());
    unsetenv("RECORD");
}

} // namespace

namespace {

// Where no file manager can be started, the button says so and where the save is,
// instead of doing nothing.
TEST(SaveBackupsGame, OpeningTheSaveFolderWithoutAnOpenerSaysWhereTheSaveIs) {
    BackupsGame g;
    GameRun run(g.dir.Path());
    // Nothing creates this file, so launching has to fail even though launches are allowed.
    Browser::SetLauncher((g.dir.Path() / "no-such-opener").string());
    Browser::AllowLaunch(true);
    run.Backups().ButtonOpenSaveFolder();
    run.For(0.5);
    ASSERT_TRUE(run.Shown("Main/PopupManager/Panel"));
    GameObject* text = run.ActiveScene().Find("Main/PopupManager/Panel/Text");
    const std::string said = text->GetComponent<Label>()->GetText();
    EXPECT_NE(said.find("could not be started"), std::string::npos) << said;
    // The message must name the absolute folder, which the player can find from anywhere.
    EXPECT_NE(said.find(fs::absolute(g.dir.Path()).string()), std::string::npos) << said;
    Browser::AllowLaunch(false);
}

} // namespace
