// Every saved key of the player's progress is spelled once, in its owner's table, read
// from the files themselves so that a key written anywhere else fails here with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The owners' key tables: the session's values with their defaults, and each other
// owner's keys, or the one small function that builds them, beside its class.
const std::set<std::string> kKeyTables = {
    "core/SessionKeys.h",
    "catalog/BakedItem.h",
    "catalog/Upgrade.h",
    "kitchen/Oven.h",
    "bakery/OrderReceipt.h",
    "bakery/GuideIndicator.h",
    "bakery/Slot.h",
    "ui/Accessibility.h",
    "ui/ImageCycle.h",
    "ui/SoundManager.h",
    "customization/ThemeGroup.h",
    "core/PendingGrants.h",
    "online/account/SaveSyncKeys.h",
};

// A literal that starts a key: "Player" and more of a name ("Player" alone is the prefix
// constant, "Player data" is prose).
std::vector<std::string> KeysOutsideTables(const fs::path& src, const std::set<std::string>& tables) {
    static const std::regex kKey(R"re("Player[A-Za-z0-9_][^"]*")re");
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        if (tables.count(file)) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            // A key named in a comment is documentation, not a second spelling.
            const size_t comment = text.find("//");
            if (comment != std::string::npos) text.resize(comment);
            for (std::sregex_iterator m(text.begin(), text.end(), kKey), end; m != end; ++m)
                out.push_back(file + ":" + std::to_string(n) + " spells the key " + m->str() + " outside a key table");
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(SavedKeys, EveryKeyStandsInItsOwnersTable) {
    const fs::path src = fs::path(BAKERY_SOURCE_DIR) / "src";
    for (const std::string& table : kKeyTables) EXPECT_TRUE(fs::exists(src / table)) << table << " is listed but gone";
    for (const std::string& stray : KeysOutsideTables(src, kKeyTables)) ADD_FAILURE() << stray;
}

TEST(SavedKeys, AKeyOutsideATableIsReportedWithItsLine) {
    bakery::test::TempDir dir;
    dir.Write("src/core/SessionKeys.h", "inline constexpr SavedInt MoneyCents{\"PlayerMoneyCents\", 0};\n");
    dir.Write("src/core/SaveBackupsScreen.cpp", "// reads \"PlayerLevel\" for the summary\n"
                                                "int64_t d = value(\"PlayerMoneyDollars\", 500);\n");
    dir.Write("src/bakery/TreeLemon.cpp",
              "Log::Info(\"Player data\");\nstd::string k = std::string(\"Player\") + key;\n"
              "Set(\"Player_\" + group); Set(\"PlayerOven1Time\");\n");
    dir.Write("src/bakery/Notes.txt", "\"PlayerNotAKeyFile\"\n");
    const std::vector<std::string> want = {
        "bakery/TreeLemon.cpp:3 spells the key \"PlayerOven1Time\" outside a key table",
        "bakery/TreeLemon.cpp:3 spells the key \"Player_\" outside a key table",
        "core/SaveBackupsScreen.cpp:2 spells the key \"PlayerMoneyDollars\" outside a key table",
    };
    EXPECT_EQ(KeysOutsideTables(dir.Path() / "src", {"core/SessionKeys.h"}), want);
}
