#pragma once
#include <nlohmann/json.hpp>

namespace bakery {

class Game;

// What `state` prints: the scene's object tree and the game's key values.
nlohmann::json StateReport(Game& game);

} // namespace bakery
