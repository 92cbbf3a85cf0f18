/*
 * Reads an amount from JSON strictly: a value that is not an object, an unknown key, or a part
 * that is not a whole number in its range gives a failure text instead of a Money. FromJson checks
 * the shape and the keys, then has Whole read each part, and stops at the first problem.
 */
#include "core/Money.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace bakery {
namespace {

const char* KindOf(const nlohmann::json& j) {
    if (j.is_string()) return "a text";
    if (j.is_boolean()) return "a boolean";
    // Tested before is_number, which is also true for fractions.
    if (j.is_number_float()) return "a fraction";
    if (j.is_number()) return "a number";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    return "null";
}

// A whole number within [low, high] under `key`, or why not.
Result<int32_t> Whole(const nlohmann::json& j, const char* key, int64_t low, int64_t high, const char* range) {
    const auto it = j.find(key);
    // A key left out counts as 0; one present with null is refused below.
    if (it == j.end()) return int32_t(0);
    const std::string want = std::string("money \"") + key + "\" must be a whole number " + range;
    // The test is on the JSON type, so 5.0 is refused as a fraction.
    if (!it->is_number_integer()) return Result<int32_t>::Fail(want + ", found " + KindOf(*it));
    // Unsigned JSON numbers above the signed range would wrap in get<int64_t>.
    if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(high))
        return Result<int32_t>::Fail(want + ", found " + it->dump());
    const int64_t v = it->get<int64_t>();
    if (v < low || v > high) return Result<int32_t>::Fail(want + ", found " + it->dump());
    return int32_t(v);
}

} // namespace

Result<Money> Money::FromJson(const nlohmann::json& j) {
    if (!j.is_object())
        return Result<Money>::Fail(std::string("money must be {\"dollars\": whole >= 0, \"cents\": 0..99}, found ") +
                                   KindOf(j));
    // Refusing other keys keeps a misspelt "dollar" from reading as $0.00.
    for (const auto& [key, value] : j.items())
        if (key != "dollars" && key != "cents") return Result<Money>::Fail("unknown money field \"" + key + "\"");
    const auto dollars = Whole(j, "dollars", 0, std::numeric_limits<int32_t>::max(), ">= 0");
    if (!dollars) return Result<Money>::Fail(dollars.Error());
    const auto cents = Whole(j, "cents", 0, 99, "within 0..99");
    if (!cents) return Result<Money>::Fail(cents.Error());
    return Money(*dollars, *cents);
}

} // namespace bakery
