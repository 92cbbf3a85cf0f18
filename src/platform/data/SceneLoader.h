#pragma once
#include <string>
#include <string_view>

namespace bakery {

class Scene;
class TemplateLibrary;

// The outcome of a load: on failure, one line naming the file, the object path
// and the field.
struct LoadResult {
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

// Builds a scene file's objects (format in content/README.md) into a scene as new
// roots, in one batch: every Awake runs after all the file's references are set.
// Inside a batch someone else opened, the hooks wait for that batch to close.
// A failed load leaves nothing of the file behind in the scene.
class SceneLoader {
public:
    static LoadResult Load(Scene& scene, std::string_view json, const std::string& fileName);
    static LoadResult Load(Scene& scene, std::string_view json, const std::string& fileName,
                           const TemplateLibrary& templates);
};

} // namespace bakery
