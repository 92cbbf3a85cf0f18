#include "platform/data/SceneLoader.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/data/ObjectBuilder.h"
#include "platform/scene/Scene.h"
#include "platform/data/TemplateLibrary.h"

namespace bakery {

LoadResult SceneLoader::Load(Scene& scene, std::string_view json, const std::string& fileName) {
    return Load(scene, json, fileName, TemplateLibrary::Global());
}

LoadResult SceneLoader::Load(Scene& scene, std::string_view json, const std::string& fileName,
                             const TemplateLibrary& templates) {
    LoadResult result;
    Result<nlohmann::json> parsed = ObjectBuilder::Parse(json, fileName);
    if (!parsed) {
        result.error = parsed.Error();
        return result;
    }
    const nlohmann::json& document = *parsed;
    scene.BeginBatch();
    ObjectBuilder builder(scene, templates);
    try {
        builder.BuildScene(document, fileName);
        result.ok = builder.Finish();
    } catch (const std::exception& e) {
        builder.Abort(e.what());
    }
    result.error = builder.Error();
    scene.EndBatch();
    return result;
}

} // namespace bakery
