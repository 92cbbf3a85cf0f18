#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace bakery {

class Game;
class Presentation;
struct ScriptStep;

// A headless run of a script from start to end: the server and the save it starts
// from, the game (made anew at each restart, on the same data folder), and what the
// options ask after its last step (seconds, the bot, a screenshot).
class ScriptSession {
public:
    explicit ScriptSession(Options options);
    ~ScriptSession();

    // The process's exit code: 2 for a script that does not parse or sets up what
    // cannot be, 1 for a failed step or a game that cannot start.
    int Run();

private:
    bool StartGame(const std::vector<ScriptStep>* setup, std::string& error);
    void EndGame();

    Options options_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Presentation> screen_;
};

} // namespace bakery
