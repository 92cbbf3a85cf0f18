#pragma once
#include "platform/system/Result.h"
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bakery {

class GameObject;
class Scene;

// Templates (prefabs) by name: each is the JSON description of one object and its
// subtree, in the scene file's object format. Scenes place them with
// {"template": name}; game code stamps them out at run time (list rows and such).
class TemplateLibrary {
public:
    TemplateLibrary();
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // The library the game's scenes and code share.
    static TemplateLibrary& Global();

    // Keeps (or replaces) a template. Only the syntax and the root's shape are
    // checked here; the rest when it is first built, as its templates and types may
    // be registered later. A failure is also logged.
    Status Add(const std::string& name, std::string_view json, const std::string& fileName);
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;
    void Clear();

    // Builds an instance as the last child of `parent` (or as a root of `scene`) in
    // one batch: every Awake once its references are set, then OnEnable. `overrides`
    // is JSON text in the scene file's "overrides" form; its references start at the
    // scene root. A failure leaves nothing behind and is also logged, so a caller
    // with nothing more to say may ignore it.
    Result<GameObject*> Instantiate(std::string_view name, GameObject& parent, std::string_view overrides = {}) const;
    Result<GameObject*> Instantiate(std::string_view name, Scene& scene, std::string_view overrides = {}) const;

    // For the builder: the parsed root object and the file it came from.
    struct Source {
        const nlohmann::json* root = nullptr;
        const std::string* file = nullptr;
    };
    Source Find(std::string_view name) const;

private:
    struct Entry;
    Result<GameObject*> Build(std::string_view name, Scene& scene, GameObject* parent,
                              std::string_view overrides) const;

    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
};

} // namespace bakery
