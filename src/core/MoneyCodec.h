#pragma once
// Data form of Money for registered fields: {"dollars": whole >= 0, "cents": 0..99}.
// Include only from .cpp files that register types (it needs the JSON header).
#include "core/Money.h"
#include "platform/data/TypeBuilder.h"

namespace bakery {

template <>
struct FieldCodec<Money> {
    static void Read(const nlohmann::json& j, Money& out, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail(std::string("expected {\"dollars\": .., \"cents\": ..}, found ") + JsonTypeName(j));
            return;
        }
        for (const auto& [key, value] : j.items())
            if (key != "dollars" && key != "cents") {
                ctx.Fail("unknown money field \"" + key + "\"");
                return;
            }
        int dollars = 0;
        int cents = 0;
        if (j.contains("dollars")) FieldCodec<int>::Read(j["dollars"], dollars, ctx);
        if (j.contains("cents")) FieldCodec<int>::Read(j["cents"], cents, ctx);
        if (dollars < 0 || cents < 0 || cents > 99) {
            ctx.Fail("money needs dollars >= 0 and cents within 0..99");
            return;
        }
        // Assignment keeps the field's own listeners and raises nothing.
        out = Money(dollars, cents);
    }
};

} // namespace bakery
