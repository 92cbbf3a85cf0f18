#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/storage/PreferenceStore.h"
#include "support/PngPixels.h"
#include "support/ProgramRun.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "support/ThreadedServer.h"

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
    // dir_ is declared before shots_ and is therefore ready when the picture folder is derived
    // from it. The settings go under data, the folder that Play hands to the program.
    explicit Tour(const std::string& settingsJson)
        : shots_(std::getenv("BAKERY_SHOTS") ? fs::path(std::getenv("BAKERY_SHOTS")) : dir_.Path() / "shots") {
        fs::create_directories(shots_);
        dir_.Write("data/config/settings.json", settingsJson);
    }

    // Plays tests/scripts/NAME with SHOTS standing for the pictures' folder; returns
    // the run and, in `names`, the pictures the script asks for, in order.
    // The seed decides the customers a tour meets; a tour's waits are written for its seed.
    ProgramRun Play(const std::string& script, std::vector<std::string>& names, int seed = 7) {
        std::string text = Slurp(fs::path(BAKERY_SOURCE_DIR) / "tests/scripts" / script);
        const std::string marker = "screenshot SHOTS/";
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
            const size_t from = at + marker.size();
            names.push_back(text.substr(from, text.find('\n', from) - from));
        }
        for (size_t at = text.find("SHOTS"); at != std::string::npos; at = text.find("SHOTS", at + 1))
            text.replace(at, 5, shots_.string());
        const fs::path file = dir_.Write("play-" + script, text);
        return bakery::test::Bakery("--headless --seed " + std::to_string(seed) + " --data-dir " +
                                    (dir_.Path() / "data").string() + " --script " + file.string());
    }

    // Entries of the save before the first start, for a game some days in.
    void Seed(const std::map<std::string, int>& entries) const {
        // The store is a local and closes when Seed returns, before the program opens the same
        // file. Call this before Play, or the program will have started without the entries.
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
        std::string error;
        const auto png = PngPixels::ReadFile((folder / name).string(), &error);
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

// The build's archives served from a thread, except that one of them is held back:
// its answer never starts, or stops halfway through its body, until the test ends.
class HeldBackArchives {
public:
    HeldBackArchives(std::string heldBack, bool halfway) {
        server_.Routes().Get(R"(/bakery/1/Android/(.+))", [this, heldBack, halfway](const httplib::Request& req,
                                                                                    httplib::Response& res) {
            const std::string name = req.matches[1];
            const std::string body = Slurp(fs::path(BAKERY_BINARY_DIR) / "archives/bakery/1/Android" / name);
            if (name != heldBack) {
                res.set_content(body, "application/octet-stream");
                return;
            }
            if (!halfway) {
                Hold();
                res.status = 503;
                return;
            }
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [this, body](size_t offset, size_t length, httplib::DataSink& sink) {
                                         if (offset >= body.size() / 2) {
                                             Hold();
                                             return false;
                                         }
                                         const size_t n = std::min(length, body.size() / 2 - offset);
                                         return sink.write(body.data() + offset, n);
                                     });
        });
    }
    ~HeldBackArchives() { released_ = true; }

    std::string Url() const { return server_.Url(""); }

private:
    void Hold() {
        while (!released_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Declared before the server and so destroyed after it: handlers may still read the flag while
    // the server shuts down.
    std::atomic<bool> released_ = false;
    bakery::test::ThreadedServer server_;
};

} // namespace

TEST(ScreensTour, EveryScreenAndPopupOfANewGameIsReachedAndPictured) {
    Tour tour(R"({"serverUrl": "http://127.0.0.1:1"})");
    std::vector<std::string> names;
    const ProgramRun r = tour.Play("screens_tour.txt", names, 3);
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
    // These entries give the tour a filled tip jar, 12 dollars and 30 cents, and the other floor
    // extras from its first frame, so the script need not play its way to them.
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
    // The archives are looked for in a folder that does not exist, so loading fails without any
    // network. The run must still end with 0, because showing the reason is the expected outcome.
    Tour tour(R"({"serverUrl": "http://127.0.0.1:1", "archiveBaseUrl": "file:///nonexistent-bakery-archives"})");
    std::vector<std::string> names;
    const ProgramRun r = tour.Play("screens_loading_failed.txt", names);
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_EQ(names.size(), 1u);
    ExpectDistinctFrames(tour.Shots(), names);
}

// The two panels of the loading screen while the content is on its way: waiting for
// the manifest, and halfway through the fifth archive with four rolls baked.
TEST(ScreensTour, TheLoadingScreenFillsItsBarAsTheContentComes) {
    // "Android" is held back from its first byte, "prefabs" from the middle of its body. The names
    // must match the path after /Android/ exactly, or nothing would be held.
    for (const auto& [script, heldBack, halfway] :
         {std::tuple{"screens_loading.txt", "Android", false}, {"screens_downloading.txt", "prefabs", true}}) {
        SCOPED_TRACE(script);
        // Declared before the tour because its address goes into the settings. Each round has its
        // own server, and with it a fresh flag.
        HeldBackArchives archives(heldBack, halfway);
        Tour tour(R"({"serverUrl": "http://127.0.0.1:1", "archiveBaseUrl": ")" + archives.Url() + "\"}");
        std::vector<std::string> names;
        const ProgramRun r = tour.Play(script, names);
        ASSERT_EQ(r.code, 0) << r.output;
        ASSERT_EQ(names.size(), 1u);
        ExpectDistinctFrames(tour.Shots(), names);
    }
}

TEST(ScreensTour, TheSplashSaysTheCacheWasClearedAndShowsTheMakersMessage) {
    // Port 0 lets the system choose a free port. The settings can therefore only be written once
    // the server is up and its address is known.
    bakery::test::ServerProcess server({"--port", "0", "--archives", BAKERY_BINARY_DIR "/archives", "--notification",
                                        "New this week: lemon juice from the tree by the counter!"});
    ASSERT_NE(server.Port(), 0) << "bakery-server did not start";
    Tour tour(R"({"serverUrl": ")" + server.BaseUrl() + "\"}");
    std::vector<std::string> names;
    const ProgramRun r = tour.Play("screens_splash_notice.txt", names);
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_EQ(names.size(), 2u);
    ExpectDistinctFrames(tour.Shots(), names);
}
