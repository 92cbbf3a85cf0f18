/*
 * Checks the lemon tree's growth, its saved count and the collecting of its lemons. The tree
 * counts seconds while it is shown, saves the count once a minute and bears lemons at 1800;
 * collecting turns them into a pack of juice in the pantry and starts the count again. The count,
 * its timer and the lemons flag are static members of TreeLemon, which the tests read and set
 * directly. What a session starts from is passed to the TreeSession constructor, since the save
 * has to be filled before the tree loads.
 */
#include <gtest/gtest.h>

#include "bakery/TreeLemon.h"
#include "kitchen/KitchenFixture.h"
#include "platform/system/Log.h"

namespace bakery::test {
namespace {

// The shipped tree on a loaded session, with the popup manager.
struct TreeSession : KitchenSession {
    GameObject* tree = nullptr;
    TreeLemon* lemon = nullptr;

    // A storedCount of -1 leaves the save without a count, and newGame leaves out the key that
    // marks a game already begun. A pantrySlots of 0 does not make the pantry full: juice can
    // still be added.
    explicit TreeSession(int storedCount = -1, int pantrySlots = 0, const std::string& catalogText = kFixtureCatalog,
                         bool newGame = false) {
        // Catalog and save values are written before Build, and the tree is placed after the popup
        // manager. The single step at the end lets the tree take over the loaded state before a
        // test looks at it.
        assets->files["catalog.json"] = catalogText;
        if (!newGame) store->SetInt("PlayerNewGame", 1);
        if (storedCount >= 0) store->SetInt("PlayerTreeLemons", storedCount);
        Build();
        pantry->maxNumberOfSlots = pantrySlots;
        Place("SoundManager");
        popups = Place("PopupManager");
        tree = Place("LemonTree");
        lemon = tree->GetComponent<TreeLemon>();
        engine.Step(1.0f / 60);
    }
    std::string Picture() const { return tree->GetComponent<Image>()->sprite; }
    int Juice() const { return pantry->Count("lemon_juice"); }
    std::string PopupTitle() const {
        GameObject* panel = popups->Find("Panel");
        return panel->ActiveInHierarchy() ? LabelAt(panel, "TitleBar/Label")->GetText() : "";
    }
};

TEST(TreeLemon, BearsLemonsAfterThirtyMinutesOnScreen) {
    TreeSession s;
    s.engine.RunFor(60 * 29 + 59);
    EXPECT_FALSE(TreeLemon::hasLemons);
    EXPECT_EQ(s.Picture(), "lemontree/normal");
    // Only whole minutes are saved: after 29:59 the save holds 29 * 60 = 1740.
    EXPECT_EQ(s.store->GetInt("PlayerTreeLemons"), 1740);
    s.engine.RunFor(1);
    EXPECT_TRUE(TreeLemon::hasLemons);
    EXPECT_EQ(s.Picture(), "lemontree/lemons");
    EXPECT_EQ(s.store->GetInt("PlayerTreeLemons"), 1800);
    EXPECT_TRUE(Log::Contains("Your tree has produced lemons!", LogLevel::Info));
}

TEST(TreeLemon, GrowsOnlyWhileShownAndKeepsItsCountAcrossHiding) {
    TreeSession s;
    s.engine.RunFor(60 * 20 + 0.5);
    s.tree->SetActive(false);
    // Thirty minutes would be enough for lemons if the hidden tree still grew.
    s.engine.RunFor(60 * 30);
    EXPECT_EQ(TreeLemon::timeCount, 1200);
    s.tree->SetActive(true);
    // The half second before the hiding counts too: 599.5 s more make the thirty minutes.
    s.engine.RunFor(60 * 9 + 59);
    EXPECT_FALSE(TreeLemon::hasLemons);
    s.engine.RunFor(0.6);
    EXPECT_TRUE(TreeLemon::hasLemons);
}

TEST(TreeLemon, ANewRunOnlyComparesTheStoredCount) {
    const struct {
        int stored;
        bool lemons;
        int storedAfterAMinute;
    } cases[] = {{1800, true, 1800}, {2400, true, 2400}, {1200, false, 60}, {1799, false, 60}};
    // A stored count matters only if it has reached 1800. Below that the growth starts from zero,
    // so a minute after loading 1799 the save holds 60, not 1859. Once there are lemons the stored
    // count stays as it was, even at 2400.
    for (const auto& c : cases) {
        TreeSession s(c.stored);
        EXPECT_EQ(TreeLemon::hasLemons, c.lemons) << c.stored;
        EXPECT_EQ(s.Picture(), c.lemons ? "lemontree/lemons" : "lemontree/normal") << c.stored;
        s.engine.RunFor(60.05);
        EXPECT_EQ(s.store->GetInt("PlayerTreeLemons"), c.storedAfterAMinute) << c.stored;
    }
}

// A game reset in the same run (the save wiped, the scene opened again) starts a new
// tree: what the old one had grown does not carry over.
TEST(TreeLemon, ANewGameStartsTheTreeFromNothing) {
    // Stands for an old tree at 1680 + 30 s. If that carried over, the 121 s below would bring it
    // to 1831 and it would bear lemons; a new tree has saved just 120 by then.
    TreeLemon::timer = 30;
    TreeLemon::timeCount = 1680;
    TreeLemon::hasLemons = true;
    TreeSession s(-1, 0, kFixtureCatalog, true);
    EXPECT_FALSE(TreeLemon::hasLemons);
    s.engine.RunFor(60 * 2 + 1);
    EXPECT_FALSE(TreeLemon::hasLemons);
    EXPECT_EQ(s.store->GetInt("PlayerTreeLemons"), 120);
}

TEST(TreeLemon, CollectingGivesOneRegularPackOfLemonJuice) {
    // The fixture's juice is counted in whole units, 16 a pack; the second catalog
    // counts quarters and packs three: 12 units.
    const struct {
        const char* juice;
        int units;
    } cases[] = {
        {nullptr, 16},
        {R"({"hashName": "lemon_juice", "itemName": "Lemon Juice", "icon": "icons/ingredients/lemon_juice",
             "divisor": 4, "regularRate": 0.25, "regularOptionQuantity": 3})",
         12},
    };
    for (const auto& c : cases) {
        std::string catalogText = kFixtureCatalog;
        if (c.juice) {
            const std::string from =
                R"({"hashName": "lemon_juice", "itemName": "Lemon Juice", "divisor": 1, "regularRate": 0.25, "regularOptionQuantity": 16})";
            // The text searched for must match the fixture's entry character by character. If it
            // is not found, replace gets npos as its position and throws, so a change to the
            // fixture's juice has to be repeated here.
            catalogText.replace(catalogText.find(from), from.size(), c.juice);
        }
        TreeSession s(1800, 0, catalogText);
        s.lemon->CollectLemons();
        EXPECT_EQ(s.Juice(), c.units);
        EXPECT_FALSE(TreeLemon::hasLemons);
        EXPECT_EQ(TreeLemon::timeCount, 0);
        // Collecting removes the key instead of storing a zero.
        EXPECT_FALSE(s.store->HasKey("PlayerTreeLemons"));
        EXPECT_EQ(s.Picture(), "lemontree/normal");
        // Gives the popup time to open before its title is read.
        s.engine.RunFor(0.5);
        EXPECT_EQ(s.PopupTitle(), "You made Lemon Juice!");
        EXPECT_EQ(LabelAt(s.popups->Find("Panel"), "Text")->GetText(),
                  "You have collected lemons from your tree and made lemon juice,\nwell done!");
        s.lemon->CollectLemons(); // nothing left to collect
        EXPECT_EQ(s.Juice(), c.units);
    }
}

TEST(TreeLemon, TappingWithoutLemonsDoesNothing) {
    TreeSession s(1200);
    s.lemon->CollectLemons();
    // As long as the collecting test waits for its popup, so an empty title here means that none
    // came.
    s.engine.RunFor(0.5);
    EXPECT_EQ(s.Juice(), 0);
    EXPECT_EQ(s.PopupTitle(), "");
    EXPECT_EQ(s.store->GetInt("PlayerTreeLemons"), 1200);
}

TEST(TreeLemon, AFullPantryLeavesTheLemonsOnTheTree) {
    TreeSession s(1800, 1);
    // Flour takes the pantry's only place. Without it the juice would fit and the case would not
    // be tested.
    ASSERT_TRUE(s.pantry->Add(s.AnyItem("flour"), 4, true));
    s.lemon->CollectLemons();
    s.engine.RunFor(0.5);
    EXPECT_EQ(s.Juice(), 0);
    // When the juice does not fit, flag, save and picture must all stay as they were, so the
    // lemons are not lost.
    EXPECT_TRUE(TreeLemon::hasLemons);
    EXPECT_EQ(s.store->GetInt("PlayerTreeLemons"), 1800);
    EXPECT_EQ(s.Picture(), "lemontree/lemons");
    EXPECT_EQ(s.PopupTitle(), "Inventory Full!");
}

} // namespace
} // namespace bakery::test
