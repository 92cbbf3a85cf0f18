#pragma once
#include <nlohmann/json_fwd.hpp>

namespace bakery {

// Adds the session's values to a state dump: "cash" and "tipJar" (text, dollars,
// cents), "level", "experience", and "inventories" with the stacks of "bakery",
// "pantry" and "snacks" (hashName, quantity, slot). Parts whose owner is not in
// the scene are left out.
void ReportGameState(nlohmann::json& out);

} // namespace bakery
