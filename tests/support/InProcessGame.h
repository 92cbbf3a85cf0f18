#pragma once
#include <memory>

#include "app/CommandLine.h"

namespace bakery {
class Game;
class Presentation;
} // namespace bakery

namespace bakery::test {

// The whole game in the test's process, drawn without a window, as the program sets it
// up: folders, store, archives, engine, the first scene. The data folder belongs to the
// caller, so several runs in a row can share one save.
struct InProcessGame {
    std::unique_ptr<Game> game;
    std::unique_ptr<Presentation> screen;

    explicit InProcessGame(const Options& options);
    ~InProcessGame();
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    // Frames of the headless step for that much game time.
    void RunFor(double seconds);
};

} // namespace bakery::test
