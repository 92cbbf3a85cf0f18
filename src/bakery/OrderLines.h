#pragma once
#include "core/Money.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class InventoryItem;
class InventorySystem;

// What the order screens share about order lines and their panels.
namespace OrderLines {

// The inventory a line is served from: the bakery for a baked item, the snacks for
// a snack; none for a missing line or any other item.
InventorySystem* StockOf(const InventoryItem* line);
bool IsSnack(const InventoryItem& line);
// What the customer pays for the line: a baked item at its marked-up price, anything
// else at its base price, times the line's quantity. Zero for a line without an item.
Money LinePrice(const InventoryItem& line);
// Sets "Exit" on the panel's animation and its backdrop's; false with no panel
// animation, so the caller hides at once.
bool PlayExit(const Ref<Animator>& panel, const Ref<Animator>& backdrop);

} // namespace OrderLines
} // namespace bakery
