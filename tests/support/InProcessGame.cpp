/*
 * Sets a game up in a fixed order (init, headless screen, start), then advances it in equal steps
 * when the test asks.
 */
#include "support/InProcessGame.h"

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/Presentation.h"
#include "platform/storage/Paths.h"

namespace bakery::test {

InProcessGame::InProcessGame(const Options& options) {
    game = std::make_unique<Game>(options);
    std::string error;
    EXPECT_TRUE(game->Init(error)) << error;
    screen = std::make_unique<Presentation>(*game);
    screen->UseHeadless();
    game->Start();
}

InProcessGame::~InProcessGame() {
    // Built from the game, the screen goes first; the data folder setting changes once both are
    // gone.
    screen.reset();
    game.reset();
    Paths::SetDataDirOverride("");
}

void InProcessGame::RunFor(double seconds) {
    for (double t = 0; t < seconds; t += Game::kHeadlessStep) game->Frame(Game::kHeadlessStep);
}

} // namespace bakery::test
