#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/data/Argument.h"
#include "platform/system/Result.h"

namespace bakery {

class Component;
class GameObject;

// What a field reader may ask of the load in progress. The scene loader provides it.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Reports a bad value; the load fails with file, object path and field named.
    virtual void Fail(const std::string& message) = 0;
    // Finds the object at `path` once every object of the load exists, then calls
    // `assign` with it. An unknown path fails the load.
    virtual void ResolveObject(const std::string& path, std::function<void(GameObject*)> assign) = 0;
    // Runs `action` once the references asked for so far have been assigned (a
    // setter fed with a reference must wait for it). A context that resolves at
    // once may run it at once.
    virtual void Defer(std::function<void()> action) { action(); }
};

// A method callable from data.
struct MethodInfo {
    Argument::Kind argument = Argument::Kind::None;
    std::function<void(Component&, const Argument&)> call;
    // For a method taking an enumeration: its members, so data can name one.
    std::vector<std::pair<std::string, int>> enumMembers;
};

using FieldReader = std::function<void(Component&, const nlohmann::json&, LoadContext&)>;

// Declares, once per component type, how to make it, which fields data may set
// and which methods data may call.
struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    // The C++ type `create` makes; null for a type registered without a builder.
    const std::type_info* cppType = nullptr;
    std::map<std::string, FieldReader, std::less<>> fields;
    std::map<std::string, MethodInfo, std::less<>> methods;
};

class TypeRegistry {
public:
    static TypeRegistry& Global();

    TypeInfo& Add(std::string name);
    const TypeInfo* Find(std::string_view name) const;
    // The registered type of a live component: the one that made it from data, else
    // the registration of its exact C++ type, else the most derived registered base.
    const TypeInfo* TypeOf(const Component& c) const;
    // Makes a component of the type and records the type on it. Null when the type
    // cannot be made.
    std::unique_ptr<Component> Create(const TypeInfo& type) const;
    std::vector<std::string> Names() const;

    // A callable that, each time it runs, finds the named component on `target`
    // (if both still live) and calls the method. Fails when the type or method is
    // unknown or the argument's kind does not match.
    Result<std::function<void()>> Bind(GameObject* target, std::string_view type, std::string_view method,
                                       const Argument& arg) const;

    // Calls `method` on every registered component of `target` that declares it
    // (animation events). False when none did.
    bool InvokeOn(GameObject& target, std::string_view method, const Argument& arg) const;

    // Registration is explicit (each layer has one function that registers its
    // types), so tests can start from a clean registry.
    void Clear();

private:
    std::map<std::string, TypeInfo, std::less<>> types_;
    std::vector<const TypeInfo*> order_;
};

} // namespace bakery
