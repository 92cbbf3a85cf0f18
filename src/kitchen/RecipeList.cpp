#include "kitchen/RecipeList.h"

#include <algorithm>

#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "kitchen/POPUP_CookBook.h"
#include "kitchen/RecipeBar.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/scene/GameObject.h"
#include "platform/system/ResettableStatics.h"
#include "platform/ui/ScrollRect.h"

namespace bakery {

namespace {

// The list is filled by the scene of a run.
const ResetsWith kResetStatics([] { RecipeList::unlockedRecipeList.clear(); });

} // namespace

void RecipeList::Awake() {
    // A new list belongs to a new catalog: what the shared list held is gone with the old one.
    unlockedRecipeList.clear();
}

void RecipeList::OnEnable() {
    enableSort = true;
    UpdateUI();
    CheckForUpdate();
    Invoke(SCROLL_RESET_DELAY, [this] {
        if (ScrollRect* scroll = scrollRect.Get()) {
            scroll->StopMovement();
            scroll->SetVerticalNormalizedPosition(1);
        }
    });
}

void RecipeList::CheckForUpdate() {
    if (current_ui_update_code == POPUP_CookBook::ui_update_code) return;
    current_ui_update_code = POPUP_CookBook::ui_update_code;
    UpdateUI();
}

GameObject* RecipeList::Content() const {
    ScrollRect* scroll = scrollRect.Get();
    return scroll ? scroll->content.Get() : nullptr;
}

void RecipeList::ClearContent() {
    if (GameObject* content = Content())
        for (const auto& child : content->Children())
            if (!child->IsDestroying()) child->Destroy();
}

bool RecipeList::RefreshRows(const std::vector<const BakedItem*>& recipes) {
    if (recipes.empty() || recipes != rowRecipes_ || rows_.size() != recipes.size()) return false;
    for (const Ref<GameObject>& row : rows_)
        if (!row.Get() || row.Get()->IsDestroying()) return false;
    if (!POPUP_CookBook::selectedItem()) POPUP_CookBook::SetSelected(recipes.front());
    for (size_t i = 0; i < recipes.size(); ++i)
        if (RecipeBar* bar = rows_[i].Get()->GetComponent<RecipeBar>())
            bar->Init(recipes[i], recipes[i] == POPUP_CookBook::selectedItem());
    return true;
}

void RecipeList::UpdateUI() {
    if (unlockedRecipeList.empty()) {
        enableSort = true;
        if (const Catalog* catalog = Catalog::SharedInstance())
            for (const auto& item : catalog->_bakedItems)
                if (item->isRecipeUnlocked()) unlockedRecipeList.push_back(item.get());
    }
    if (!unlockedRecipeList.empty() && enableSort) {
        enableSort = false;
        const InventorySystem* stock = Inventory::Bakery();
        const auto count = [stock](const BakedItem* item) { return stock ? stock->Count(item->hashName) : 0; };
        // Stable, so products with the same stock keep catalog order from one showing to the next.
        std::stable_sort(unlockedRecipeList.begin(), unlockedRecipeList.end(),
                         [&](const BakedItem* a, const BakedItem* b) { return count(a) < count(b); });
    }

    GameObject* content = Content();
    // A copy: selecting a recipe raises the counter, and nothing here may change the list under the loop.
    std::vector<const BakedItem*> recipes;
    for (const BakedItem* product : unlockedRecipeList)
        if (category == BakedItem::Categories::Undefined || product->category == category) recipes.push_back(product);
    if (content && RefreshRows(recipes)) return;
    ClearContent();
    rowRecipes_.clear();
    rows_.clear();
    int32_t rows = 0;
    for (const BakedItem* product : recipes) {
        if (!content) break;
        Result<GameObject*> row = TemplateLibrary::Global().Instantiate(recipeBarTemplate, *content);
        if (!row) continue;
        // Named by the recipe, so scripts and tests can point at a row.
        (*row)->name = product->hashName;
        ++rows;
        rowRecipes_.push_back(product);
        rows_.emplace_back(*row);
        if (!POPUP_CookBook::selectedItem()) POPUP_CookBook::SetSelected(product);
        if (RecipeBar* bar = (*row)->GetComponent<RecipeBar>())
            bar->Init(product, product == POPUP_CookBook::selectedItem());
    }
    if (GameObject* message = noRecipesMessage.Get()) message->SetActive(rows == 0);
    if (rows == 0 || !content) return;
    for (int32_t i = rows; i < MIN_ROWS; ++i)
        (void)TemplateLibrary::Global().Instantiate(placeholderTemplate, *content);
}

} // namespace bakery
