#pragma once
#include <cstdint>
#include <string>

namespace bakery {

// One ingredient of a recipe, in pantry units of that ingredient.
struct RecipeStep {
    std::string ingredientHashName;
    int32_t quantity = 1;

    bool operator==(const RecipeStep&) const = default;
};

} // namespace bakery
