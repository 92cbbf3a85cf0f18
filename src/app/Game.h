#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/CommandLine.h"
#include "platform/runtime/Event.h"
#include "platform/storage/DataFolderLock.h"

namespace bakery {

class AdvertisingService;
class ArchiveCache;
class AudioSystem;
class ArchiveLoader;
class Engine;
class HttpClient;
class PreferenceStore;
class SaveBackups;
class FocusManager;
class InputRouter;
class UIInput;

// One running game: folders, log, settings, saved game, network, archives,
// engine and scenes, put together the same way for a window, a headless run and
// a test.
class Game {
public:
    explicit Game(Options options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // False (with a message for the player) when the game cannot start.
    bool Init(std::string& error);
    // Opens the first scene.
    void Start(const std::string& firstScene = "Splash");

    Engine& GetEngine() { return *engine_; }
    PreferenceStore& prefs() { return *prefs_; }
    UIInput& input() { return *input_; }
    FocusManager& focus() { return *focus_; }
    // Where a window's and a script's input events go.
    InputRouter& router() { return *router_; }
    HttpClient& http() { return *http_; }
    const Options& options() const { return options_; }

    // The run's sound; the game keeps it until its last scene is gone, since every
    // audio source must go before the system that made it.
    void SetAudio(std::unique_ptr<AudioSystem> audio);
    AudioSystem* audio() { return audio_.get(); }

    // One frame: network completions, then the engine's frame, then pointer holds and the focus.
    void Frame(float dt);
    // Fixed-step run without a window, after a script (ScriptSession) if one ran and
    // ended with `code`: the bot's minutes, or the given seconds (5 without a
    // script); then the screenshot. Returns the process exit code.
    int RunHeadless(int code = 0);
    // The bot's --autoplay minutes at the fixed step, headless or in the window
    // (whose draw hook then draws every frame that changed); prints what it did.
    // Returns the process exit code.
    int RunAutoplay();
    // --export-save / --import-save: the one thing this run does. Returns the exit code.
    int TransferSave();

    // Runs at the end of every frame just before its writes are saved.
    void AddBeforeSave(std::function<void()> hook) { beforeSave_.push_back(std::move(hook)); }

    // Subsystems add their key values to what `state` prints.
    using StateReporter = std::function<void(nlohmann::json&)>;
    void AddStateReporter(StateReporter r) { reporters_.push_back(std::move(r)); }
    const std::vector<StateReporter>& StateReporters() const { return reporters_; }

    static constexpr float kHeadlessStep = 1.0f / 60.0f;

private:
    Options options_;
    // Declared first so it is let go of last, once the save is closed.
    DataFolderLock folderLock_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<SaveBackups> backups_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<ArchiveCache> cache_;
    std::unique_ptr<ArchiveLoader> archives_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<UIInput> input_;
    std::unique_ptr<FocusManager> focus_;
    std::unique_ptr<InputRouter> router_;
    std::unique_ptr<AdvertisingService> ads_;
    ScopedConnection accountReset_;
    std::vector<StateReporter> reporters_;
    std::vector<std::function<void()>> beforeSave_;
};

} // namespace bakery
