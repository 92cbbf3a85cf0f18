#pragma once
// Data form of Money for registered fields, read by Money::FromJson.
// Include only from .cpp files that register types (it needs the JSON header).
#include "core/Money.h"
#include "platform/data/TypeBuilder.h"

namespace bakery {

template <>
struct FieldCodec<Money> {
    static void Read(const nlohmann::json& j, Money& out, LoadContext& ctx) {
        const Result<Money> read = Money::FromJson(j);
        // Assignment keeps the field's own listeners and raises nothing.
        if (read) out = *read;
        else ctx.Fail(read.Error());
    }
};

} // namespace bakery
