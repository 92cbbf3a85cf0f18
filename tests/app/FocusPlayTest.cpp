/*
 * Plays scripts through the real program, headless, with keys alone or a gamepad alone, and takes
 * exit code 0 as proof that the whole walk worked. Play prepares a folder, an optional save and a
 * filled-in copy of the script, then runs the program on them. One script serves both devices
 * because its placeholder words are replaced by each device's commands. The first-day keyboard
 * test also counts focus frame pixels in the pictures its script takes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/storage/PreferenceStore.h"
#include "support/PngPixels.h"
#include "support/ProgramRun.h"
#include "support/SaveMaker.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using bakery::test::FileBytes;
using bakery::test::PngPixels;
using bakery::test::ProgramRun;
using bakery::test::TempDir;

namespace {

// Plays tests/scripts/NAME in a fresh save seeded with `save`, the words of `fill`
// replaced first.
ProgramRun Play(const std::string& name, const std::map<std::string, std::string>& fill = {},
                const std::map<std::string, int>& save = {}, const std::string& options = "") {
    TempDir dir;
    // The server address points back at the same machine, so a run does not depend on an outside
    // server.
    dir.Write("data/config/settings.json", R"({"serverUrl": "http://127.0.0.1:1"})");
    if (!save.empty()) {
        // The store lives only inside this block, so it is destroyed before the program starts on
        // the same save file.
        bakery::PreferenceStore store((dir.Path() / "data/save.sqlite").string());
        for (const auto& [key, value] : save) store.SetInt(key, value);
    }
    std::string text = FileBytes((fs::path(BAKERY_SOURCE_DIR) / "tests/scripts" / name).string());
    // The search goes on after the inserted value, so a value containing its own word is not
    // replaced again without end. Words match anywhere, case included, and are taken in
    // alphabetical order; a later word would also be replaced inside an earlier value.
    for (const auto& [word, value] : fill)
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + value.size()))
            text.replace(at, word.size(), value);
    const fs::path file = dir.Write("play-" + name, text);
    // The extra options are joined on directly, so they must begin with a space, as " --login"
    // does.
    return bakery::test::Bakery("--headless --seed 7" + options + " --data-dir " + (dir.Path() / "data").string() +
                                " --script " + file.string());
}

} // namespace

// Pixels of the focus frame's gold band in a picture of the screen.
size_t RingPixels(const fs::path& png) {
    std::string error;
    const auto pixels = PngPixels::ReadFile(png.string(), &error);
    EXPECT_TRUE(pixels) << png << ": " << error;
    // A function that returns a value cannot use ASSERT, so the failure is recorded above and 0 is
    // returned before the missing picture is read.
    if (!pixels) return 0;
    size_t n = 0;
    const auto& rgba = pixels->Bytes();
    // Four bytes make a pixel, and the fourth is ignored. Each colour may be off by 2, so green
    // counts from 199 to 203; each match adds 1.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        n += std::abs(rgba[i] - 255) <= 2 && std::abs(rgba[i + 1] - 201) <= 2 && std::abs(rgba[i + 2] - 74) <= 2;
    return n;
}

TEST(FocusPlay, AFirstDayIsPlayedWithTheKeyboardAloneTheRingOnEachScreen) {
    // $BAKERY_SHOTS keeps the pictures (scripts/screenshots), else the run's folder does.
    TempDir dir;
    const char* kept = std::getenv("BAKERY_SHOTS");
    const fs::path shots = kept ? fs::path(kept) : dir.Path();
    const ProgramRun r = Play("keys_first_day.txt", {{"SHOTS", shots.string()}});
    // Stops here on a failed play, whose pictures may not exist. At one pixel per unit the
    // smallest frame has at least 4 x 40 x 4 = 640 band pixels, which leaves room above the limit
    // of 500.
    ASSERT_EQ(r.code, 0) << r.output;
    // A frame round a control of at least 40 x 40 units, its band 4 units wide.
    for (const char* picture : {"focus-shop.png", "focus-cookbook.png", "focus-popup.png"})
        EXPECT_GT(RingPixels(shots / picture), 500u) << picture;
}

TEST(FocusPlay, AFirstDayIsPlayedWithAGamepadAlone) {
    const ProgramRun r = Play("pad_first_day.txt");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(FocusPlay, EveryPopupIsWalkedAndLeftWithKeysAndWithThePad) {
    const struct {
        const char* device;
        const char* close;
        const char* press;
        const char* hold;
    } devices[] = {{"keys", "key Escape", "key Return", "hold-key Return"},
                   {"pad", "button b", "button a", "hold-button a"}};
    for (const auto& d : devices) {
        // Each device gets its own folder and the same starting save, so what the keys change does
        // not carry over to the pad.
        const ProgramRun r = Play("focus_popup_walk.txt",
                                  {{"DEVICE", d.device}, {"CLOSE", d.close}, {"PRESS", d.press}, {"HOLD", d.hold}},
                                  {{"PlayerUpgradesnack_fridge", 1},
                                   {"PlayerLevel", 5},
                                   {"PlayerExperience", 200},
                                   {"PlayerNumberOfAdsWatched", 1}});
        EXPECT_EQ(r.code, 0) << d.device << ":\n" << r.output;
    }
}

TEST(FocusPlay, TheSignInIsWalkedWithKeysAndWithThePad) {
    const struct {
        const char *device, *press, *next;
    } devices[] = {{"keys", "key Return", "key Tab"}, {"pad", "button a", "button dpdown"}};
    for (const auto& d : devices) {
        // The empty map means no save is written; it is spelled out only to reach the options
        // argument after it.
        const ProgramRun r = Play("focus_login_walk.txt", {{"DEVICE", d.device}, {"PRESS", d.press}, {"NEXT", d.next}},
                                  {}, " --login");
        EXPECT_EQ(r.code, 0) << d.device << ":\n" << r.output;
    }
}
