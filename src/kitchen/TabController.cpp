/*
 * Resets the list's category, applies that of the first selected tab, then raises the shared
 * counter, which makes RecipeList rebuild on its next check even if the category is unchanged.
 */
#include "kitchen/TabController.h"

#include "kitchen/POPUP_CookBook.h"
#include "kitchen/RecipeList.h"
#include "kitchen/TabButton.h"

namespace bakery {

void TabController::TriggerUpdate() {
    RecipeList* list = recipeList.Get();
    if (list) list->category = BakedItem::Categories::Undefined;
    for (const TabConnection& connection : tabConnections) {
        const TabButton* tab = connection.tabButton.Get();
        if (!tab || !tab->isSelected()) continue;
        if (list) list->category = connection.category;
        break;
    }
    ++POPUP_CookBook::ui_update_code;
}

} // namespace bakery
