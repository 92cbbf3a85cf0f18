/*
 * Gives tests the game's real content on top of a catalog session. Building a ContentSession sets
 * up the session first, then registers the types and loads the prefab and animation JSON from the
 * source tree into process-wide libraries. Place then instantiates a prefab by name into the
 * session's scene, and the two lookup helpers reach buttons and labels by their path below a root
 * object.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "catalog/CatalogFixture.h"
#include "app/GameTypes.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery::test {

inline std::string ContentPath(const std::string& relative) {
    return std::string(BAKERY_SOURCE_DIR) + "/content/" + relative;
}

// A file that cannot be opened comes back as an empty string, not as an error.
inline std::string ReadContentFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's real registrations, templates and animations, as the main scene gets
// them; the fixture's state guard clears them again afterwards.
struct GameContent {
    GameContent() {
        RegisterPlatformTypes(TypeRegistry::Global());
        RegisterGameTypes(TypeRegistry::Global());
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(ContentPath("prefabs"))) {
            if (entry.path().extension() != ".json") continue;
            // Prefabs are added under their name without the extension, so Shelf.json would be
            // placed as "Shelf"; the animations below pass the full file name.
            const Status added = TemplateLibrary::Global().Add(entry.path().stem().string(),
                                                               ReadContentFile(entry.path()),
                                                               "prefabs/" + entry.path().filename().string());
            EXPECT_TRUE(added) << added.Error();
        }
        for (const auto& entry : fs::directory_iterator(ContentPath("animations"))) {
            if (entry.path().extension() != ".json") continue;
            EXPECT_EQ(
                AnimationLibrary::Global().AddFromJson(entry.path().filename().string(), ReadContentFile(entry.path())),
                "");
        }
    }
};

// A session (catalog, inventories, controller on demand) plus the real content.
struct ContentSession : SessionTest {
    // A member is built after its base class and destroyed before it, so the session already
    // exists when the global registries are filled.
    GameContent content;

    // A failed instantiation is recorded as a test failure and returns null, so the test carries
    // on.
    GameObject* Place(const std::string& prefab, const std::string& overrides = {}) {
        Result<GameObject*> o = TemplateLibrary::Global().Instantiate(prefab, scene, overrides);
        EXPECT_TRUE(o) << o.Error();
        return o ? *o : nullptr;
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
