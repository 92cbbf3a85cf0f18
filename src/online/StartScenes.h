#pragma once

namespace bakery {

class Engine;

// The two scenes built into the program: "Splash" and "AssetLoadingScene". They
// come before any archive is loaded, so they draw with plain shapes and the
// font that ships with the system.
void RegisterStartScenes(Engine& engine);

} // namespace bakery
