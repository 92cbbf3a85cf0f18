#include "catalog/InventoryItemPanel.h"

#include "catalog/IngredientItem.h"
#include "catalog/InventoryItem.h"
#include "catalog/InventorySystem.h"
#include "catalog/Item.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery {

void InventoryItemPanel::Init(std::shared_ptr<InventoryItem> ii, InventorySystem* inventorySystem) {
    stack_ = std::move(ii);
    inventory_ = Ref<InventorySystem>(inventorySystem);
    if (!stack_ || !stack_->item) return;
    if (GameObject* o = GetGameObject()->Find("Name"))
        if (auto* l = o->GetComponent<Label>()) l->SetText(stack_->item->itemName);
    if (GameObject* o = GetGameObject()->Find("Quantity"))
        if (auto* l = o->GetComponent<Label>()) {
            // An ingredient reads in its measure, as the cookbook counts it; other goods by the piece.
            const auto* ingredient = dynamic_cast<const IngredientItem*>(stack_->item);
            l->SetText(ingredient ? ingredient->MeasureText(stack_->quantity) : "x" + std::to_string(stack_->quantity));
        }
    // The template's crate stays for items drawn without a picture of their own.
    if (GameObject* o = GetGameObject()->Find("Icon"))
        if (auto* i = o->GetComponent<Image>(); i && !stack_->item->icon.empty()) i->sprite = stack_->item->icon;
}

} // namespace bakery
