#include "app/Game.h"

#include "app/MainScene.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Autoplay.h"
#include "core/SessionKeys.h"
#include "platform/system/ScreenCapture.h"
#include "core/GameStateReport.h"
#include "app/GameTypes.h"
#include "core/GamePrefs.h"
#include "core/SaveRanges.h"
#include "core/SaveSync.h"
#include "core/Statistics.h"
#include "online/account/AccountSaveClient.h"
#include "online/account/MasterController.h"
#include "online/StartScenes.h"
#include "platform/system/Browser.h"
#include "platform/ads/HouseVideoService.h"
#include "platform/system/Application.h"
#include "platform/system/AppInfo.h"
#include "platform/content/ArchiveCache.h"
#include "platform/content/ArchiveLoader.h"
#include "platform/runtime/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Log.h"
#include "platform/storage/Paths.h"
#include "platform/data/PlatformTypes.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveBackups.h"
#include "platform/system/Random.h"
#include "platform/system/Screen.h"

#include "platform/storage/Settings.h"
#include "platform/data/TypeRegistry.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/UIInput.h"

namespace bakery {
namespace {

// Thrown out of a frame of the bot's play in the window once the game is to quit.

HouseVideoOptions HouseVideoFromSettings(const Settings& settings) {
    HouseVideoOptions options;
    options.ready = settings.houseVideoReady;
    options.fails = settings.houseVideoFails;
    options.skips = settings.houseVideoSkips;
    options.seconds = float(settings.houseVideoSeconds);
    return options;
}

// The save file and what SQLite keeps beside it: a copy replaces all three.
bool StartFromSave(const std::string& from, const std::string& to, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) {
        error = "cannot read the save " + from;
        return false;
    }
    for (const char* beside : {"-wal", "-shm"}) fs::remove(to + beside, ec);
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) {
        error = "cannot copy the save " + from + ": " + ec.message();
        return false;
    }
    Log::Info("Starting from a copy of the save " + from);
    return true;
}

} // namespace

Game::Game(Options options) : options_(std::move(options)) {}

Game::~Game() {
    if (engine_ && http_) SaveSync::AtCleanExit(*http_);
    if (engine_) Statistics::SavePlayedTime();
    // The scene goes first: its objects may still write to the store as they close.
    router_.reset();
    focus_.reset();
    input_.reset();
    engine_.reset();
    ads_.reset();
    AudioService::Set(nullptr);
    audio_.reset();
    HttpClient::SetCurrent(nullptr);
    ArchiveLoader::SetCurrent(nullptr);
    archives_.reset();
    http_.reset();
    if (SaveBackups::Current() == backups_.get()) SaveBackups::SetCurrent(nullptr);
    backups_.reset();
    if (prefs_) {
        prefs_->Flush();
        if (PreferenceStore::Current() == prefs_.get()) PreferenceStore::SetCurrent(nullptr);
    }
    Log::SetFile("");
}

bool Game::Init(std::string& error) {
    if (!options_.dataDir.empty()) Paths::SetDataDirOverride(options_.dataDir);
    const std::string dataDir = Paths::DataDir();
    if (!Paths::Ensure(dataDir)) {
        error = "cannot create the data folder " + dataDir;
        return false;
    }
    // Before anything is read or written there: a second game, or an import or export
    // while one plays, would mix two sessions in one save.
    if (Status locked = folderLock_.Take(dataDir); !locked) {
        error = locked.Error();
        return false;
    }
    Log::SetFile(dataDir + "/bakery.log");
    Log::Info(AppInfo::ProductName() + " " + AppInfo::Version() + " starting, data in " + dataDir);
    if (!options_.saveFile.empty() && !StartFromSave(options_.saveFile, dataDir + "/save.sqlite", error)) return false;
    Settings settings = Settings::Load(Paths::ConfigDir() + "/settings.json");
    for (const std::string& file : options_.settingsFiles) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = "cannot read the settings " + file;
            return false;
        }
        settings = Settings::Load(file, std::move(settings));
    }
    Settings::Current() = std::move(settings);
    Log::Info("Content archives from " + Settings::Current().ArchiveBase());

    Application::ClearQuitRequest();
    ads_ = std::make_unique<HouseVideoService>(HouseVideoFromSettings(Settings::Current()));
    AdvertisingService::SetCurrent(ads_.get());
    accountReset_ = BeforeSavedGameWiped().Add([] { EndAccountSessionForReset(); });

    if (options_.seed) Random::Current().Seed(*options_.seed);
    else Random::Current().Seed(std::random_device{}());

    prefs_ = std::make_unique<PreferenceStore>(dataDir + "/save.sqlite");
    PreferenceStore::SetCurrent(prefs_.get());
    backups_ = std::make_unique<SaveBackups>(*prefs_, dataDir + "/backups", SessionKeys::NewGame.key);
    backups_->SetValueCheck(CheckSaveRanges);
    SaveBackups::SetCurrent(backups_.get());
    backups_->SetMachineKeys(AccountSaveClient::MachineKeys());
    // A transfer keeps its own backup, taken only once a file has passed its checks:
    // a refused import changes nothing, not even the backups.
    if (options_.exportSave.empty() && options_.importSave.empty()) backups_->TakeAtStart();

    HttpSettings httpSettings;
    httpSettings.connectTimeoutSeconds = Settings::Current().httpConnectTimeoutSeconds;
    httpSettings.totalTimeoutSeconds = Settings::Current().httpTotalTimeoutSeconds;
    http_ = std::make_unique<HttpClient>(httpSettings);
    cache_ = std::make_unique<ArchiveCache>(Paths::CacheDir() + "/archives");
    archives_ = std::make_unique<ArchiveLoader>(*http_, *cache_);
    HttpClient::SetCurrent(http_.get());
    ArchiveLoader::SetCurrent(archives_.get());

    TypeRegistry& types = TypeRegistry::Global();
    if (!types.Find("Image")) {
        RegisterPlatformTypes(types);
        RegisterGameTypes(types);
    }

    engine_ = std::make_unique<Engine>();
    input_ = std::make_unique<UIInput>(*engine_);
    focus_ = std::make_unique<FocusManager>(*engine_, *input_);
    router_ = std::make_unique<InputRouter>(*input_, *focus_);
    engine_->AddFrameStartHook([this] { http_->Poll(); });
    engine_->AddCommitHook([this] {
        Statistics::RideAlong();
        SaveSync::RideAlong();
        for (const auto& hook : beforeSave_) hook();
        prefs_->CommitFrame();
        backups_->Tick(engine_->Clock().time);
    });
    AddStateReporter(ReportGameState);
    RegisterStartScenes(*engine_, options_.login ? "LoginFNKScene" : "Main");
    // Neither a test nor the bot may open the player's browser.
    Browser::AllowLaunch(!options_.FixedStep());
    RegisterMainScene(*engine_);
    return true;
}

// The service is pointed at the new system first, because the move destroys the system held
// before.
void Game::SetAudio(std::unique_ptr<AudioSystem> audio) {
    AudioService::Set(audio.get());
    audio_ = std::move(audio);
}

void Game::Start(const std::string& firstScene) {
    engine_->LoadScene(firstScene);
    // The switch happens at the end of a frame: run one so the scene is there.
    Frame(0);
}

void Game::Frame(float dt) {
    // Fixed steps take no time of their own; while a request is in flight, let
    // the network have the frame's length of real time.
    if (options_.FixedStep()) http_->WaitForNetwork(dt);
    engine_->Step(dt);
    input_->Update(dt);
    focus_->Update(dt);
    // The keys of this frame have been seen; a window refills them from its events.
    Keyboard::NextFrame();
}

int Game::RunHeadless(int code) {
    if (code == 0 && options_.autoplayMinutes > 0) {
        code = RunAutoplay();
    } else if (code == 0 && (options_.script.empty() || options_.seconds >= 0)) {
        const double seconds = options_.seconds >= 0 ? options_.seconds : 5.0;
        const double end = engine_->Clock().time + seconds - kHeadlessStep * 0.5;
        while (engine_->Clock().time < end && !Application::QuitRequested()) Frame(kHeadlessStep);
    }
    if (!options_.screenshot.empty()) {
        const Status saved = ScreenCapture::Save(options_.screenshot, options_.screenshotScale);
        if (saved) {
            std::printf("screenshot written to %s\n", options_.screenshot.c_str());
        } else {
            std::fprintf(stderr, "bakery: screenshot %s: %s\n", options_.screenshot.c_str(), saved.Error().c_str());
            code = code ? code : 1;
        }
    }
    Log::Info("Headless run ended after " + std::to_string(engine_->Clock().frame) + " frames in scene " +
              engine_->ActiveScene()->Name());
    return code;
}

int Game::RunAutoplay() {
    Autoplay bot(*this, options_.autoplayMinutes, options_.journal);
    const double start = engine_->Clock().time;
    int code = bot.Run();
    std::string summary = bot.SummaryText();
    if (bot.Stopped()) {
        // Closed before its minutes were up: the save holds every frame played.
        code = 1;
        char line[128];
        std::snprintf(line, sizeof line, "autoplay: stopped after %.1f game minutes, the game was closed\n",
                      (engine_->Clock().time - start) / 60);
        summary = line;
        Log::Info(summary.substr(0, summary.size() - 1));
    }
    std::fputs(summary.c_str(), stdout);
    std::fflush(stdout);
    return code;
}

// Export wins when both options are set, and the import is then not looked at. Call it after Init,
// which makes backups_.
int Game::TransferSave() {
    if (!options_.exportSave.empty()) {
        const Status exported = backups_->Export(options_.exportSave);
        if (!exported) {
            std::fprintf(stderr, "bakery: cannot export the save to %s: %s\n", options_.exportSave.c_str(),
                         exported.Error().c_str());
            return 1;
        }
        std::printf("save exported to %s\n", options_.exportSave.c_str());
        return 0;
    }
    // No scene is running yet, so nothing can write the old game back over the new one.
    const std::string& file = options_.importSave;
    // The restore is applied only if the request was accepted, so the error printed below comes
    // from whichever step failed first.
    Status imported = backups_->RequestRestore(file);
    if (imported) imported = backups_->ApplyPendingRestore();
    if (!imported) {
        std::fprintf(stderr, "bakery: %s refused: %s Nothing was changed.\n", file.c_str(), imported.Error().c_str());
        return 1;
    }
    std::printf("save imported from %s; the game before it is the newest backup\n", file.c_str());
    return 0;
}

} // namespace bakery
