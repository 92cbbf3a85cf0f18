#pragma once
#include <vector>

#include "kitchen/TabConnection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class RecipeList;

// Turns the selected cookbook tab into the recipe list's category filter.
class TabController : public Component {
public:
    Ref<RecipeList> recipeList;
    std::vector<TabConnection> tabConnections;

    bool WantsUpdate() const override { return false; }

    // The first selected tab in connection order decides the category (none:
    // every category), and the cookbook rebuilds.
    void TriggerUpdate();
};

} // namespace bakery
