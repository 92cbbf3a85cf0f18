/*
 * Plays scripts against the built game program and checks both what it printed and what it left in
 * the save. ScriptedGame copies the content into a temporary folder, builds archives from it and
 * writes the settings; Play then fills in a script's placeholders and runs the program headless
 * with a fixed seed. Save opens the same save.sqlite that the run uses, so a test sets entries
 * before Play and reads results after it returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/storage/PreferenceStore.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using bakery::PreferenceStore;
using bakery::test::ProgramRun;
using bakery::test::TempDir;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    // A file that cannot be opened gives an empty string, not an error, so a misspelt script name
    // shows only in what the run does.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game as shipped plus the test-only oven shortcut in the kitchen, built into
// archives of its own; the program plays a script against one save, whose entries a
// test may set beforehand and read afterwards. Screenshots go to $BAKERY_SHOTS when
// set (to look at them), else into the run's folder.
class ScriptedGame {
public:
    explicit ScriptedGame(const std::string& settingsJson = "{}") {
        const fs::path content = dir_.Path() / "content";
        fs::copy(fs::path(BAKERY_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        // The work folder may be absent from the build tree. The error-code overload keeps a
        // failed copy from throwing, and the build below gets its --work path either way.
        std::error_code ignored;
        fs::copy(fs::path(BAKERY_BINARY_DIR) / "content-work", dir_.Path() / "work", fs::copy_options::recursive,
                 ignored);
        const std::string build = std::string(BAKERY_BINARY_DIR) + "/bakery-content --quiet --content " +
                                  content.string() + " --out " + Archives() + " --work " +
                                  (dir_.Path() / "work").string();
        // A constructor cannot use ASSERT, so a failed build is recorded here and the test still
        // goes on to its run.
        EXPECT_EQ(std::system(build.c_str()), 0) << build;
        nlohmann::json settings = nlohmann::json::parse(settingsJson);
        // Set after the test's own settings are parsed, so these two win over the same keys given
        // there. The server address stays on this machine and the archives are the ones just
        // built.
        settings["serverUrl"] = "http://127.0.0.1:1";
        settings["archiveBaseUrl"] = "file://" + Archives();
        dir_.Write("data/config/settings.json", settings.dump());
    }

    ProgramRun Play(const std::string& script, const std::map<std::string, std::string>& fill = {}) {
        std::string text = Slurp(fs::path(BAKERY_SOURCE_DIR) / "tests/scripts" / script);
        const char* shots = std::getenv("BAKERY_SHOTS");
        std::map<std::string, std::string> all = fill;
        // emplace keeps a SHOTS value the caller passed in fill; the environment and the run's
        // folder are only fallbacks.
        all.emplace("SHOTS", shots ? shots : dir_.Path().string());
        // The search goes on behind the inserted value, so a value that contains its own key is
        // not replaced again without end. Keys are handled in sorted order, and text put in by an
        // earlier key can still be changed by a later one.
        for (const auto& [key, value] : all)
            for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
                text.replace(at, key.size(), value);
        const fs::path file = dir_.Write("play-" + script, text);
        return bakery::test::Bakery("--headless --seed 7 --data-dir " + Data() + " --script " + file.string());
    }

    // The save between runs (the program must not be running).
    PreferenceStore Save() const { return PreferenceStore(Data() + "/save.sqlite"); }

private:
    std::string Data() const { return (dir_.Path() / "data").string(); }
    std::string Archives() const { return (dir_.Path() / "archives").string(); }

    TempDir dir_;
};

} // namespace

TEST(SpeedUpScript, TheFreeFirstBoostCutsTheOvenToFourSecondsAndSurvivesLeavingTheKitchen) {
    ScriptedGame game;
    const ProgramRun r = game.Play("speedup_free.txt");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(SpeedUpScript, ASkippedVideoGivesNothingAndUnpausesAWatchedOneRewards) {
    ScriptedGame game;
    // The store is a temporary that is gone at the end of this statement, so it is closed before
    // the program starts.
    game.Save().SetInt("PlayerNumberOfAdsWatched", 1);
    const ProgramRun r = game.Play("speedup_video.txt");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(SettingsScript, TheScreenSavesADragOnceAsksForARestartAndOpensTheMakersPages) {
    ScriptedGame game(R"({"websiteUrl": "https://maker.example"})");
    const ProgramRun r = game.Play("settings_screen.txt", {{"WEBSITE", "https://maker.example"}});
    ASSERT_EQ(r.code, 0) << r.output;
    size_t saves = 0;
    for (size_t at = r.output.find("Audio Settings Saved."); at != std::string::npos;
         at = r.output.find("Audio Settings Saved.", at + 1))
        ++saves;
    EXPECT_EQ(saves, 1u) << "the drag moves the slider ten times in a fifth of a second";
    // 60 / 270 is about 0.222, so about 0.278 is expected. The fallback of -1 makes a missing
    // entry fail too.
    EXPECT_NEAR(game.Save().GetFloat("PlayerMusicVolume", -1), 0.5 - 60.0 / 270, 0.01)
        << "dragged from the middle, 60 units of the 270-unit slider to the left";
    EXPECT_EQ(game.Save().GetInt("GraphicQuality", -1), 4);
}

TEST(SettingsScript, AResetStartsANewGameWithNothingOfTheOldOne) {
    ScriptedGame game;
    const ProgramRun r = game.Play("settings_reset.txt");
    ASSERT_EQ(r.code, 0) << r.output;
    PreferenceStore save = game.Save();
    // Asked by key and not by value, because a value read with a fallback could hide an entry left
    // over from the old game.
    for (const char* key : {"PlayerOven1Item", "PlayerOven1Time", "GraphicQuality", "PlayerSFXVolume"})
        EXPECT_FALSE(save.HasKey(key)) << key;
    EXPECT_EQ(save.GetInt("PlayerNewGame"), 1);
    EXPECT_EQ(save.GetInt("InventoryPantry1Quantity"), 108) << "the new game's pantry, nothing baked from it";
}
