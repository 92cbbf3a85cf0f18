/*
 * Turns JSON values into component fields, method arguments and event listeners. The readers check
 * the kind of a value before its range, and report a mismatch through the LoadContext. Plain
 * values are written directly, while object paths go to ResolveObject with a callback that sets
 * the reference or adds the listener. A plain field keeps its earlier value when its data is
 * refused.
 */
#include "platform/data/TypeBuilder.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace bakery {

// The names carry an article because callers put them after "found", as in "expected an integer,
// found a text".
const char* JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a float";
    default: return "an unsupported value";
    }
}

namespace {

// Integers arrive as signed or unsigned 64-bit values; either may lie outside int.
bool ToInt(const nlohmann::json& j, int& out) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        // Tested while still unsigned: 18446744073709551615 read as int64_t would become -1 and
        // pass the signed check below.
        if (v > uint64_t(INT32_MAX)) return false;
        out = int(v);
        return true;
    }
    const auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = int(v);
    return true;
}

// A double beyond float's range has no float value (the conversion is undefined).
bool ToFloat(const nlohmann::json& j, float& out) {
    const double v = j.get<double>();
    // The isfinite test is needed for NaN, which would pass the size test because comparisons with
    // NaN are false. A value such as 1e39 is finite but above float's limit of about 3.4e38, so
    // the second test refuses it.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return false;
    out = float(v);
    return true;
}

} // namespace

void FieldCodec<int>::Read(const nlohmann::json& j, int& out, LoadContext& ctx) {
    // True for signed and unsigned integers but not for floats, so 3 is accepted and 3.0 is
    // refused.
    if (!j.is_number_integer()) {
        ctx.Fail(std::string("expected an integer, found ") + JsonTypeName(j));
        return;
    }
    if (!ToInt(j, out)) ctx.Fail("integer out of range");
}

void FieldCodec<float>::Read(const nlohmann::json& j, float& out, LoadContext& ctx) {
    // Integers count as numbers here, so a float field may be written as 2 as well as 2.0.
    if (!j.is_number()) {
        ctx.Fail(std::string("expected a number, found ") + JsonTypeName(j));
        return;
    }
    if (!ToFloat(j, out)) ctx.Fail("number out of range");
}

void FieldCodec<bool>::Read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) {
        ctx.Fail(std::string("expected a boolean, found ") + JsonTypeName(j));
        return;
    }
    out = j.get<bool>();
}

void FieldCodec<std::string>::Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.Fail(std::string("expected a text, found ") + JsonTypeName(j));
        return;
    }
    out = j.get<std::string>();
}

void FieldCodec<Vec2>::Read(const nlohmann::json& j, Vec2& out, LoadContext& ctx) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        // Filled aside so that a y out of range does not leave out with only its x changed.
        Vec2 v;
        if (!ToFloat(j[0], v.x) || !ToFloat(j[1], v.y)) {
            ctx.Fail("number out of range");
            return;
        }
        out = v;
        return;
    }
    ctx.Fail(std::string("expected [x, y], found ") + JsonTypeName(j));
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, LoadContext& ctx) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so a list of three components gives an opaque colour. Components are
        // not clamped to 0..1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number() || !ToFloat(j[i], c[i])) {
                ctx.Fail("colour components must be numbers");
                return;
            }
        }
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The lengths include the '#': 7 for three pairs of digits, 9 when an alpha pair follows.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // Each step reads the two digits after position i. For "#FF8000", i = 0 reads FF,
            // giving 255 / 255 = 1 in c[0]; i = 2 reads 80, giving 128 / 255, about 0.502, in
            // c[1]; i = 4 reads 00, giving 0 in c[2]. At i = 6 the loop ends and c[3] keeps its 1.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) ok = false;
                else c[i / 2] = float(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return;
            }
        }
    }
    // A text with a wrong length or a bad digit also ends here, so the message can say "found a
    // text".
    ctx.Fail(std::string("expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]), found ") + JsonTypeName(j));
}

bool ReadObjectPath(const nlohmann::json& j, std::string& path, LoadContext& ctx) {
    if (j.is_null()) return false;
    if (!j.is_string()) {
        ctx.Fail(std::string("expected an object path, found ") + JsonTypeName(j));
        return false;
    }
    path = j.get<std::string>();
    return true;
}

void FieldCodec<Ref<GameObject>>::Read(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx) {
    std::string path;
    if (!ReadObjectPath(j, path, ctx)) {
        // Runs for null and for a value of the wrong kind, so a reference the component set by
        // default is cleared in both cases.
        out.Reset();
        return;
    }
    // The callback writes through a reference to the field, so the field must not move or die
    // before the path is resolved.
    ctx.ResolveObject(path, [&out](GameObject* o) { out = Ref<GameObject>(o); });
}

Argument ReadArgument(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) return Argument::None();
    if (j.is_boolean()) return Argument::Bool(j.get<bool>());
    // Has to come before the is_number test, which also holds for integers: 5 becomes an Int
    // argument and 5.0 a Float.
    if (j.is_number_integer()) {
        int v = 0;
        if (ToInt(j, v)) return Argument::Int(v);
        ctx.Fail("integer out of range");
        return Argument::None();
    }
    if (j.is_number()) {
        float v = 0;
        if (ToFloat(j, v)) return Argument::Float(v);
        ctx.Fail("number out of range");
        return Argument::None();
    }
    if (j.is_string()) return Argument::String(j.get<std::string>());
    ctx.Fail(std::string("an argument must be a number, boolean or text, found ") + JsonTypeName(j));
    return Argument::None();
}

void ReadBinding(const nlohmann::json& j, LoadContext& ctx, std::function<void(std::function<void()>)> add) {
    // The contains tests must stay in front, because operator[] on a const object requires the key
    // to exist.
    if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("method") ||
        !j["target"].is_string() || !j["component"].is_string() || !j["method"].is_string()) {
        ctx.Fail("a binding needs \"target\", \"component\" and \"method\" texts");
        return;
    }
    for (const auto& [k, _] : j.items())
        if (k != "target" && k != "component" && k != "method" && k != "argument") {
            // Without this check a misspelt "argument" would pass unnoticed and the method would
            // be bound with no constant.
            ctx.Fail("unknown key \"" + k + "\" in a binding");
            return;
        }
    const Argument arg = j.contains("argument") ? ReadArgument(j["argument"], ctx) : Argument::None();
    const std::string type = j["component"].get<std::string>();
    const std::string method = j["method"].get<std::string>();
    // The names, the constant and add are copied into the callback, but ctx is held by reference
    // and must still exist when the target is resolved.
    ctx.ResolveObject(j["target"].get<std::string>(), [&ctx, type, method, arg, add](GameObject* target) {
        const TypeRegistry& registry = TypeRegistry::Global();
        Result<std::function<void()>> call = registry.Bind(target, type, method, arg);
        if (!call) {
            ctx.Fail(call.Error());
            return;
        }
        // A binding to a component its target lacks would only warn at the first click.
        const TypeInfo* info = registry.Find(type);
        // Bind has already failed for an unknown type, so info cannot be null here.
        bool present = false;
        for (const auto& c : target->Components()) present = present || info->isInstance(*c);
        if (!present) {
            ctx.Fail("target \"" + target->Path() + "\" has no component " + type);
            return;
        }
        add(std::move(call).Value());
    });
}

} // namespace bakery
