/*
 * Builds a small shop floor in code, so that slot and shelf tests run against a short catalog with
 * known piece counts. The constructor registers the piece templates, Floor creates the session,
 * the popup manager and the scroll view, Shelf and AddSlot furnish it, and Begin adds the slot
 * manager and runs the first frames. That order matters, because each step uses objects made by
 * the one before. Afterwards tests add goods with Stock, advance time with Frames and read the
 * slots through the small static helpers.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bakery/Slot.h"
#include "bakery/SlotManager.h"
#include "bakery/SlotObject.h"
#include "core/GameContentFixture.h"
#include "platform/data/TemplateLibrary.h"
#include "ui/ScrollHelpers.h"

namespace bakery::test {

// Two trays, a bread, two snacks; every slot object here is a small test template
// with five pieces ("Five") or one ("One"), so the counts in the tests are plain.
inline const char* kShelfCatalog = R"({
 "bakedItemsUnlockedAtStart": [],
 "ingredientItems": [],
 "bakedItems": [
  {"hashName": "cookies", "itemName": "Cookies", "icon": "icons/products/sugar_cookies", "category": "Cookie",
   "slotType": "Tray", "bakerySlotObject": "Five", "stackLimit": 10, "makesQuantity": 10,
   "sellPrice1Star": {"dollars": 2, "cents": 50}},
  {"hashName": "muffins", "itemName": "Muffins", "icon": "icons/products/blueberry_muffins", "category": "Muffin",
   "slotType": "Tray", "bakerySlotObject": "Five", "stackLimit": 10, "makesQuantity": 10,
   "sellPrice1Star": {"dollars": 3, "cents": 0}},
  {"hashName": "loaf", "itemName": "Loaf", "icon": "icons/products/white_sandwich_loaf", "category": "Bread",
   "slotType": "Bread", "bakerySlotObject": "One", "stackLimit": 4, "makesQuantity": 1,
   "sellPrice1Star": {"dollars": 4, "cents": 0}}
 ],
 "snackItems": [
  {"hashName": "water", "itemName": "Water", "icon": "icons/snacks/bottled_water", "slotType": "Fridge",
   "bakerySlotObject": "Five", "stackLimit": 12, "basePrice": {"dollars": 1, "cents": 25}},
  {"hashName": "chips", "itemName": "Chips", "icon": "icons/snacks/potato_chips", "slotType": "SnackBasket",
   "bakerySlotObject": "Five", "stackLimit": 24, "basePrice": {"dollars": 0, "cents": 90}}
 ],
 "upgrades": []
})";

// Assembles the JSON of a slot object with the given number of pieces, named P1, P2 and so on. The
// same names go into displayObjects and into the children, since the component finds its pieces by
// them.
inline std::string PiecesTemplate(int pieces) {
    std::string list, children;
    for (int i = 1; i <= pieces; ++i) {
        const std::string name = "P" + std::to_string(i);
        // The comma goes in front of every name but the first, so two pieces give "P1", "P2".
        list += (i > 1 ? ", \"" : "\"") + name + "\"";
        // Each child ends with a comma because the Label and Arrow entries always follow, so the
        // list stays valid JSON.
        children += "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"Image\"}]}, ";
    }
    return R"({"rect": {"inset": [0, 0, 0, 0]},
      "components": [{"type": "CanvasGroup"}, {"type": "SlotObject", "quantityText": "Label", "objSelectArrow": "Arrow",
                      "fadeGroup": ".", "displayObjects": [)" +
           list + R"(]}],
      "children": [)" +
           children + R"({"name": "Label", "components": [{"type": "Label"}]}, {"name": "Arrow"}]})";
}

// A floor of shelves built in code: View (scroll view) / Content / shelf / Row / slot,
// the centre at the origin of the content, the real popup manager and session.
struct ShelfSession : SessionTest {
    GameContent content;
    // These pointers stay null until Floor has run, and the manager until Begin; the struct holds
    // them without owning the objects.
    GameObject* view = nullptr;
    GameObject* contentObject = nullptr;
    GameObject* center = nullptr;
    SlotManager* manager = nullptr;
    ScrollDefault* scroll = nullptr;
    GameObject* popup = nullptr;

    // The names registered here must equal the bakerySlotObject values in the catalog, "Five" and
    // "One", or the slots would find no template for their goods.
    ShelfSession() : SessionTest(kShelfCatalog) {
        EXPECT_TRUE(TemplateLibrary::Global().Add("Five", PiecesTemplate(5), "Five.json"));
        EXPECT_TRUE(TemplateLibrary::Global().Add("One", PiecesTemplate(1), "One.json"));
    }

    // The session and the empty floor; slots follow with AddSlot, then Begin().
    void Floor() {
        Build();
        Result<GameObject*> placed = TemplateLibrary::Global().Instantiate("PopupManager", scene);
        // A failure here leaves Floor but not the test that called it, so view, scroll and popup
        // would still be null in the lines that follow the call.
        ASSERT_TRUE(placed) << placed.Error();
        popup = *placed;
        scene.BeginBatch();
        view = scene.CreateObject("View");
        view->rect.SetSizeDelta({800, 200});
        // With the pivot at the left edge, horizontal positions are measured from the left, as
        // they are for the content and the shelves.
        view->rect.SetPivot({0, 0.5f});
        auto* rect = view->AddComponent<ScrollRect>();
        contentObject = view->CreateChild("Content");
        contentObject->rect.SetAnchorMin({0, 0.5f});
        contentObject->rect.SetAnchorMax({0, 0.5f});
        contentObject->rect.SetPivot({0, 0.5f});
        contentObject->rect.SetSizeDelta({3000, 200});
        rect->content = contentObject;
        rect->vertical = false;
        // Movement has no limits, so the first and last shelves can be scrolled to the centre too
        // instead of stopping at the content's edge.
        rect->movementType = ScrollRect::MovementType::Unrestricted;
        center = contentObject->CreateChild("Center");
        center->rect.SetAnchorMin({0, 0.5f});
        center->rect.SetAnchorMax({0, 0.5f});
        GameObject* floor = scene.CreateObject("Floor");
        scroll = floor->AddComponent<ScrollDefault>();
        scroll->scrollRect = rect;
        scroll->contentPos = {0, 0};
        scene.EndBatch();
    }

    // A shelf at x in the content, with its own row.
    GameObject* Shelf(const std::string& name, float x) {
        // Anchor and pivot are both at the left, so x is the distance from the content's left edge
        // to the shelf's left edge.
        GameObject* shelf = contentObject->CreateChild(name);
        shelf->rect.SetAnchorMin({0, 0.5f});
        shelf->rect.SetAnchorMax({0, 0.5f});
        shelf->rect.SetPivot({0, 0.5f});
        shelf->rect.SetAnchoredPosition({x, 0});
        // AddSlot looks this child up by name and puts the slots into it.
        shelf->CreateChild("Row");
        return shelf;
    }

    // Creates the slot and sets its fields within one batch. Passing another tag makes an object
    // that has the Slot component but not the usual Slot tag.
    Slot* AddSlot(GameObject* shelf, const std::string& name, SlotType type, const std::string& preferred = "",
                  int32_t saveId = 0, const char* tag = Slot::TAG) {
        scene.BeginBatch();
        GameObject* o = shelf->Find("Row")->CreateChild(name);
        o->tag = tag;
        o->rect.SetSizeDelta({60, 60});
        auto* slot = o->AddComponent<Slot>();
        slot->slotType = type;
        slot->preferredItemHash = preferred;
        // Leaving out the preferred item switches the preference off, so a slot is never left with
        // an empty hash that counts as a wish.
        slot->ignorePreferredItem = preferred.empty();
        slot->savePreferredID = saveId;
        scene.EndBatch();
        return slot;
    }

    // The manager, and one frame so the session has loaded the inventories.
    void Begin() {
        scene.BeginBatch();
        GameObject* o = scene.CreateObject("Shelves");
        manager = o->AddComponent<SlotManager>();
        manager->centerObject = center;
        manager->scrollDefault = scroll;
        // The session's controller needs the same manager, so it is linked inside the batch,
        // before the first frame runs.
        controller->bakerySlotManager = manager;
        scene.EndBatch();
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }

    // Returns the first stack of that item, which need not be the one just filled if the item was
    // in stock before. The shared pointer keeps the stack readable even after the inventory drops
    // it; null means no such stack was found.
    std::shared_ptr<InventoryItem> Stock(InventorySystem* inventory, const std::string& hash, int quantity) {
        EXPECT_TRUE(inventory->Add(AnyItem(hash), quantity, true)) << hash;
        for (const auto& stack : inventory->inventory)
            if (stack->item->hashName == hash) return stack;
        return nullptr;
    }
    static SlotObject* Shown(const Slot* slot) { return slot->DisplayedObject(); }
    // An empty slot and a displayed object without goods both give "", so tests can compare names
    // without checking for null first.
    static std::string ShownItem(const Slot* slot) {
        const SlotObject* o = slot->DisplayedObject();
        return o && o->GetInventoryItem() ? o->GetInventoryItem()->item->hashName : "";
    }
    // Expects an object that is really there; check the result of Shown before passing it on, here
    // and to ArrowShown.
    static std::string LabelText(const SlotObject* o) { return o->quantityText->GetText(); }
    static bool ArrowShown(const SlotObject* o) { return o->objSelectArrow->ActiveSelf(); }
    // Lists the slots in the manager's own sequence, which may differ from the order in which the
    // test added them.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const auto& s : manager->slots) names.push_back(s->GetGameObject()->name);
        return names;
    }
};

} // namespace bakery::test
