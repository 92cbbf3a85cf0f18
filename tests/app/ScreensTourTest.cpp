#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/PreferenceStore.h"
#include "support/PngPixels.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using bakery::test::PngPixels;
using bakery::test::ProgramRun;
using bakery::test::TempDir;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The tours write their pictures into $BAKERY_SHOTS when it is set (scripts/screenshots
// points it at docs/screenshots), else into the run's own folder.
class Tour {
public:
    explicit Tour(const std::string& settingsJson)
        : shots_(std::getenv("BAKERY_SHOTS") ? fs::path(std::getenv("BAKERY_SHOTS")) : dir_.Path() / "shots") {
        fs::create_directories(shots_);
        dir_.Write("data/config/settings.json", settingsJson);
    }

    // Plays tests/scripts/NAME with SHOTS standing for the pictures' folder; returns
    // the run and, in `names`, the pictures the script asks for, in order.
    ProgramRun Play(const std::string& script, std::vector<std::string>& names) {
        std::string text = Slurp(fs::path(BAKERY_SOURCE_DIR) / "tests/scripts" / script);
        const std::string marker = "screenshot SHOTS/";
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
            const size_t from = at + marker.size();
            names.push_back(text.substr(from, text.find('\n', from) - from));
        }
        for (size_t at = text.find("SHOTS"); at != std::string::npos; at = text.find("SHOTS", at + 1))
            text.replace(at, 5, shots_.string());
        const fs::path file = dir_.Write("play-" + script, text);
        return bakery::test::Bakery("--headless --seed 7 --data-dir " + (dir_.Path() / "data").string() +
                                    " --script " + file.string());
    }

    // Entries of the save before the first start, for a game some days in.
    void Seed(const std::map<std::string, int>& entries) const {
        bakery::PreferenceStore store((dir_.Path() / "data/save.sqlite").string());
        for (const auto& [key, value] : entries) store.SetInt(key, value);
    }

    const fs::path& Shots() const { return shots_; }

private:
    TempDir dir_;
    fs::path shots_;
};

// Each picture is a whole 800 x 480 frame with something drawn on it, and no two are
// alike: a tap that opened nothing would leave the same frame twice.
void ExpectDistinctFrames(const fs::path& folder, const std::vector<std::string>& names) {
    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string bytes = Slurp(folder / name);
        std::string error;
        const auto png = PngPixels::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), &error);
        ASSERT_TRUE(png) << error;
        EXPECT_EQ(png->Width(), 800u);
        EXPECT_EQ(png->Height(), 480u);
        const std::vector<std::uint8_t>& rgba = png->Bytes();
        std::set<std::uint32_t> colours;
        for (size_t i = 0; i + 3 < rgba.size() && colours.size() < 64; i += 4 * 97)
            colours.insert(std::uint32_t(rgba[i]) << 16 | std::uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
        EXPECT_GE(colours.size(), 5u) << "an all but empty frame";
        for (const auto& [x, y] : {std::pair{0u, 0u}, {799u, 0u}, {0u, 479u}, {799u, 479u}, {400u, 240u}})
            EXPECT_EQ(png->Alpha(x, y), 255) << "the screen is opaque at " << x << "," << y;
        const auto [it, fresh] = seen.emplace(rgba, name);
        EXPECT_TRUE(fresh) << "the same frame as " << it->second;
    }
}

} // namespace

TEST(ScreensTour, EveryScreenAndPopupOfANewGameIsReachedAndPictured) {
    Tour tour(R"({"serverUrl": "http://127.0.0.1:1"})");
    std::vector<std::string> names;
    const ProgramRun r = tour.Play("screens_tour.txt", names);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_GE(names.size(), 30u) << "the tour lost some of its stops";
    ExpectDistinctFrames(tour.Shots(), names);
}

TEST(ScreensTour, ABakeryDaysInShowsItsLevelUpPopupsAndThePriceEditor) {
    Tour tour(R"({"serverUrl": "http://127.0.0.1:1"})");
    // 10 experience short of level 4, where a chosen category gains a recipe.
    tour.Seed({{"PlayerLevel", 3}, {"PlayerExperience", 190}});
    std::vector<std::string> names;
    const ProgramRun r = tour.Play("screens_tour_later.txt", names);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_GE(names.size(), 6u) << "the tour lost some of its stops";
    ExpectDistinctFrames(tour.Shots(), names);
}

TEST(ScreensTour, TheFloorsExtrasAreCollectedAndRestocked) {
    Tour tour(R"({"serverUrl": "http://127.0.0.1:1"})");
    tour.Seed({{"PlayerTipJarDollars", 12},
               {"PlayerTipJarCents", 30},
               {"PlayerTreeLemons", 1800},
               {"PlayerUpgradesnack_fridge", 1},
               {"PlayerLevel", 5}});
    std::vector<std::string> names;
    const ProgramRun r = tour.Play("screens_tour_floor.txt", names);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_GE(names.size(), 6u) << "the tour lost some of its stops";
    ExpectDistinctFrames(tour.Shots(), names);
}

TEST(ScreensTour, TheLoadingScreenShowsWhyTheContentDidNotCome) {
    Tour tour(R"({"serverUrl": "http://127.0.0.1:1", "archiveBaseUrl": "file:///nonexistent-bakery-archives"})");
    std::vector<std::string> names;
    const ProgramRun r = tour.Play("screens_loading_failed.txt", names);
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_EQ(names.size(), 1u);
    ExpectDistinctFrames(tour.Shots(), names);
}
