#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/system/Result.h"

namespace bakery {

class GameObject;
class RectTransform;
class Scene;
class TemplateLibrary;

// Makes the objects that one scene file or one template instance describes, then
// sets their references. One builder per load: build, then Finish. The caller
// holds the scene's batch open around both, so nothing wakes before Finish.
// The first error ends the load; Finish then removes everything built.
class ObjectBuilder final : public LoadContext {
public:
    ObjectBuilder(Scene& scene, const TemplateLibrary& templates);
    ~ObjectBuilder() override;

    // Parses JSON text; a syntax error names the file, line and column.
    static Result<nlohmann::json> Parse(std::string_view text, const std::string& file);

    // {"objects": [...]} as new roots of the scene. `file` must outlive the builder.
    void BuildScene(const nlohmann::json& document, const std::string& file);
    // One instance of a template under `parent` (nullptr: a root). `overrides` (may
    // be null) maps paths inside the instance to changes; its references start at
    // the scene root and its messages name `overridesFile`.
    GameObject* BuildInstance(std::string_view templateName, GameObject* parent, const nlohmann::json* overrides,
                              const std::string& overridesFile);

    // Resolves the references asked for, runs deferred setters; false (and the
    // built objects gone) when anything failed.
    bool Finish();
    // For an exception out of a component's code: fail and remove what was built.
    void Abort(const std::string& what);
    const std::string& Error() const { return error_; }

    void Fail(const std::string& message) override;
    void ResolveObject(const std::string& path, std::function<void(GameObject*)> assign) override;
    void Defer(std::function<void()> action) override;

private:
    // Where text was written: messages name the file, references start at refRoot
    // (nullptr: the scene root).
    struct Scope {
        const std::string* file = nullptr;
        GameObject* refRoot = nullptr;
    };
    // What a message is about. Before an object exists, `object` is its parent and
    // `pending` its name.
    struct Site {
        Site() = default;
        Site(Scope s, GameObject* o = nullptr, std::string p = {}, std::string_view c = {})
            : scope(s), object(o), pending(std::move(p)), component(c) {}
        Scope scope;
        GameObject* object = nullptr;
        std::string pending;
        std::string_view component;
        std::string_view field;
        bool inRect = false;
    };
    struct Layer;
    struct InstanceRoot;
    struct Patch;
    struct Request {
        std::string path;
        Site site;
        std::function<void(GameObject*)> assign;
    };

    GameObject* Build(const nlohmann::json& node, GameObject* parent, Scope scope, int depth, size_t index,
                      const InstanceRoot* instance);
    GameObject* Instance(const nlohmann::json* node, std::string_view templateName, GameObject* parent, Scope scope,
                         int depth, size_t index, const nlohmann::json* overrides);
    void ApplyAttributes(const nlohmann::json& node, Scope scope, GameObject& object, bool& active);
    void ApplyRect(const nlohmann::json& rect, RectTransform& rt);
    void AddComponents(const nlohmann::json& node, Scope scope, GameObject& object, std::vector<Patch>& patches);
    void CollectOverrides(GameObject& object, bool& active, std::vector<Patch>& patches);
    GameObject* Lookup(const std::string& path, GameObject* refRoot) const;
    void FailAt(Site site, const std::string& message);
    void Discard();

    Scene& scene_;
    const TemplateLibrary& templates_;
    const TypeRegistry& types_;
    Site site_;
    std::vector<GameObject*> built_; // the load's top objects
    std::vector<Layer> layers_;
    std::vector<std::string> templateStack_;
    std::vector<Request> requests_;
    std::vector<std::pair<Site, std::function<void()>>> deferred_;
    bool failed_ = false;
    std::string error_;
};

} // namespace bakery
