/*
 * Answers, for one order line, which stock serves it and what it costs, and starts the exit
 * animation of an order panel. The item's dynamic type decides, so a new kind of item has no stock
 * until StockOf names it.
 */
#include "bakery/OrderLines.h"

#include "catalog/BakedItem.h"
#include "catalog/Inventory.h"
#include "catalog/InventoryItem.h"
#include "catalog/SnackItem.h"
#include "platform/anim/Animator.h"

namespace bakery::OrderLines {

InventorySystem* StockOf(const InventoryItem* line) {
    if (!line || !line->item) return nullptr;
    if (dynamic_cast<const BakedItem*>(line->item)) return Inventory::Bakery();
    if (dynamic_cast<const SnackItem*>(line->item)) return Inventory::Snacks();
    return nullptr;
}

bool IsSnack(const InventoryItem& line) { return dynamic_cast<const SnackItem*>(line.item) != nullptr; }

Money LinePrice(const InventoryItem& line) {
    if (!line.item) return Money(0, 0);
    const auto* baked = dynamic_cast<const BakedItem*>(line.item);
    const Money unit = baked ? baked->getPriceWithMarkup(true) : line.item->basePrice;
    // Three loaves at a marked-up 2.50 come to 7.50.
    return unit.getMultipliedValue(line.quantity);
}

bool PlayExit(const Ref<Animator>& panel, const Ref<Animator>& backdrop) {
    Animator* animator = panel.Get();
    if (!animator) return false;
    animator->SetTrigger("Exit");
    // The backdrop is optional and does not affect the result.
    if (Animator* fade = backdrop.Get()) fade->SetTrigger("Exit");
    return true;
}

} // namespace bakery::OrderLines
