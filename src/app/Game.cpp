#include "app/Game.h"

#include "platform/AppInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"

namespace bakery {

Game::Game(Options options) : options_(std::move(options)) {}

Game::~Game() {
    // The scene goes first: its objects may still write to the store as they close.
    engine_.reset();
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
    Log::SetFile(dataDir + "/bakery.log");
    Log::Info(AppInfo::ProductName() + " " + AppInfo::Version() + " starting, data in " + dataDir);

    if (options_.seed) Random::Shared().Seed(*options_.seed);
    else Random::Shared().Seed(std::random_device{}());

    prefs_ = std::make_unique<PreferenceStore>(dataDir + "/save.sqlite");
    PreferenceStore::SetCurrent(prefs_.get());

    engine_ = std::make_unique<Engine>();
    engine_->AddCommitHook([this] { prefs_->CommitFrame(); });
    return true;
}

int Game::RunHeadless() {
    const double seconds = options_.seconds >= 0 ? options_.seconds : 5.0;
    engine_->RunFor(seconds, kHeadlessStep);
    Log::Info("Headless run ended after " + std::to_string(engine_->Clock().frame) + " frames");
    return 0;
}

} // namespace bakery
