#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/BakedItem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class GameObject;
class ScrollRect;

// The cookbook's scrolling list of unlocked recipes, one row each, filtered by
// `category` (Undefined: every category). Short lists are padded with empty rows up
// to MIN_ROWS so the list never looks cut off.
//
// The recipes come from one list shared by every recipe list, built from the catalog
// when empty and sorted by bakery stock (fewest first) once per showing, so the order
// stays put while the player picks.
class RecipeList : public Component {
public:
    static constexpr int32_t MIN_ROWS = 5;
    static constexpr float SCROLL_RESET_DELAY = 0.3f;

    static inline std::vector<const BakedItem*> unlockedRecipeList;

    BakedItem::Categories category = BakedItem::Categories::Undefined;
    std::string recipeBarTemplate;
    std::string placeholderTemplate;
    Ref<ScrollRect> scrollRect;
    Ref<GameObject> noRecipesMessage;
    int32_t current_ui_update_code = -1;
    bool enableSort = true;

    void Awake() override;
    void OnEnable() override;
    void Update(float) override { CheckForUpdate(); }

    void UpdateUI();
    void CheckForUpdate();
    void ClearContent();

private:
    GameObject* Content() const;
    // Shows `recipes` again in the rows made for them last time, when those are
    // all still there: a new selection or a new count changes what the rows show,
    // not which rows there are.
    bool RefreshRows(const std::vector<const BakedItem*>& recipes);

    std::vector<const BakedItem*> rowRecipes_;
    std::vector<Ref<GameObject>> rows_;
};

} // namespace bakery
