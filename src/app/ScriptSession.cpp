#include "app/ScriptSession.h"

#include <cstdio>

#include "app/Game.h"
#include "app/GameScriptHost.h"
#include "app/Presentation.h"
#include "app/ScriptRunner.h"
#include "app/ScriptServer.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

bool ForServer(const ScriptStep& step) { return step.verb == "server-code" || step.verb == "server-account"; }

int Refuse(const std::string& script, const std::string& error, int code) {
    std::fprintf(stderr, "bakery: %s: %s\n", script.c_str(), error.c_str());
    return code;
}

} // namespace

ScriptSession::ScriptSession(Options options) : options_(std::move(options)) {}

ScriptSession::~ScriptSession() { EndGame(); }

bool ScriptSession::StartGame(const std::vector<ScriptStep>* setup, std::string& error) {
    game_ = std::make_unique<Game>(options_);
    if (!game_->Init(error)) return false;
    screen_ = std::make_unique<Presentation>(*game_);
    screen_->UseHeadless();
    if (setup) {
        // The start the script states, in the store before anything of the game reads it.
        for (const ScriptStep& step : *setup)
            if (step.verb == "set-pref")
                GameScriptHost::WritePreference(game_->prefs(), step.args[0], step.args[1], step.args[2]);
        game_->prefs().Flush();
    }
    game_->Start();
    return true;
}

void ScriptSession::EndGame() {
    // As a quit does: the scene closes (its objects may still write), the store flushes.
    screen_.reset();
    game_.reset();
}

int ScriptSession::Run() {
    Result<std::vector<ScriptStep>> steps = ScriptRunner::Load(options_.script);
    if (!steps) {
        std::fprintf(stderr, "bakery: %s\n", steps.Error().c_str());
        return 2;
    }
    ScriptServer server;
    for (const ScriptStep& step : *steps)
        if (ForServer(step) && !options_.server)
            return Refuse(options_.script,
                          "line " + std::to_string(step.line) + ": " + step.verb +
                              " is for the script's own server: run it with --server",
                          2);
    std::string error;
    if (options_.server) {
        if (!server.Start(*steps, error)) return Refuse(options_.script, error, error.starts_with("line ") ? 2 : 1);
        options_.settingsFiles.push_back(server.SettingsFile());
    }
    if (!StartGame(&*steps, error)) return Refuse(options_.script, error, 1);
    // A restart plays on the save as it then stands.
    options_.saveFile.clear();
    GameScriptHost host(*game_, [this](std::string& why) -> Game* {
        EndGame();
        // As in a new process: expect-log looks at the new start's lines only.
        Log::Clear();
        return StartGame(nullptr, why) ? game_.get() : nullptr;
    });
    std::string failure;
    int code = 0;
    if (!ScriptRunner(host).Run(*steps, failure)) code = Refuse(options_.script, failure, 1);
    // A restart that failed leaves no game to finish with.
    return game_ ? game_->RunHeadless(code) : code;
}

} // namespace bakery
