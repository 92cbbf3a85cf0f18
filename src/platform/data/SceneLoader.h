#pragma once
#include <string>
#include <string_view>

#include "platform/system/Result.h"

namespace bakery {

class Scene;
class TemplateLibrary;

// Builds a scene file's objects (format in content/README.md) into a scene as new
// roots, in one batch: every Awake runs after all the file's references are set.
// Inside a batch someone else opened, the hooks wait for that batch to close.
// A failed load leaves nothing of the file behind in the scene; its message is one
// line naming the file, the object path and the field.
class SceneLoader {
public:
    static Status Load(Scene& scene, std::string_view json, const std::string& fileName);
    static Status Load(Scene& scene, std::string_view json, const std::string& fileName,
                       const TemplateLibrary& templates);
};

} // namespace bakery
