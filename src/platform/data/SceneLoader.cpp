/*
 * Parses scene text and builds its objects in one scene batch, turning both reported failures and
 * exceptions into a Status.
 */
#include "platform/data/SceneLoader.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/data/ObjectBuilder.h"
#include "platform/scene/Scene.h"
#include "platform/data/TemplateLibrary.h"

namespace bakery {

Status SceneLoader::Load(Scene& scene, std::string_view json, const std::string& fileName) {
    return Load(scene, json, fileName, TemplateLibrary::Global());
}

Status SceneLoader::Load(Scene& scene, std::string_view json, const std::string& fileName,
                         const TemplateLibrary& templates) {
    // Parsing comes before BeginBatch, so a syntax error can return early without leaving a batch
    // open.
    Result<nlohmann::json> parsed = ObjectBuilder::Parse(json, fileName);
    if (!parsed) return Status::Fail(parsed.Error());
    const nlohmann::json& document = *parsed;
    scene.BeginBatch();
    ObjectBuilder builder(scene, templates);
    bool ok = false;
    try {
        builder.BuildScene(document, fileName);
        ok = builder.Finish();
    } catch (const std::exception& e) {
        // Catching here lets EndBatch run after an exception too; ok is still false then.
        builder.Abort(e.what());
    }
    scene.EndBatch();
    return ok ? Status() : Status::Fail(builder.Error());
}

} // namespace bakery
