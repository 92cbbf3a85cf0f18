#pragma once
#include <vector>

#include "catalog/RecipeStep.h"

namespace bakery {

// An ordered list of ingredients. Recipes are values: the authored ones stay as
// loaded and every derived recipe is a new one.
class Recipe {
public:
    std::vector<RecipeStep> recipeSteps;

    Recipe Clone() const { return *this; }
    // Adds each step of `extra` to the first step of the same ingredient (exact,
    // case-sensitive name), or appends a copy when there is none.
    void Merge(const Recipe& extra);

    bool operator==(const Recipe&) const = default;
};

} // namespace bakery
