#pragma once
#include <typeinfo>
// Typed registration of components for the data loader. Include only from the .cpp
// files that register types: it brings in the full JSON header.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/runtime/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Vec2.h"

namespace bakery {

// Names of an enumeration's members for data. Specialise with
//   static constexpr std::pair<const char*, E> members[] = {{"None", E::None}, ...};
template <typename E>
struct EnumNames;

template <typename E, typename = void>
struct HasEnumNames : std::false_type {};
template <typename E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::members)>> : std::true_type {};

template <typename E>
std::vector<std::pair<std::string, int>> EnumMemberList() {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& [n, v] : EnumNames<E>::members) out.emplace_back(n, int(v));
    return out;
}

const char* JsonTypeName(const nlohmann::json& j);
// An object path of a reference field; false for null (no reference) and for a
// value that is not a path (reported).
bool ReadObjectPath(const nlohmann::json& j, std::string& path, LoadContext& ctx);

// How a field of type V is read from data. Specialise for records (e.g. Money).
template <typename V, typename = void>
struct FieldCodec;

template <>
struct FieldCodec<int> {
    static void Read(const nlohmann::json& j, int& out, LoadContext& ctx);
};
template <>
struct FieldCodec<float> {
    static void Read(const nlohmann::json& j, float& out, LoadContext& ctx);
};
template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, LoadContext& ctx);
};
template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& out, LoadContext& ctx);
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& j, E& out, LoadContext& ctx) {
        if (!j.is_string()) {
            ctx.Fail(std::string("expected an enum member name, found ") + JsonTypeName(j));
            return;
        }
        const std::string name = j.get<std::string>();
        for (const auto& [n, v] : EnumNames<E>::members)
            if (name == n) {
                out = v;
                return;
            }
        ctx.Fail("unknown enum member \"" + name + "\"");
    }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx);
};

// A component reference is written as the path of the object that carries it.
template <typename C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void Read(const nlohmann::json& j, Ref<C>& out, LoadContext& ctx) {
        std::string path;
        if (!ReadObjectPath(j, path, ctx)) {
            out.Reset();
            return;
        }
        ctx.ResolveObject(path, [&out, &ctx, path](GameObject* o) {
            C* c = o->GetComponent<C>();
            if (!c) ctx.Fail("object \"" + path + "\" has no component of the expected type");
            out = Ref<C>(c);
        });
    }
};

template <typename V>
struct FieldCodec<std::vector<V>> {
    static void Read(const nlohmann::json& j, std::vector<V>& out, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fail(std::string("expected a list, found ") + JsonTypeName(j));
            return;
        }
        // Sized once, so deferred references into the list stay valid.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<V>::Read(j[i], out[i], ctx);
    }
};

// Reads {"target": path, "component": type, "method": name, "argument": value}.
void ReadBinding(const nlohmann::json& j, LoadContext& ctx, std::function<void(std::function<void()>)> add);
Argument ReadArgument(const nlohmann::json& j, LoadContext& ctx);

// An event field holds a list of bindings; each becomes a listener that ignores the
// event's own arguments and calls its method with its constant.
template <typename... A>
struct FieldCodec<Event<A...>> {
    static void Read(const nlohmann::json& j, Event<A...>& out, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fail(std::string("expected a list of bindings, found ") + JsonTypeName(j));
            return;
        }
        for (const auto& b : j)
            ReadBinding(b, ctx, [&out](std::function<void()> call) {
                // The event and its bindings come from the same data and die together.
                out.AddUnowned([call = std::move(call)](A...) { call(); });
            });
    }
};

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {
        info_.create = [] { return std::unique_ptr<Component>(new T()); };
        info_.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        info_.cppType = &typeid(T);
    }

    template <typename V, typename Owner>
    TypeBuilder& Field(const char* name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        info_.fields[name] = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        return *this;
    }

    // A field written through a function (for setters that keep state in step).
    template <typename V>
    TypeBuilder& Property(const char* name, void (*apply)(T&, const V&)) {
        info_.fields[name] = [apply](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            // On the heap: a reference inside the value is assigned after this returns.
            auto v = std::make_shared<V>();
            FieldCodec<V>::Read(j, *v, ctx);
            T* target = &static_cast<T&>(c);
            ctx.Defer([apply, target, v] { apply(*target, *v); });
        };
        return *this;
    }

    template <typename Owner>
    TypeBuilder& Method(const char* name, void (Owner::*fn)()) {
        info_.methods[name] = {
            Argument::Kind::None, [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); }, {}};
        return *this;
    }
    template <typename Owner>
    TypeBuilder& Method(const char* name, void (Owner::*fn)(int)) {
        info_.methods[name] = {
            Argument::Kind::Int, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(a.i); }, {}};
        return *this;
    }
    template <typename Owner>
    TypeBuilder& Method(const char* name, void (Owner::*fn)(float)) {
        info_.methods[name] = {
            Argument::Kind::Float, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(a.f); }, {}};
        return *this;
    }
    template <typename Owner>
    TypeBuilder& Method(const char* name, void (Owner::*fn)(bool)) {
        info_.methods[name] = {
            Argument::Kind::Bool, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(a.b); }, {}};
        return *this;
    }
    template <typename Owner>
    TypeBuilder& Method(const char* name, void (Owner::*fn)(const std::string&)) {
        info_.methods[name] = {
            Argument::Kind::String, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(a.s); }, {}};
        return *this;
    }
    template <typename Owner>
    TypeBuilder& Method(const char* name, void (Owner::*fn)(std::string)) {
        info_.methods[name] = {
            Argument::Kind::String, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(a.s); }, {}};
        return *this;
    }
    // A method taking an enumeration: data names the member.
    template <typename Owner, typename E>
    requires std::is_enum_v<E> TypeBuilder& Method(const char* name, void (Owner::*fn)(E)) {
        info_.methods[name] = {Argument::Kind::Int,
                               [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(E(a.i)); },
                               EnumMemberList<E>()};
        return *this;
    }

private:
    TypeInfo& info_;
};

template <typename T>
TypeBuilder<T> Register(TypeRegistry& registry, std::string name) {
    return TypeBuilder<T>(registry.Add(std::move(name)));
}

} // namespace bakery
