/*
 * Keeps parsed template JSON under names and builds objects from it. Add parses a template once
 * and stores the tree beside its file name; Find lends pointers to both, good until that name is
 * replaced or the library is cleared. Both Instantiate overloads end in Build, which parses the
 * overrides and drives an ObjectBuilder over the scene inside one batch. The builder is given this
 * library, so it can look templates up by name.
 */
#include "platform/data/TemplateLibrary.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/data/ObjectBuilder.h"
#include "platform/scene/Scene.h"
#include "platform/data/TypeBuilder.h"

namespace bakery {

struct TemplateLibrary::Entry {
    std::string file;
    nlohmann::json root;
};

// Defined here, where Entry is complete, because unique_ptr needs the full type to delete it.
TemplateLibrary::TemplateLibrary() = default;
TemplateLibrary::~TemplateLibrary() = default;

TemplateLibrary& TemplateLibrary::Global() {
    static TemplateLibrary library;
    return library;
}

Status TemplateLibrary::Add(const std::string& name, std::string_view json, const std::string& fileName) {
    auto entry = std::make_unique<Entry>();
    entry->file = fileName;
    std::string message;
    if (Result<nlohmann::json> parsed = ObjectBuilder::Parse(json, fileName); !parsed) {
        message = parsed.Error();
    } else {
        entry->root = std::move(parsed).Value();
        // Valid JSON is not enough: `[]` parses, but is refused here because its root is an array.
        if (!entry->root.is_object())
            message = fileName + ": a template must be one object, found " + JsonTypeName(entry->root);
        else if (entry->root.contains("template"))
            message = fileName + ": a template's root cannot itself be a template instance";
    }
    if (!message.empty()) {
        Log::Error(message);
        return Status::Fail(std::move(message));
    }
    // Reached only after the checks pass, so a refused Add leaves an earlier template of the same
    // name in place.
    entries_[name] = std::move(entry);
    return {};
}

bool TemplateLibrary::Has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : entries_) out.push_back(n);
    return out;
}

void TemplateLibrary::Clear() { entries_.clear(); }

TemplateLibrary::Source TemplateLibrary::Find(std::string_view name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return {};
    return {&it->second->root, &it->second->file};
}

Result<GameObject*> TemplateLibrary::Instantiate(std::string_view name, GameObject& parent,
                                                 std::string_view overrides) const {
    return Build(name, *parent.GetScene(), &parent, overrides);
}

Result<GameObject*> TemplateLibrary::Instantiate(std::string_view name, Scene& scene,
                                                 std::string_view overrides) const {
    return Build(name, scene, nullptr, overrides);
}

Result<GameObject*> TemplateLibrary::Build(std::string_view name, Scene& scene, GameObject* parent,
                                           std::string_view overrides) const {
    const std::string label = "overrides of " + std::string(name);
    std::string message;
    GameObject* root = nullptr;
    nlohmann::json patch;
    // Stays true when there are no overrides; false means their text did not parse, and then the
    // scene is not touched.
    bool patchRead = true;
    if (!overrides.empty()) {
        Result<nlohmann::json> parsed = ObjectBuilder::Parse(overrides, label);
        patchRead = parsed.Ok();
        if (parsed) patch = std::move(parsed).Value();
        else message = parsed.Error();
    }
    if (patchRead) {
        scene.BeginBatch();
        ObjectBuilder builder(scene, *this);
        try {
            root = builder.BuildInstance(name, parent, overrides.empty() ? nullptr : &patch, label);
            // Finish can fail after BuildInstance has returned an object, so its result decides
            // whether root still counts.
            if (!builder.Finish()) root = nullptr;
        } catch (const std::exception& e) {
            // The exception stops here so that EndBatch below still runs and pairs with
            // BeginBatch.
            builder.Abort(e.what());
            root = nullptr;
        }
        message = builder.Error();
        scene.EndBatch();
    }
    if (!root) {
        Log::Error(message);
        return Result<GameObject*>::Fail(std::move(message));
    }
    return root;
}

} // namespace bakery
