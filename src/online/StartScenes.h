#pragma once
#include <string>

namespace bakery {

class Engine;

// The two scenes built into the program: "Splash" and "AssetLoadingScene". They
// come before any archive is loaded, so they draw with plain shapes and the
// font that ships with the system.
// `afterLoading`: the scene the asset loading opens once the archives are in.
void RegisterStartScenes(Engine& engine, const std::string& afterLoading = "Main");

} // namespace bakery
