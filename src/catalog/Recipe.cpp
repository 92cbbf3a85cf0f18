/*
 * Combines two ingredient lists, searching the target once for each added step.
 */
#include "catalog/Recipe.h"

#include <algorithm>

namespace bakery {

void Recipe::Merge(const Recipe& extra) {
    // Appended steps are searched too, so 2 and 3 of one new ingredient become a single 5.
    for (const RecipeStep& step : extra.recipeSteps) {
        auto same = std::find_if(recipeSteps.begin(), recipeSteps.end(),
                                 [&](const RecipeStep& s) { return s.ingredientHashName == step.ingredientHashName; });
        if (same != recipeSteps.end()) same->quantity += step.quantity;
        else recipeSteps.push_back(step);
    }
}

} // namespace bakery
