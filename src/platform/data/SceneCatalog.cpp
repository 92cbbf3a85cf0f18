/*
 * Stores each data scene's text in a callback given to the engine, which parses that text into the
 * scene passed to it.
 */
#include "platform/data/SceneCatalog.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"

namespace bakery {

SceneCatalog::SceneCatalog(Engine& engine) : SceneCatalog(engine, TemplateLibrary::Global()) {}

SceneCatalog::SceneCatalog(Engine& engine, const TemplateLibrary& templates) : engine_(engine), templates_(templates) {}

void SceneCatalog::Add(const std::string& name, std::string json, std::string fileName) {
    // Adding a name again keeps its first place in the list, while the engine registration is made
    // anew.
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
    // The builder may run after this catalog is gone, so it owns what it needs.
    auto text = std::make_shared<const std::string>(std::move(json));
    auto file = std::make_shared<const std::string>(std::move(fileName));
    const TemplateLibrary* templates = &templates_;
    // The builders of all scenes share one lastError string, so each build overwrites the previous
    // result.
    engine_.RegisterScene(name, [text, file, templates, lastError = lastError_](Scene& scene) {
        LoadResult r = SceneLoader::Load(scene, *text, *file, *templates);
        *lastError = r.error;
        if (!r) Log::Error(r.error);
        return r.ok;
    });
}

} // namespace bakery
