#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/storage/PreferenceStore.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using bakery::test::ProgramRun;
using bakery::test::TempDir;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Plays tests/scripts/NAME in a fresh save seeded with `save`, the words of `fill`
// replaced first.
ProgramRun Play(const std::string& name, const std::map<std::string, std::string>& fill = {},
                const std::map<std::string, int>& save = {}) {
    TempDir dir;
    dir.Write("data/config/settings.json", R"({"serverUrl": "http://127.0.0.1:1"})");
    if (!save.empty()) {
        bakery::PreferenceStore store((dir.Path() / "data/save.sqlite").string());
        for (const auto& [key, value] : save) store.SetInt(key, value);
    }
    std::string text = Slurp(fs::path(BAKERY_SOURCE_DIR) / "tests/scripts" / name);
    for (const auto& [word, value] : fill)
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + value.size()))
            text.replace(at, word.size(), value);
    const fs::path file = dir.Write("play-" + name, text);
    return bakery::test::Bakery("--headless --seed 7 --data-dir " + (dir.Path() / "data").string() + " --script " +
                                file.string());
}

} // namespace

TEST(FocusPlay, AFirstDayIsPlayedWithTheKeyboardAlone) {
    const ProgramRun r = Play("keys_first_day.txt");
    EXPECT_EQ(r.code, 0) << r.output;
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
        const ProgramRun r = Play("focus_popup_walk.txt", {{"DEVICE", d.device}, {"CLOSE", d.close}, {"PRESS", d.press}, {"HOLD", d.hold}},
                                  {{"PlayerUpgradesnack_fridge", 1}, {"PlayerLevel", 5}, {"PlayerExperience", 200}});
        EXPECT_EQ(r.code, 0) << d.device << ":\n" << r.output;
    }
}
