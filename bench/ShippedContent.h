#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameTypes.h"
#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/content/AssetStore.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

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
        if (const Status added = TemplateLibrary::Global().Add(e.path().stem().string(), Read(e.path()),
                                                               e.path().filename().string());
            !added)
            std::fprintf(stderr, "%s\n", added.Error().c_str());
    for (const auto& e : std::filesystem::directory_iterator(kContent / "animations"))
        if (e.path().extension() == ".json")
            (void)AnimationLibrary::Global().AddFromJson(e.path().filename().string(), Read(e.path()));
    AssetStore::Current().MountFolder("data", (kContent / "data").string());
}

// The session object of the main scene: the catalog and the three inventories. Call
// inside the scene's batch; the caller adds what else its session needs.
inline bakery::GameObject* MakeSession(bakery::Scene& scene) {
    using namespace bakery;
    GameObject* session = scene.CreateObject("Session");
    session->AddComponent<Catalog>();
    auto* inventories = session->AddComponent<Inventory>();
    inventories->_bakery = session->CreateChild("Bakery")->AddComponent<InventorySystem>();
    inventories->_pantry = session->CreateChild("Pantry")->AddComponent<InventorySystem>();
    inventories->_snacks = session->CreateChild("Snacks")->AddComponent<InventorySystem>();
    inventories->_bakery->dataPrefixTag = "InventoryBakery";
    inventories->_pantry->dataPrefixTag = "InventoryPantry";
    inventories->_snacks->dataPrefixTag = "InventorySnacks";
    return session;
}

inline void Unload() {
    using namespace bakery;
    AssetStore::Current().Unmount("data");
    TemplateLibrary::Global().Clear();
    AnimationLibrary::Global().Clear();
    TypeRegistry::Global().Clear();
}

} // namespace shipped
