/*
 * Runs whole games inside the test process and follows them from the splash to the main scene,
 * with servers that answer, refuse, stay silent or send bad content. A StartUp holds a temporary
 * folder, an optional server process and the game; a test launches with settings written into that
 * folder, then steps frames until a scene, a panel or a log line shows the outcome. The folder
 * outlives the game object, so resetting the game and launching again plays a second start on the
 * first one's cache. ServedContent puts a server over a private copy of the archives, which a test
 * may then alter. The log, the screen size and the data folder override belong to the process, so
 * they are cleared or put back around the runs.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/ServerProcess.h"
#include "support/ZipBytes.h"
#include "support/TempDir.h"
#include "app/Game.h"
#include "online/AssetManager.h"
#include "platform/content/Archive.h"
#include "platform/content/ArchiveManifest.h"
#include "platform/content/ContentHash.h"
#include "platform/ui/Label.h"
#include "online/SplashController.h"
#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace bakery;
using namespace bakery::test;
namespace fs = std::filesystem;

namespace {

// The build's own archives, shared by the tests that serve them. A test that needs to alter them
// works on a copy, as ServedContent does.
const fs::path kArchives = fs::path(BAKERY_BINARY_DIR) / "archives";

// A real game in this process against a real server, with its own data folder.
struct StartUp {
    // Declared first so that it is destroyed last: the server and the game may still have files
    // open in here while they shut down.
    TempDir dir;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<Game> game;

    // The log outlives a test, so it is cleared here; otherwise a line left by an earlier game
    // could satisfy a Log::Contains check.
    explicit StartUp(const std::string& notification = "", bool withServer = true) {
        Log::Clear();
        if (withServer) StartServer(notification);
    }
    // The game goes first, while the override still stands, so that its shutdown does not run with
    // the data folder already switched back.
    ~StartUp() {
        game.reset();
        Paths::SetDataDirOverride("");
    }
    // Port 0 lets the system pick a free port, which the test then reads from server->Port(). An
    // empty notification adds no argument, but a single space is not empty and is passed on.
    void StartServer(const std::string& notification = "") {
        std::vector<std::string> args{"--port", "0", "--archives", kArchives.string()};
        if (!notification.empty()) args.insert(args.end(), {"--notification", notification});
        server = std::make_unique<ServerProcess>(args);
    }
    // Settings point both the services and the archives at the server (or at a dead port).
    void Launch(int port, const std::string& extra = "") {
        // `extra` is pasted in just before the closing brace of the JSON, so it has to start with
        // a comma.
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        LaunchWith("{\"serverUrl\": \"" + base + "\", \"archiveBaseUrl\": \"" + base +
                   "\", \"httpConnectTimeoutSeconds\": 2" + extra + "}");
    }
    // No server; the archives come from a local folder.
    void LaunchLocal(const std::string& archiveFolder) {
        LaunchWith("{\"serverUrl\": \"http://127.0.0.1:1\", \"archiveBaseUrl\": \"file://" + archiveFolder + "\"}");
    }
    // Rewrites the settings on each launch but leaves the rest of the data folder alone, which is
    // what lets a second launch find the first one's cache. It returns void because ASSERT_TRUE
    // leaves the function without a value.
    void LaunchWith(const std::string& settings) {
        dir.Write("data/config/settings.json", settings);
        Options o;
        o.headless = true;
        o.dataDir = (dir.Path() / "data").string();
        game = std::make_unique<Game>(o);
        std::string error;
        ASSERT_TRUE(game->Init(error)) << error;
        game->Start();
    }
    std::string SceneName() { return game->GetEngine().ActiveScene()->Name(); }
    // Frames of game time until `done` holds; the network runs in real time beside them.
    bool RunUntil(const std::function<bool()>& done, double maxGameSeconds) {
        // The limit counts from now on the game's clock, not from the launch. A condition that is
        // false throughout therefore just plays that many seconds, which several tests use to show
        // that nothing moves on by itself.
        const double end = game->GetEngine().Clock().time + maxGameSeconds;
        while (game->GetEngine().Clock().time < end) {
            if (done()) return true;
            game->Frame(Game::kHeadlessStep);
            // Headless frames take almost no real time, so without this pause the game clock would
            // run far ahead of the server and the network.
            usleep(1000);
        }
        // The last frame may have made the condition true after the check at the top of the loop.
        return done();
    }
    // Looks in whichever scene is active at the moment of the call. A condition that runs across a
    // scene switch can get null for a path of the other scene and has to check for it.
    GameObject* Find(const std::string& path) { return game->GetEngine().ActiveScene()->Find(path); }
    int ArchiveDownloads() {
        // NextLine uses up the server's output, and an empty answer after 0.05 s ends the count.
        // Each request is thus counted once, and a second call reports just what came in since the
        // first. The manifest lies under the same path and counts too.
        int n = 0;
        while (!server->NextLine("GET /bakery/1/Android/", 0.05).empty()) ++n;
        return n;
    }
};

} // namespace

TEST(Splash, NoMessageGoesOnAfterTheLogoAndTheFade) {
    StartUp s;
    s.Launch(s.server->Port());
    ASSERT_EQ(s.SceneName(), "Splash");
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "AssetLoadingScene"; }, 12));
    // 7 s of logo and about 0.6 s of fade make 7.6.
    EXPECT_NEAR(s.game->GetEngine().Clock().time, 7.6, 0.5);
    EXPECT_TRUE(Log::Contains("No server notifications."));
    EXPECT_NE(s.server->NextLine("notifications request"), "");
}

// Guards against treating a blank message as no message: one space still has to open the box and
// hold the start.
TEST(Splash, AMessageWaitsForContinueEvenASingleSpace) {
    StartUp s(" ");
    s.Launch(s.server->Port());
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("Splash/Notification")->ActiveSelf(); }, 12));
    // Five more game seconds with a condition that stays false, to give the splash the chance to
    // go on without the player.
    s.RunUntil([] { return false; }, 5);
    EXPECT_EQ(s.SceneName(), "Splash") << "the box waits for the player";
    s.Find("Splash/Notification/Continue")->GetComponent<Button>()->Click();
    // One second is enough here, as just the fade of about 0.6 s is left after the click.
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "AssetLoadingScene"; }, 1));
}

TEST(Splash, AnAnswerTooLargeForANotificationIsNoneAndTheStartGoesOn) {
    // 100 KB once went whole into the label (300 KB froze the start for 104 s).
    StartUp s(std::string(100 * 1024, 'n'));
    s.Launch(s.server->Port());
    // Measured on the real clock, because a frozen frame costs real seconds while the game clock
    // still advances by one step.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "AssetLoadingScene"; }, 12));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 10.0);
    EXPECT_TRUE(Log::Contains("Error Response: ")) << "read as a failed check";
}

TEST(Splash, TheFadeOutStartsClearAndDarkens) {
    StartUp s;
    s.Launch(s.server->Port());
    // Stops at the first check that finds the overlay, so the colour read below is the one it was
    // created with, before the fade has got far.
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("Splash/FadeOut") != nullptr; }, 12));
    // The frame that made the overlay has been drawn already: it must not flash black.
    const Image* overlay = s.Find("Splash/FadeOut")->GetComponent<Image>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_LT(overlay->GetColor().a, 0.1f);
    // Half of the 0.6 s fade, so the overlay should be about half dark: 0.3 / 0.6 = 0.5.
    s.RunUntil([] { return false; }, 0.3);
    ASSERT_EQ(s.SceneName(), "Splash");
    EXPECT_NEAR(s.Find("Splash/FadeOut")->GetComponent<Image>()->GetColor().a, 0.5f, 0.1f);
}

TEST(Splash, WithoutTheServerTheGameStillGoesOn) {
    StartUp s("", false);
    s.Launch(1); // nothing listens on port 1
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "AssetLoadingScene"; }, 12));
    // The same 7.6 s as with a server: a refused connection fails long before the logo is over and
    // adds no wait.
    EXPECT_NEAR(s.game->GetEngine().Clock().time, 7.6, 0.5);
    EXPECT_TRUE(Log::Contains("Error Response: "));
}

TEST(Splash, TheFifthTouchOfTheLogoEmptiesTheCache) {
    StartUp s;
    s.Launch(s.server->Port());
    const fs::path cache = s.dir.Path() / "data/cache/archives";
    s.dir.Write("data/cache/archives/old.zip", "x");
    auto* splash = s.Find("Splash")->GetComponent<SplashController>();
    // Four touches must leave both the file and the notice untouched; the fifth, below, is the one
    // that acts. The handler is called directly, so no pointer input is involved.
    for (int i = 0; i < 4; ++i) splash->ButtonLogoTouch();
    EXPECT_TRUE(fs::exists(cache / "old.zip"));
    EXPECT_FALSE(s.Find("Splash/ClearCacheNotice")->ActiveSelf());
    splash->ButtonLogoTouch();
    EXPECT_FALSE(fs::exists(cache / "old.zip"));
    EXPECT_TRUE(s.Find("Splash/ClearCacheNotice")->ActiveSelf());
    EXPECT_TRUE(Log::Contains("*** Cache Cleared! ***"));
    EXPECT_EQ(s.Find("Splash/ClearCacheNotice/Text")->GetComponent<Label>()->GetText(),
              SplashController::kCacheClearedText);
    // A fresh file shows that the sixth touch empties the cache by itself, without another round
    // of five.
    s.dir.Write("data/cache/archives/again.zip", "x");
    splash->ButtonLogoTouch();
    EXPECT_FALSE(fs::exists(cache / "again.zip")) << "every further touch empties it again";
}

TEST(Splash, ACacheThatCannotBeEmptiedIsReportedNotCelebrated) {
    StartUp s;
    s.Launch(s.server->Port());
    // A folder where an archive belongs cannot be removed as a file, whoever runs this.
    s.dir.Write("data/cache/archives/stuck.zip/inner", "x");
    // The notice comes up in this case as well, so the text and the log line are what tell failure
    // from success.
    auto* splash = s.Find("Splash")->GetComponent<SplashController>();
    for (int i = 0; i < 5; ++i) splash->ButtonLogoTouch();
    EXPECT_FALSE(Log::Contains("*** Cache Cleared! ***"));
    EXPECT_TRUE(Log::Contains("*** Cache NOT Cleared"));
    EXPECT_TRUE(s.Find("Splash/ClearCacheNotice")->ActiveSelf());
    EXPECT_EQ(s.Find("Splash/ClearCacheNotice/Text")->GetComponent<Label>()->GetText(),
              SplashController::kCacheNotClearedText);
}

TEST(AssetLoading, FirstStartDownloadsSecondStartLoadsFromTheCache) {
    StartUp s;
    s.Launch(s.server->Port());
    // The panel may be up for a few frames only, so the condition below records whether it was
    // seen at all while it waits for the main scene.
    bool sawDownloading = false;
    ASSERT_TRUE(s.RunUntil(
        [&] {
            // The splash has no such object, and the condition already runs there, hence the null
            // check.
            if (GameObject* d = s.Find("Canvas/Downloading")) sawDownloading |= d->ActiveSelf();
            return s.SceneName() == "Main";
        },
        30));
    EXPECT_TRUE(sawDownloading);
    EXPECT_TRUE(Log::Contains("/Android/scenes/main fetched ("));
    EXPECT_EQ(s.ArchiveDownloads(), 1 + 7) << "the manifest and the seven archives, one texture variant among them";

    // Ends the first game but keeps its data folder, so the next launch is a second start on the
    // same device. The count above has already used up the first start's requests.
    s.game.reset();
    s.Launch(s.server->Port());
    sawDownloading = false;
    ASSERT_TRUE(s.RunUntil(
        [&] {
            if (GameObject* d = s.Find("Canvas/Downloading")) sawDownloading |= d->ActiveSelf();
            return s.SceneName() == "Main";
        },
        30));
    EXPECT_FALSE(sawDownloading) << "everything came from the cache";
    // Zero covers the manifest too: the second start does not ask the server for that either.
    EXPECT_EQ(s.ArchiveDownloads(), 0);
    EXPECT_TRUE(Log::Contains("/Android/scenes/main taken from the cache"));
}

TEST(AssetLoading, AFailureShowsTheErrorPanelAndRetryCompletesOnceTheServerIsBack) {
    StartUp s;
    // Read while the server runs, because both the settings and the replacement server need this
    // same number.
    const int port = s.server->Port();
    s.server->Stop();
    s.Launch(port);
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "AssetLoadingScene"; }, 12));
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("Canvas/Error")->ActiveSelf(); }, 10));
    s.RunUntil([] { return false; }, 3);
    EXPECT_EQ(s.SceneName(), "AssetLoadingScene") << "it waits for the player";

    // Back on the same port; the player retries.
    s.server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--port", std::to_string(port), "--archives", kArchives.string()});
    ASSERT_NE(s.server->Port(), 0);
    s.Find("Canvas/Error/Retry")->GetComponent<Button>()->Click();
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "Main"; }, 30));
    // The manager has to have come along from the loading scene and now belong to the main one,
    // not to a scene that is gone.
    EXPECT_EQ(AssetManager::SharedInstance()->GetGameObject()->GetScene(), s.game->GetEngine().ActiveScene());
}

TEST(AssetLoading, DamagedCachedArchivesAreFetchedAgain) {
    StartUp s;
    s.Launch(s.server->Port());
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "Main"; }, 30));
    // Called for its side effect: it uses up the first start's requests, so that the count at the
    // end holds those of the second start alone.
    s.ArchiveDownloads();
    s.game.reset();
    int damaged = 0;
    // Cuts every other file to half its length; with eight files, the ones at 0, 2, 4 and 6. The
    // directory's order is unspecified, so which archives are hit can vary, and the checks below
    // ask for no exact number or message.
    for (const auto& e : fs::directory_iterator(s.dir.Path() / "data/cache/archives"))
        if (damaged++ % 2 == 0) fs::resize_file(e.path(), fs::file_size(e.path()) / 2);
    s.Launch(s.server->Port());
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "Main"; }, 30));
    EXPECT_GT(s.ArchiveDownloads(), 0);
    EXPECT_TRUE(Log::Contains("mismatch") || Log::Contains("damaged") || Log::Contains("hash"));
}

TEST(AssetLoading, TextureVariantFollowsTheSavedChoiceOrTheScreen) {
    // A quality of 0 means nothing saved, and the screen decides: a handheld gets 4x from 1920
    // wide, 2x from 800 and 1x below that, with both edges tested on either side, and other
    // devices get 4x even at 640. A saved 1 or 2 wins over a 3000 wide screen. A saved 3 ends as
    // 1x with 1 stored, which is also what a 799 wide handheld gets with nothing saved.
    struct Row {
        int quality;
        int width;
        bool handheld;
        const char* variant;
        int stored;
    } rows[] = {
        {0, 1920, true, "4x", 4}, {0, 1919, true, "2x", 2}, {0, 800, true, "2x", 2},  {0, 799, true, "1x", 1},
        {3, 799, true, "1x", 1},  {0, 640, false, "4x", 4}, {2, 3000, true, "2x", 2}, {1, 3000, false, "1x", 1},
    };
    for (const auto& r : rows) {
        StartUp s("", false);
        // Has to come before the launch, as the variant is chosen while the game starts.
        Screen::Set(r.width, 1000, r.handheld);
        // Creates the data folder, so that the database below has a place to be made in.
        s.dir.Write("data/.keep", "");
        {
            // Written and closed before the game opens the same file; the braces end the store's
            // life in time.
            PreferenceStore p((s.dir.Path() / "data/save.sqlite").string());
            if (r.quality) p.SetInt("GraphicQuality", r.quality);
            p.Flush();
        }
        s.Launch(1);
        ASSERT_TRUE(s.RunUntil([&] { return AssetManager::SharedInstance() != nullptr; }, 12));
        EXPECT_EQ(AssetManager::SharedInstance()->bundleVariants, std::vector<std::string>{r.variant}) << r.width;
        // The choice is written back, so a player who had nothing saved has a definite value from
        // then on.
        EXPECT_EQ(s.game->prefs().GetInt("GraphicQuality"), r.stored) << r.width;
        // The screen size is shared by the process; this puts back 800 x 480 for what runs next.
        Screen::Set(800, 480);
    }
}

TEST(AssetLoading, AMainSceneThatDoesNotBuildShowsTheErrorPanel) {
    StartUp s("", false);
    // A copy of the real content whose main scene names a component nobody has.
    const fs::path content = s.dir.Path() / "content";
    // Copied because the main scene is overwritten next, and the source tree must stay as it is.
    fs::copy(fs::path(BAKERY_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // build tool reads it.
    std::ofstream(content / "scenes/main/Main.json", std::ios::trunc)
        << R"({"objects": [{"name": "Main", "components": [{"type": "Oven3000"}]}]})";
    const std::string out = (s.dir.Path() / "archives").string();
    const std::string build = std::string(BAKERY_BINARY_DIR) + "/bakery-content --quiet --content " + content.string() +
                              " --out " + out + " --work " + (s.dir.Path() / "work").string();
    // The content tool packs the bad scene without complaint: it is the game that finds the
    // unknown component, after the archives have loaded.
    ASSERT_EQ(std::system(build.c_str()), 0);
    s.LaunchLocal(out);
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "AssetLoadingScene"; }, 12));
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("Canvas/Error")->ActiveSelf(); }, 10));
    EXPECT_EQ(s.SceneName(), "AssetLoadingScene");
    EXPECT_TRUE(Log::Contains("scenes/main/Main.json: Main: unknown component type \"Oven3000\"", LogLevel::Error));
}

TEST(AssetLoading, AManifestThatDoesNotParseShowsTheErrorPanelWithOneClearLine) {
    StartUp s("", false);
    // The zip itself is sound and the JSON inside breaks off, so the failure comes from parsing
    // and not from opening the archive.
    const auto zip = MakeZip({{"manifest.json", "{\"format\": 1, \"archives\": [ {\"name\": "}});
    // The manifest's archive has the same name as the folder it lies in, hence the doubled
    // Android.
    s.dir.Write("srv/bakery/1/Android/Android", std::string(zip.begin(), zip.end()));
    s.LaunchLocal((s.dir.Path() / "srv").string());
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "AssetLoadingScene"; }, 12));
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("Canvas/Error")->ActiveSelf(); }, 5));
    int lines = 0;
    // Counts the lines instead of using Log::Contains, which could not tell one report from
    // several.
    for (const auto& e : Log::Entries())
        lines += e.level == LogLevel::Error && e.text.find("There was an error loading manifest") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(AssetManager::SharedInstance()->isReady());
}

namespace {

// Where the archives lie below a served root; the same path shows up in the requests that
// ArchiveDownloads counts.
const std::string kAndroid = "bakery/1/Android/";

// A served copy of the built archives, which a test may change under the same version.
struct ServedContent {
    // A reference, so the StartUp must outlive this object. The copy lies in its temporary folder
    // and goes away with it.
    StartUp& s;
    fs::path root;
    explicit ServedContent(StartUp& startUp) : s(startUp), root(startUp.dir.Path() / "srv") {
        fs::copy(kArchives, root, fs::copy_options::recursive);
        // Replaces whatever server the StartUp had, which is why the tests create theirs without
        // one. Launch has to come afterwards to get the new port.
        s.server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--port", "0", "--archives", root.string()});
    }
    std::string Read(const std::string& name) {
        std::ifstream in(root / (kAndroid + name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(root / (kAndroid + name), std::ios::binary | std::ios::trunc) << bytes;
    }
    // New bytes, same entries: a comment at the end of the zip.
    void Change(const std::string& name) {
        // A zip ends with a two-byte comment length, low byte first, which is zero when there is
        // no comment. Setting the low byte to 7 and adding the 7 letters of "rebuilt" keeps the
        // zip valid while its hash changes. It relies on there being no comment yet, so call it
        // once per archive.
        std::string zip = Read(name);
        const std::string comment = "rebuilt";
        zip[zip.size() - 2] = static_cast<char>(comment.size());
        Write(name, zip + comment);
    }
    // The manifest as the server has it, with `name`'s hash set to that of its bytes now.
    void Publish(const std::string& name) {
        // Call this after Change, as it hashes the bytes that lie in the folder now. Just the hash
        // text is swapped inside the JSON, so the version and the other entries stay exactly as
        // built.
        Archive current;
        const std::string old = Read("Android");
        ASSERT_TRUE(current.OpenMemory(std::vector<uint8_t>(old.begin(), old.end())));
        std::string json = *current.ReadText("manifest.json");
        auto manifest = ArchiveManifest::Parse(json);
        ASSERT_TRUE(manifest);
        const std::string from = manifest->Hash(name);
        json.replace(json.find(from), from.size(), ContentHash::Of(Read(name)));
        const auto zip = MakeZip({{"manifest.json", json}});
        Write("Android", std::string(zip.begin(), zip.end()));
    }
    // Everything cached but the manifest, as after a partial clean-up.
    void DropCachedArchives() {
        // Keeps the files with "-v1-" in their names, which is how the cached manifest is told
        // from the archives.
        for (const auto& e : fs::directory_iterator(s.dir.Path() / "data/cache/archives"))
            if (e.path().filename().string().find("-v1-") == std::string::npos) fs::remove(e.path());
    }
};

} // namespace

TEST(AssetLoading, ContentChangedUnderTheSameVersionReadsTheManifestAgain) {
    StartUp s("", false);
    ServedContent content(s);
    s.Launch(s.server->Port());
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "Main"; }, 30));
    s.game.reset();

    // The cached manifest still has the old hash of sounds while the server sends new bytes. The
    // archives must be dropped as well, or the next start would take the old sounds from the cache
    // and see no difference.
    content.Change("sounds");
    content.Publish("sounds");
    content.DropCachedArchives();
    // Cleared so that the warning looked for below can only come from this second start.
    Log::Clear();
    s.Launch(s.server->Port());
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "Main"; }, 40)) << "the player is not locked out";
    EXPECT_TRUE(Log::Contains("reading the manifest again from the server", LogLevel::Warning));
    s.game.reset();

    // The cached manifest is the new one: the next start needs no second reading.
    Log::Clear();
    s.Launch(s.server->Port());
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "Main"; }, 30));
    EXPECT_FALSE(Log::Contains("reading the manifest again"));
}

TEST(AssetLoading, ContentThatStillDoesNotMatchSaysSoOnThePanel) {
    StartUp s("", false);
    ServedContent content(s);
    // Reading the manifest again brings back the same old hash, so the second look cannot help and
    // the mismatch has to reach the player.
    content.Change("sounds"); // and the manifest is never brought up to date
    s.Launch(s.server->Port());
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "AssetLoadingScene"; }, 12));
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("Canvas/Error")->ActiveSelf(); }, 20));
    std::string shown = s.Find("Canvas/Error/Text")->GetComponent<Label>()->GetText();
    EXPECT_NE(shown.find("does not match"), std::string::npos) << shown;
    EXPECT_TRUE(Log::Contains("the manifest says", LogLevel::Error));
}

TEST(AssetLoading, ARefusedManifestIsNotKeptSoTryAgainReadsTheMendedOne) {
    StartUp s("", false);
    ServedContent content(s);
    const std::string good = content.Read("Android");
    // Valid JSON with a number where the list of archives belongs: it is refused for its shape,
    // not for its syntax.
    const auto broken = MakeZip({{"manifest.json", "{\"format\": 1, \"archives\": 7}"}});
    content.Write("Android", std::string(broken.begin(), broken.end()));
    s.Launch(s.server->Port());
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "AssetLoadingScene"; }, 12));
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("Canvas/Error")->ActiveSelf(); }, 10));

    // The same game and the same server go on running, so a refused manifest kept in the cache
    // would make the retry fail again.
    content.Write("Android", good);
    s.Find("Canvas/Error/Retry")->GetComponent<Button>()->Click();
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "Main"; }, 30));
}

TEST(Splash, AServerThatNeverAnswersHoldsTheSplashNoLongerThanTheLogo) {
    StartUp s("", false);
    // Connections are taken by the kernel and never answered.
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so bind picks a free one; getsockname then reads it back in network
    // byte order, hence the ntohs.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Once this listens, the kernel completes connections without an accept call. The game's
    // connect timeout is therefore no help, and what is tested is the wait for an answer.
    ASSERT_EQ(::listen(listener, 16), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    s.Launch(ntohs(address.sin_port));
    // The 30 s merely end the loop if the splash hangs. The longest expected path is 7 + 7 + 0.6 =
    // 14.6 s, a little under the bound checked below.
    ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "AssetLoadingScene"; }, 30));
    // 7 s of logo, at most 7 s more waiting for the answer, and the fade.
    EXPECT_LT(s.game->GetEngine().Clock().time, 15.5);
    EXPECT_TRUE(Log::Contains("Error Response: "));
    ::close(listener);
}

// The loading screen's frames with nothing to wait for but the next frame ask for
// it at once (a window does not sleep out the display's period after them), from
// its first frame to the main scene's; the error panel, waiting for the player,
// asks for nothing.
TEST(AssetLoading, OnlyFramesThatWaitForTheNextOneHurryIt) {
    {
        // In a block of its own so that this game is gone, and its destructor has cleared the data
        // folder override, before the second one starts.
        StartUp s("", false);
        s.LaunchLocal(kArchives.string());
        ASSERT_TRUE(s.RunUntil([&] { return s.SceneName() == "AssetLoadingScene"; }, 12));
        int frames = 0;
        // Steps frames by hand because RunUntil would not look at Hurried between them. The check
        // comes before the step, so it also covers the frame that opened the screen; 60 frames is
        // the cap if the main scene does not come.
        while (s.SceneName() != "Main" && frames < 60) {
            EXPECT_TRUE(s.game->GetEngine().Hurried()) << "frame " << frames << " of the loading screen";
            s.game->Frame(Game::kHeadlessStep);
            ++frames;
        }
        EXPECT_EQ(s.SceneName(), "Main");
    }
    StartUp failing("", false);
    failing.LaunchWith(R"({"serverUrl": "http://127.0.0.1:1", "archiveBaseUrl": "http://127.0.0.1:1"})");
    ASSERT_TRUE(failing.RunUntil([&] { return failing.SceneName() == "AssetLoadingScene"; }, 12));
    ASSERT_TRUE(failing.RunUntil([&] { return failing.Find("Canvas/Error")->ActiveSelf(); }, 20));
    for (int i = 0; i < 10; ++i) {
        // Here the step comes first: the frame that brought the panel up may still have been
        // hurried, and the ones after it are those that must rest.
        failing.game->Frame(Game::kHeadlessStep);
        EXPECT_FALSE(failing.game->GetEngine().Hurried()) << "the error panel spun frame " << i;
    }
}
