#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "catalog/CatalogFixture.h"
#include "core/GameTypes.h"
#include "online/OnlineTypes.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/UiTypes.h"

namespace bakery::test {

inline std::string ContentPath(const std::string& relative) {
    return std::string(BAKERY_SOURCE_DIR) + "/content/" + relative;
}

inline std::string ReadContentFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's real registrations, templates and animations, as the main scene gets
// them; cleared again afterwards so other suites start from nothing.
struct GameContent {
    GameContent() {
        TypeRegistry::Global().Clear();
        TemplateLibrary::Global().Clear();
        AnimationLibrary::Global().Clear();
        RegisterPlatformTypes(TypeRegistry::Global());
        RegisterUiTypes(TypeRegistry::Global());
        RegisterGameTypes(TypeRegistry::Global());
        RegisterOnlineTypes(TypeRegistry::Global());
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(ContentPath("prefabs"))) {
            if (entry.path().extension() != ".json") continue;
            std::string error;
            EXPECT_TRUE(TemplateLibrary::Global().Add(entry.path().stem().string(), ReadContentFile(entry.path()),
                                                      "prefabs/" + entry.path().filename().string(), &error))
                << error;
        }
        for (const auto& entry : fs::directory_iterator(ContentPath("animations"))) {
            if (entry.path().extension() != ".json") continue;
            EXPECT_EQ(AnimationLibrary::Global().AddFromJson(entry.path().filename().string(),
                                                             ReadContentFile(entry.path())),
                      "");
        }
    }
    ~GameContent() {
        AnimationLibrary::Global().Clear();
        TemplateLibrary::Global().Clear();
        TypeRegistry::Global().Clear();
    }
};

// A session (catalog, inventories, controller on demand) plus the real content.
struct ContentSession : SessionTest {
    GameContent content;

    GameObject* Place(const std::string& prefab, const std::string& overrides = {}) {
        std::string error;
        GameObject* o = TemplateLibrary::Global().Instantiate(prefab, scene, overrides, &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
};

inline Button* ButtonAt(const GameObject* root, const std::string& path) {
    GameObject* o = root->Find(path);
    return o ? o->GetComponent<Button>() : nullptr;
}
inline Label* LabelAt(const GameObject* root, const std::string& path) {
    GameObject* o = root->Find(path);
    return o ? o->GetComponent<Label>() : nullptr;
}

} // namespace bakery::test
