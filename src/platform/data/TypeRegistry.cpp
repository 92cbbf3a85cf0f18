/*
 * Keeps component types by name, creates components from them, and turns a method name with a
 * constant into a call. Bind looks up type and method once and returns a closure that searches the
 * target for the component at each call. InvokeOn instead tries the method on each of the target's
 * components at once. Both pass the constant through Coerce first, so a method receives the
 * argument kind it declares.
 */
#include "platform/data/TypeRegistry.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/scene/Ref.h"

namespace bakery {

const char* ToString(Argument::Kind kind) {
    switch (kind) {
    case Argument::Kind::None: return "none";
    case Argument::Kind::Int: return "integer";
    case Argument::Kind::Float: return "float";
    case Argument::Kind::Bool: return "boolean";
    case Argument::Kind::String: return "text";
    }
    return "?";
}

namespace {
// Fits a constant from data to what the method takes: an integer also serves a
// float, and a text names an enumeration member.
Result<Argument> Coerce(const MethodInfo& m, std::string_view method, const Argument& arg) {
    // Applies only to methods registered with a member list; a text given to a plain integer
    // method fails the kind comparison below.
    if (m.argument == Argument::Kind::Int && arg.kind == Argument::Kind::String && !m.enumMembers.empty()) {
        for (const auto& [n, v] : m.enumMembers)
            if (n == arg.s) return Argument::Int(v);
        return Result<Argument>::Fail("unknown enum member \"" + arg.s + "\" for method \"" + std::string(method) +
                                      "\"");
    }
    // Works in one direction only: 3 becomes 3.0 for a float method, but 2.5 for an integer method
    // is refused.
    if (m.argument == Argument::Kind::Float && arg.kind == Argument::Kind::Int) return Argument::Float(float(arg.i));
    if (m.argument != arg.kind)
        return Result<Argument>::Fail("method \"" + std::string(method) + "\" takes " + ToString(m.argument) +
                                      ", given " + ToString(arg.kind));
    return arg;
}
} // namespace

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name) {
    // The key is copied from name, which leaves name intact for the move on the next line.
    auto [it, inserted] = types_.try_emplace(name);
    it->second.name = std::move(name);
    // A repeated name returns the existing entry with what it already holds, and keeps its place
    // in the order that TypeOf relies on.
    if (inserted) order_.push_back(&it->second);
    return it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Component& c) const {
    if (const TypeInfo* made = c.RegisteredType()) return made;
    // Components added in code (built-in screens, tests) carry no type: their exact
    // C++ type is a pointer comparison; only a subclass nobody registered needs the
    // cast search, where the latest match is the most derived (bases register first).
    const std::type_info& exact = typeid(c);
    for (const TypeInfo* t : order_)
        if (t->cppType && *t->cppType == exact) return t;
    const TypeInfo* best = nullptr;
    // If a base and then its subclass are registered, an unregistered class derived from that
    // subclass matches both, and the later match, the subclass, wins.
    for (const TypeInfo* t : order_)
        if (t->isInstance && t->isInstance(c)) best = t;
    return best;
}

std::unique_ptr<Component> TypeRegistry::Create(const TypeInfo& type) const {
    if (!type.create) return nullptr;
    std::unique_ptr<Component> c = type.create();
    // The mark lets TypeOf answer without a search. It points at the registry's entry, so that
    // entry must outlive the component's use of it.
    if (c) c->SetRegisteredType(&type);
    return c;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : types_) out.push_back(n);
    return out;
}

Result<std::function<void()>> TypeRegistry::Bind(GameObject* target, std::string_view type, std::string_view method,
                                                 const Argument& arg) const {
    using Bound = Result<std::function<void()>>;
    const TypeInfo* info = Find(type);
    if (!info) return Bound::Fail("unknown component type \"" + std::string(type) + "\"");
    auto m = info->methods.find(method);
    if (m == info->methods.end())
        return Bound::Fail("unknown method \"" + std::string(method) + "\" of component type \"" + std::string(type) +
                           "\"");
    Result<Argument> fitted = Coerce(m->second, method, arg);
    if (!fitted) return Bound::Fail(fitted.Error());
    // Copied into the closure, since arg is a reference that may be gone by the time of the call.
    const Argument bound = *fitted;
    Ref<GameObject> ref(target);
    const MethodInfo* call = &m->second;
    return std::function<void()>([ref, info, call, bound] {
        GameObject* o = ref.Get();
        // A target destroyed since the binding was made turns the call into a silent no-op.
        if (!o) return;
        for (const auto& c : o->Components())
            if (info->isInstance(*c)) {
                call->call(*c, bound);
                // Only the first matching component is called. Leaving at once also avoids
                // stepping through a list that the method may have changed.
                return;
            }
        Log::Warning("Call of " + info->name + " on " + o->Path() + " skipped: no such component");
    });
}

bool TypeRegistry::InvokeOn(GameObject& target, std::string_view method, const Argument& arg) const {
    bool any = false;
    // Snapshot: a called method may add components.
    std::vector<Ref<Component>> comps;
    for (const auto& c : target.Components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.Get();
        // An earlier call in this loop may have destroyed the component, in which case its Ref
        // gives null.
        if (!c) continue;
        const TypeInfo* t = TypeOf(*c);
        if (!t) continue;
        auto m = t->methods.find(method);
        if (m == t->methods.end()) continue;
        // A mismatched constant would reach the method as a default value.
        Result<Argument> fitted = Coerce(m->second, method, arg);
        if (!fitted) {
            Log::Warning("Call of " + t->name + "." + std::string(method) + " on " + target.Path() +
                         " skipped: " + fitted.Error());
            // Goes on to the next component, which may have a method of the same name that accepts
            // the constant.
            continue;
        }
        m->second.call(*c, *fitted);
        any = true;
    }
    return any;
}

// Both containers are emptied together because order_ points into types_. Closures from Bind and
// components made by Create also hold pointers to these entries, so they must not use them
// afterwards.
void TypeRegistry::Clear() {
    types_.clear();
    order_.clear();
}

} // namespace bakery
