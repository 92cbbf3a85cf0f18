#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameTypes.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/AssetStore.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeRegistry.h"

// The shipped content read straight from the source tree, as the main scene gets it
// from its archives: every registration, template and animation, and the data folder.
namespace shipped {

inline const std::filesystem::path kContent = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

inline std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Load() {
    using namespace bakery;
    TypeRegistry& types = TypeRegistry::Global();
    types.Clear();
    RegisterPlatformTypes(types);
    RegisterGameTypes(types);
    for (const auto& e : std::filesystem::directory_iterator(kContent / "prefabs"))
        if (const Status added =
                TemplateLibrary::Global().Add(e.path().stem().string(), Read(e.path()), e.path().filename().string());
            !added)
            std::fprintf(stderr, "%s\n", added.Error().c_str());
    for (const auto& e : std::filesystem::directory_iterator(kContent / "animations"))
        if (e.path().extension() == ".json")
            (void)AnimationLibrary::Global().AddFromJson(e.path().filename().string(), Read(e.path()));
    AssetStore::Current().MountFolder("data", (kContent / "data").string());
}

inline void Unload() {
    using namespace bakery;
    AssetStore::Current().Unmount("data");
    TemplateLibrary::Global().Clear();
    AnimationLibrary::Global().Clear();
    TypeRegistry::Global().Clear();
}

} // namespace shipped
