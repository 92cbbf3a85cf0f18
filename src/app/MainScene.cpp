#include "app/MainScene.h"

#include "core/GamePrefs.h"
#include "core/SaveFormat.h"
#include "platform/content/AssetStore.h"
#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/anim/AnimationLibrary.h"

namespace bakery {
namespace {

// The size test must come first: for a shorter string the subtraction would wrap around and
// compare would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// One unreadable or faulty animation file does not stop the rest or the scene.
void TakeInAnimations(AssetStore& assets) {
    for (const std::string& entry : assets.List("animations")) {
        if (!EndsWith(entry, ".json")) continue;
        auto text = assets.Read("animations/" + entry);
        if (!text) continue;
        const std::string error = AnimationLibrary::Global().AddFromJson(entry, *text);
        if (!error.empty()) Log::Error(error);
    }
}

void TakeInTemplates(AssetStore& assets) {
    for (const std::string& entry : assets.List("prefabs")) {
        if (!EndsWith(entry, ".json")) continue;
        auto text = assets.Read("prefabs/" + entry);
        if (!text) continue;
        // Strips the folders and the five characters of ".json": "ui/Button.json" becomes
        // "Button". Without a slash, rfind gives npos and npos + 1 wraps to 0, so "Cake.json"
        // becomes "Cake".
        const std::string name = entry.substr(entry.rfind('/') + 1, entry.size() - entry.rfind('/') - 1 - 5);
        // A broken template is logged by the library; the others still serve.
        (void)TemplateLibrary::Global().Add(name, *text, "prefabs/" + entry);
    }
}

// False means the scene file was not found or did not load; the reason is in the log.
bool BuildFromArchive(Scene& scene, const std::string& sceneFile) {
    AssetStore& assets = AssetStore::Current();
    TakeInAnimations(assets);
    TakeInTemplates(assets);
    auto text = assets.Read(sceneFile);
    if (!text) {
        Log::Error(sceneFile + ": not in the loaded archives");
        return false;
    }
    const Status r = SceneLoader::Load(scene, *text, sceneFile, TemplateLibrary::Global());
    if (!r.Ok()) Log::Error(r.Error());
    return r.Ok();
}

} // namespace

void RegisterMainScene(Engine& engine) {
    // The account module's two scenes travel in the same archive as the bakery's.
    for (const char* name : {"Main", "LoginFNKScene", "MainScene"})
        engine.RegisterScene(name, [file = std::string("scenes/main/") + name + ".json"](Scene& scene) {
            // The one place a save is brought to the current format: before any scene reads
            // it, at start and after a restored or imported backup restarts the scene.
            (void)MigrateSave(GamePrefs());
            return BuildFromArchive(scene, file);
        });
}

} // namespace bakery
