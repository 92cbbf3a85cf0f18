#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace bakery {

class Engine;
class PreferenceStore;

// One running game: folders, log, saved game, engine and scenes, put together
// the same way for a window, a headless run and a test.
class Game {
public:
    explicit Game(Options options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // False (with a message for the player) when the game cannot start.
    bool Init(std::string& error);

    Engine& engine() { return *engine_; }
    PreferenceStore& prefs() { return *prefs_; }
    const Options& options() const { return options_; }

    // Fixed-step run without a window; returns the process exit code.
    int RunHeadless();

    static constexpr float kHeadlessStep = 1.0f / 60.0f;

private:
    Options options_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Engine> engine_;
};

} // namespace bakery
