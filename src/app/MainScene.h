#pragma once

namespace bakery {

class Engine;

// "Main", the game itself, comes from the archives: its animations and templates
// are taken in from their archives, then the scene file is loaded.
void RegisterMainScene(Engine& engine);

} // namespace bakery
