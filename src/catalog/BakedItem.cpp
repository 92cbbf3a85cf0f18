/*
 * Works out what a baked product costs, sells for and earns, and chooses which recipe to unlock or
 * upgrade next. The saved star count drives nearly everything: it selects the recipe extras, and
 * through them the ingredient cost, then the markup, the authored price and the experience. The
 * player's price change is kept as an offset from the marked-up price, and getPriceWithMarkup both
 * applies it and writes it back when it must be limited. Reading a price can therefore change
 * saved preferences, even though the method is const.
 */
#include "catalog/BakedItem.h"

#include <cmath>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/IngredientItem.h"
#include "core/GameController.h"
#include "core/GamePrefs.h"
#include "platform/system/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Random.h"

namespace bakery {
namespace {

using GC = GameController;

// How often GetNextRecipeUpgrade draws before it gives up.
constexpr int kUpgradeDraws = 251;

// A stored offset in whole cents, however it was written.
int64_t OffsetCents(float dollars) {
    // Rounding to the nearest cent is what absorbs float drift: 0.59999996 becomes 60, where a
    // plain cast would cut it to 59.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(dollars) * 100.0));
}

// Undefined works as a wildcard that matches every item.
bool InCategory(const BakedItem& item, BakedItem::Categories category) {
    return category == BakedItem::Categories::Undefined || item.category == category;
}

} // namespace

const char* BakedItem::ToString(Categories category) { return EnumName(category); }

// A result of zero or less is logged but still returned, so callers can receive it.
int32_t BakedItem::BakeTime() const {
    int32_t seconds = bakeTime - GC::BAKING_REDUCTION_SECONDS;
    if (GC::BLOCK_ADS) seconds -= GC::BAKING_EXTRA_REDUCTION_IF_NO_ADS;
    if (seconds <= 0)
        Log::Error("Bake time of '" + hashName + "' is " + std::to_string(seconds) +
                   " seconds after the reduction; authored bake times must be longer");
    return seconds;
}

// A recipe with no saved level has 0 stars, which the counting and upgrade code below treats as
// still locked.
int32_t BakedItem::howManyStars() const { return GamePrefs().GetInt(RecipeLevelKey(), 0); }

Recipe BakedItem::GetFullRecipe() const {
    // Merging into a clone keeps the authored MainRecipe unchanged. Extras add up: three stars
    // bring in both the second and the third star's ingredients.
    Recipe full = MainRecipe.Clone();
    const int32_t stars = howManyStars();
    if (stars >= 2) full.Merge(Star2_RecipeExtras);
    if (stars >= 3) full.Merge(Star3_RecipeExtras);
    return full;
}

Money BakedItem::getIngredientCost() const {
    Money cost(0, 0);
    const Catalog* catalog = Catalog::SharedInstance();
    for (const RecipeStep& step : GetFullRecipe().recipeSteps) {
        const IngredientItem* ingredient = catalog ? catalog->FindFromHash<IngredientItem>(step.ingredientHashName)
                                                   : nullptr;
        if (!ingredient) {
            // An unknown ingredient is left out of the sum, so the cost, and the price built on
            // it, comes out too low instead of failing.
            Log::Error("Unable to find item '" + step.ingredientHashName + "'");
            continue;
        }
        // Step by step, so each ingredient is rounded to cents on its own.
        cost.addMoney(ingredient->regularRate * static_cast<float>(step.quantity));
    }
    return cost;
}

Money BakedItem::getPriceWithMarkup(bool each) const {
    const Money cost = getIngredientCost();
    Money price = cost;
    Money upper = cost;
    Money lower = cost;
    // The floor uses the one-star markup at every star level, while the ceiling below follows the
    // current level's markup.
    lower.addMoney(cost.getMoneyValue() * (GC::MARKUP_1STAR - GC::NEG_MAX_PRICE_ADJUSTMENT));

    const int32_t stars = howManyStars();
    const Money* authored = nullptr;
    if (stars >= 3) {
        upper.addMoney(upper.getMoneyValue() * (GC::MARKUP_3STAR + GC::MAX_PRICE_ADJUSTMENT));
        price.addMoney(price.getMoneyValue() * GC::MARKUP_3STAR);
        authored = &sellPrice3Star;
    } else if (stars == 2) {
        upper.addMoney(upper.getMoneyValue() * (GC::MARKUP_2STAR + GC::MAX_PRICE_ADJUSTMENT));
        price.addMoney(price.getMoneyValue() * GC::MARKUP_2STAR);
        authored = &sellPrice2Star;
    } else if (stars == 1) {
        upper.addMoney(upper.getMoneyValue() * (GC::MARKUP_1STAR + GC::MAX_PRICE_ADJUSTMENT));
        price.addMoney(price.getMoneyValue() * GC::MARKUP_1STAR);
        authored = &sellPrice1Star;
    }

    // The offset is worked in whole cents. Stored as a single-precision number, 0.01
    // steps drift (0.59999996 instead of 0.6), and a negative one taken off with
    // flooring cents would lose a cent at some steps: two steps would show one price,
    // and the editor could show a figure the receipt never charges.
    const int64_t defaultCents = authored ? authored->TotalCents() - price.TotalCents() : 0;
    const float defaultOffset = static_cast<float>(defaultCents) / 100.0f;
    int64_t offsetCents = OffsetCents(GetPriceOffset(defaultOffset));
    // Saves the default when it is in use. IncreaseOffset and DecreaseOffset read a missing offset
    // as 0, so without this the first step would jump away from the price on show.
    if (offsetCents == defaultCents) SetPriceOffset(defaultOffset);

    // With a price of 10.00 and a ceiling of 12.00, an offset of 300 cents is cut to 200. The
    // limited value is saved, so the next step down starts from the limit and takes effect at
    // once.
    if (offsetCents > 0 && price.TotalCents() + offsetCents > upper.TotalCents()) {
        offsetCents = upper.TotalCents() - price.TotalCents();
        SetPriceOffset(static_cast<float>(offsetCents) / 100.0f);
    } else if (offsetCents < 0 && price.TotalCents() + offsetCents < lower.TotalCents()) {
        offsetCents = lower.TotalCents() - price.TotalCents();
        SetPriceOffset(static_cast<float>(offsetCents) / 100.0f);
    }
    if (offsetCents > 0) price.addMoney(0, static_cast<int32_t>(offsetCents));
    else if (offsetCents < 0) price.takeMoney(0, static_cast<int32_t>(-offsetCents));

    // Batches of one or less return the batch price, which also avoids dividing by zero. A 10.00
    // batch of 12 gives 0.83 each, so pieces times unit price need not equal the batch price.
    if (each && makesQuantity >= 2) {
        // One piece in whole cents, halves to the even cent, like every other rounding.
        const double unitCents = std::nearbyint(static_cast<double>(price.TotalCents()) / makesQuantity);
        Money unit(0, 0);
        unit.addMoney(0, static_cast<int32_t>(unitCents));
        return unit;
    }
    return price;
}

float BakedItem::getEstimatedProfitPercent(bool multiplyBy100) const {
    const float cost = getIngredientCost().getMoneyValue();
    const float batch = getPriceWithMarkup(false).getMoneyValue();
    // Nothing to measure against: a product made of free ingredients shows no estimate
    // instead of a division by zero.
    if (cost <= 0) return 0;
    // A cost of 10 and a batch price of 15 give 0.5, or 50 when multiplied; a batch priced below
    // cost gives a negative figure.
    const float profit = (batch - cost) / cost;
    return multiplyBy100 ? profit * 100.0f : profit;
}

int32_t BakedItem::getExperience() const {
    const int32_t stars = howManyStars();
    const GameController* session = GameController::SharedInstance();
    const int32_t level = session ? session->playerLevel.level : 1;
    const int band = level <= 25 ? 0 : level <= 50 ? 1 : level <= 75 ? 2 : 3;
    static constexpr int kThreeStars[] = {100, 150, 200, 250};
    static constexpr int kTwoStars[] = {75, 100, 125, 150};
    const int base = stars >= 3 ? kThreeStars[band] : stars == 2 ? kTwoStars[band] : 50;
    // Whole minutes of the authored bake time, before any reduction. At level 30 with three stars,
    // a cost of 12.40 and 1200 seconds, the sum is 150 + 12.4 + 20, rounded to 182.
    const float minutes = static_cast<float>(bakeTime / 60);
    return static_cast<int32_t>(
        std::nearbyint(static_cast<float>(base) + getIngredientCost().getMoneyValue() + minutes));
}

// The default is returned when nothing is stored, but not saved here.
float BakedItem::GetPriceOffset(float defaultPrice) const {
    return GamePrefs().GetFloat(PriceOffsetKey(), defaultPrice);
}

void BakedItem::SetPriceOffset(float val) const { GamePrefs().SetFloat(PriceOffsetKey(), val); }

// One whole cent from the stored offset, so a hundred steps move exactly a dollar.
void BakedItem::IncreaseOffset() const {
    // No limit is applied at this point; the next getPriceWithMarkup pulls an offset beyond the
    // bounds back.
    SetPriceOffset(static_cast<float>(OffsetCents(GetPriceOffset(0)) + 1) / 100.0f);
}

void BakedItem::DecreaseOffset() const {
    SetPriceOffset(static_cast<float>(OffsetCents(GetPriceOffset(0)) - 1) / 100.0f);
}

// With the key gone, the next price calculation starts again from the authored price of the
// current star level.
void BakedItem::ClearOffset() const { GamePrefs().DeleteKey(PriceOffsetKey()); }

// For items with 0, 1 and 3 stars, unlockedOnly gives 2, or 4 with upgrade steps, since each star
// is then one step. Without unlockedOnly the stars are ignored and each item counts fully.
int32_t BakedItem::NumberOfRecipes(Categories category, bool unlockedOnly, bool includeUpgradeSteps) {
    const Catalog* catalog = Catalog::SharedInstance();
    if (!catalog) return 0;
    int32_t count = 0;
    for (const auto& item : catalog->_bakedItems) {
        if (!InCategory(*item, category)) continue;
        if (unlockedOnly) {
            const int32_t stars = item->howManyStars();
            if (stars > 0) count += includeUpgradeSteps ? stars : 1;
        } else {
            count += includeUpgradeSteps ? MAX_UPGRADE_STEPS : 1;
        }
    }
    return count;
}

const BakedItem* BakedItem::GetNextRecipeUpgrade(Categories category) {
    std::vector<const BakedItem*> candidates;
    if (const Catalog* catalog = Catalog::SharedInstance())
        for (const auto& item : catalog->_bakedItems)
            if (InCategory(*item, category)) candidates.push_back(item.get());
    if (candidates.empty()) {
        Log::Warning(std::string("No items in category! (") + ToString(category) + ")");
        return nullptr;
    }
    const float count = static_cast<float>(candidates.size());
    // Random draws favour no item, but an item may be refused by the rules below, and three-star
    // items are refused outright. The fixed number of draws guarantees an end when nothing
    // qualifies.
    for (int draw = 0; draw < kUpgradeDraws; ++draw) {
        const BakedItem* pick = candidates[size_t(Random::Current().Range(0, int(candidates.size())))];
        const int32_t stars = pick->howManyStars();
        if (stars <= 0) return pick;
        if (stars == 1) {
            // A second star is offered once at least half the category is unlocked: with 10 items,
            // 4 unlocked refuses the pick and 5 accepts it. The third star likewise needs half the
            // items at two stars or more.
            if (static_cast<float>(NumberOfRecipes(category, true, false)) / count >= 0.5f) return pick;
        } else if (stars == 2) {
            int twoOrMore = 0;
            for (const BakedItem* c : candidates) twoOrMore += c->howManyStars() >= 2;
            if (static_cast<float>(twoOrMore) / count >= 0.5f) return pick;
        }
    }
    Log::Warning("Unable to find applicable new recipe to unlock or upgrade!");
    // Callers must handle null: it can mean that nothing qualifies, or that the draws happened to
    // miss the few items that do.
    return nullptr;
}

} // namespace bakery
