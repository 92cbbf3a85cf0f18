// Checks the real catalog the game ships with.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "catalog/CatalogFixture.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// Uses the shipped data folder in place of the fixture's small catalog and so does not call Build.
// A failed expectation in the constructor counts against the test that creates the object.
struct RealCatalog : SessionTest {
    RealCatalog() {
        // Mounted before the component is added, so that the catalog finds its files when it
        // loads.
        EXPECT_TRUE(AssetStore::Current().MountFolder("data", BAKERY_SOURCE_DIR "/content/data"));
        scene.BeginBatch();
        catalog = scene.CreateObject("Catalog")->AddComponent<Catalog>();
        scene.EndBatch();
    }
};

} // namespace

TEST(ContentCheck, CatalogLoadsCleanlyWithUniqueNamesAndKnownIngredients) {
    RealCatalog t;
    // One log entry of whatever level is enough to fail.
    for (const LogEntry& e : Log::Entries()) ADD_FAILURE() << "logged while loading: " << e.text;
    std::set<std::string> names;
    size_t entries = 0;
    auto collect = [&](const auto& list) {
        for (const auto& o : list) {
            ++entries;
            EXPECT_FALSE(o->hashName.empty());
            // One set serves all four lists, so a snack and an upgrade may not share a hash name
            // either.
            EXPECT_TRUE(names.insert(o->hashName).second) << o->hashName;
        }
    };
    collect(t.catalog->_bakedItems);
    collect(t.catalog->_snackItems);
    collect(t.catalog->_ingredientItems);
    collect(t.catalog->_upgrades);
    EXPECT_EQ(names.size(), entries);
    EXPECT_NE(t.catalog->FindFromHash<IngredientItem>("flour"), nullptr);
    EXPECT_NE(t.catalog->FindFromHash<IngredientItem>("lemon_juice"), nullptr);
    EXPECT_GE(t.catalog->_ingredientItems.size(), 20u);
    EXPECT_GE(t.catalog->_snackItems.size(), 10u);
    EXPECT_FALSE(t.catalog->bakedItemsUnlockedAtStart.empty());

    for (const auto& b : t.catalog->_bakedItems)
        for (const Recipe* r : {&b->MainRecipe, &b->Star2_RecipeExtras, &b->Star3_RecipeExtras})
            for (const RecipeStep& s : r->recipeSteps)
                EXPECT_NE(t.catalog->FindFromHash<IngredientItem>(s.ingredientHashName), nullptr)
                    << b->hashName << " needs " << s.ingredientHashName;
    // A shorter list of upgrades than of names means that a prerequisite name matched nothing.
    for (const auto& u : t.catalog->_upgrades)
        EXPECT_EQ(u->prerequisiteUpgrades.size(), u->prerequisiteHashNames.size()) << u->hashName;
}

TEST(ContentCheck, ProductsAreBakeableAndSellAboveCostAtEveryStar) {
    RealCatalog t;
    EXPECT_GE(t.catalog->_bakedItems.size(), 34u);
    std::map<BakedItem::Categories, int> perCategory;
    for (const auto& b : t.catalog->_bakedItems) {
        SCOPED_TRACE(b->hashName);
        ++perCategory[b->category];
        // BakeTime does not clamp, so a product has to bake for longer than both reductions
        // together or its time could drop to zero or below.
        EXPECT_GT(b->bakeTime,
                  GameController::BAKING_REDUCTION_SECONDS + GameController::BAKING_EXTRA_REDUCTION_IF_NO_ADS);
        EXPECT_GE(b->makesQuantity, 1);
        EXPECT_NE(b->slotType, SlotType::Undefined);
        EXPECT_FALSE(b->MainRecipe.recipeSteps.empty());
        EXPECT_FALSE(b->Star2_RecipeExtras.recipeSteps.empty());
        EXPECT_FALSE(b->Star3_RecipeExtras.recipeSteps.empty());
        const Money* authored[] = {&b->sellPrice1Star, &b->sellPrice2Star, &b->sellPrice3Star};
        for (int stars = 1; stars <= 3; ++stars) {
            // Stars have to be set before the price is asked: a locked product sells at cost and
            // would fail the profit check.
            t.SetStars(b->hashName, stars);
            // The price call stores an offset that fits one star level only, and a leftover would
            // shift the price of the next.
            b->ClearOffset();
            const Money cost = b->getIngredientCost();
            const Money price = b->getPriceWithMarkup(false);
            EXPECT_GT(price.getMoneyValue(), cost.getMoneyValue()) << stars << " stars";
            EXPECT_GT(b->getPriceWithMarkup(true).getMoneyValue(), 0.0f) << stars << " stars";
            // The authored price is what sells: it lies inside the band, so no offset is cut.
            EXPECT_EQ(price.getMoneyString(true), authored[stars - 1]->getMoneyString(true)) << stars << " stars";
        }
    }
    for (const auto& [name, category] : EnumNames<BakedItem::Categories>::members)
        if (category != BakedItem::Categories::Undefined) {
            // The map gives 0 for a category that no product uses, so an empty category fails
            // instead of being skipped.
            EXPECT_GE(perCategory[category], 4) << name;
        }
    // Enough recipe steps for every level-up from 2 to 100.
    const int startSteps = int(t.catalog->bakedItemsUnlockedAtStart.size());
    // Each recipe counts three steps, so 34 products give 102. Products unlocked at the start have
    // spent one step each, and levels 2 to 100 need 99 more; with 34 products at most three may
    // start unlocked.
    EXPECT_GE(BakedItem::NumberOfRecipes(BakedItem::Categories::Undefined, false, true) - startSteps, 99);
}

TEST(ContentCheck, WholesaleIsCheaperAndSnacksAndUpgradesAreSane) {
    RealCatalog t;
    for (const auto& i : t.catalog->_ingredientItems) {
        SCOPED_TRACE(i->hashName);
        EXPECT_GT(i->divisor, 0);
        // Rates must fall strictly from tier to tier while quantities rise, so that a larger tier
        // is worth having.
        EXPECT_GT(i->regularRate, i->goldRate);
        EXPECT_GT(i->goldRate, i->platinumRate);
        EXPECT_GT(i->platinumRate, 0.0f);
        EXPECT_LT(i->regularOptionQuantity, i->goldOptionQuantity);
        EXPECT_LT(i->goldOptionQuantity, i->platinumOptionQuantity);
    }
    std::set<SlotType> snackSlots;
    for (const auto& s : t.catalog->_snackItems) {
        SCOPED_TRACE(s->hashName);
        snackSlots.insert(s->slotType);
        EXPECT_GT(s->stackLimit, 0) << "pack size";
        EXPECT_GE(s->minLevel, 1);
        // The stack limit is the pack size. At $1.25 each, a pack of 12 would bring $15.00 and has
        // to cost less than that.
        EXPECT_LT(s->restockPrice.getMoneyValue(), s->basePrice.getMultipliedValue(s->stackLimit).getMoneyValue())
            << "a pack sells for more than it costs";
    }
    // Equality works both ways: no snack may use another slot type, and both of these must occur.
    EXPECT_EQ(snackSlots, (std::set<SlotType>{SlotType::Fridge, SlotType::SnackBasket}));
    for (const char* needed :
         {"tip_jar", "membership_gold", "membership_platinum", "snack_fridge", "snack_basket", "oven_2", "oven_6"})
        EXPECT_NE(t.catalog->FindFromHash<Upgrade>(needed), nullptr) << needed;
    // A prerequisite with a higher level would hold the upgrade back beyond its own minLevel.
    for (const auto& u : t.catalog->_upgrades)
        for (const Upgrade* p : u->prerequisiteUpgrades)
            EXPECT_LE(p->minLevel, u->minLevel) << u->hashName << " needs " << p->hashName;
}
