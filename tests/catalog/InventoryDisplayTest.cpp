/*
 * Checks that the list of stacks on screen follows its inventory. A change event rebuilds the
 * content, with one entry per stack in list order and a filler last. While paused, the display
 * only notes in needsUpdate that something changed and rebuilds in the first frame after the
 * pause; while inactive it does not listen and rebuilds when shown again. Replaced entries live on
 * until the end of the frame, so the helpers leave out those being destroyed, and the tests step
 * the engine to see them go.
 */
#include "catalog/InventoryDisplay.h"

#include <gtest/gtest.h>

#include "core/GameContentFixture.h"
#include "catalog/IngredientItem.h"
#include "catalog/InventoryItemPanel.h"
#include "platform/ui/Label.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// The display prefab showing the bakery stock of a loaded session.
struct DisplayTest : ContentSession {
    GameObject* root = nullptr;
    InventoryDisplay* display = nullptr;
    GameObject* content = nullptr;

    DisplayTest() {
        Build();
        engine.Step(0.016f);
        root = Place("InventoryDisplay",
                     R"({".": {"components": {"InventoryDisplay": {"inventorySystem": "Main/Inventory/Bakery"}}}})");
        display = root->GetComponent<InventoryDisplay>();
        content = display->scrollRect->content.Get();
    }

    // The entries still standing: replaced ones go at the end of the frame.
    std::vector<GameObject*> Entries() const {
        std::vector<GameObject*> out;
        for (const auto& c : content->Children())
            if (!c->IsDestroying()) out.push_back(c.get());
        return out;
    }
    // Each entry's stack, in order; null for the filler.
    std::vector<InventoryItem*> Shown() const {
        std::vector<InventoryItem*> out;
        for (GameObject* e : Entries()) {
            auto* panel = e->GetComponent<InventoryItemPanel>();
            // The filler has no InventoryItemPanel, which is why it appears as null.
            out.push_back(panel ? panel->Stack().get() : nullptr);
        }
        return out;
    }
    std::vector<InventoryItem*> Expected() const {
        std::vector<InventoryItem*> out;
        // Stacks are compared by address, so a row that held an equal copy would fail.
        for (const auto& s : bakeryInv->inventory) out.push_back(s.get());
        out.push_back(nullptr);
        return out;
    }
};

} // namespace

TEST(InventoryDisplay, OneRowPerStackInListOrderThenTheFiller) {
    DisplayTest t;
    EXPECT_EQ(t.Shown(), (std::vector<InventoryItem*>{nullptr})) << "an empty inventory shows only the filler";

    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("cookies"), 25, true)); // stacks of 5, 10, 10
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("loaf"), 1, true));
    ASSERT_EQ(t.bakeryInv->inventory.size(), 4u);
    EXPECT_EQ(t.Shown(), t.Expected());
    for (GameObject* e : t.Entries()) {
        if (auto* panel = e->GetComponent<InventoryItemPanel>()) {
            EXPECT_EQ(panel->Inventory(), t.bakeryInv);
            const Image* icon = e->Find("Icon")->GetComponent<Image>();
            const std::string& own = panel->Stack()->item->icon;
            EXPECT_EQ(icon->sprite, own.empty() ? "crate" : own) << "a row shows its item's picture, else the crate";
        }
    }

    // Takes the whole first stack of 5. Three rows and the filler remain, the four children
    // counted below.
    ASSERT_TRUE(t.bakeryInv->Remove(t.bakeryInv->inventory[0], true, 5));
    EXPECT_EQ(t.Shown(), t.Expected());
    // Until this step the replaced entries are still children of the content, only marked for
    // destruction.
    t.engine.Step(0.016f);
    EXPECT_EQ(t.content->ChildCount(), 4u) << "the replaced entries are gone after the frame";
}

TEST(InventoryDisplay, ChangesWhilePausedCauseOneRebuildOnceThePauseEnds) {
    DisplayTest t;
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("loaf"), 1, true));
    // A Ref turns false once its object is destroyed, so it tells whether this row was rebuilt.
    Ref<GameObject> before(t.Entries().front());

    t.display->pauseInventoryUpdate = true;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("cookies"), 4, true));
    t.engine.RunFor(0.1);
    EXPECT_TRUE(before) << "nothing rebuilt while paused";
    EXPECT_TRUE(t.display->needsUpdate);
    // Still the loaf row and the filler, although cookies have been added three times.
    EXPECT_EQ(t.Entries().size(), 2u);

    t.display->pauseInventoryUpdate = false;
    t.engine.Step(0.016f);
    EXPECT_FALSE(before) << "rebuilt in the first frame after the pause";
    EXPECT_FALSE(t.display->needsUpdate);
    EXPECT_EQ(t.Shown(), t.Expected());
    // Taken after the rebuild: a second rebuild during the next tenth of a second would destroy
    // this row.
    Ref<GameObject> after(t.Entries().front());
    t.engine.RunFor(0.1);
    EXPECT_TRUE(after) << "and only once";
}

TEST(InventoryDisplay, ListensOnlyWhileShown) {
    DisplayTest t;
    EXPECT_EQ(t.bakeryInv->OnInventoryChange.ListenerCount(), 1u);
    t.root->SetActive(false);
    EXPECT_EQ(t.bakeryInv->OnInventoryChange.ListenerCount(), 0u);
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("loaf"), 1, true));
    // Only the filler from the first build, because the hidden display heard nothing of the loaf.
    EXPECT_EQ(t.Entries().size(), 1u);
    t.root->SetActive(true);
    EXPECT_EQ(t.Shown(), t.Expected()) << "rebuilt when shown";
}

// The pantry counts in the cookbook's measures; other goods are counted by the piece.
TEST(InventoryDisplay, RowsCountIngredientsInTheirMeasure) {
    DisplayTest t;
    // A second display next to the fixture's own, which goes on showing the bakery stock and
    // supplies the loaf row.
    auto* display = t.Place(
                         "InventoryDisplay",
                         R"({".": {"components": {"InventoryDisplay": {"inventorySystem": "Main/Inventory/Pantry"}}}})")
                        ->GetComponent<InventoryDisplay>();
    ASSERT_TRUE(t.pantry->Add(t.AnyItem("flour"), 57, true));
    ASSERT_TRUE(t.bakeryInv->Add(t.AnyItem("loaf"), 3, true));
    const auto quantityOf = [](GameObject* content, const std::string& hash) {
        for (const auto& e : content->Children()) {
            const auto* panel = e->GetComponent<InventoryItemPanel>();
            // The panel is tested before Stack() is called because the filler has none. A row
            // being destroyed is skipped, since it could still show an old count.
            if (!e->IsDestroying() && panel && panel->Stack()->item->hashName == hash)
                return e->Find("Quantity")->GetComponent<Label>()->GetText();
        }
        return std::string("<no row>");
    };
    const auto* flour = t.catalog->FindFromHash<IngredientItem>("flour");
    ASSERT_NE(flour, nullptr);
    EXPECT_EQ(quantityOf(display->scrollRect->content.Get(), "flour"), flour->MeasureText(57));
    // The comparison above would also accept a MeasureText that gave a bare number, so the unit is
    // looked for separately.
    EXPECT_NE(flour->MeasureText(57).find(flour->measureSuffixPlural), std::string::npos);
    EXPECT_EQ(quantityOf(t.content, "loaf"), "x3");
}
