#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "catalog/Recipe.h"
#include "catalog/SlotItem.h"
#include "core/EnumName.h"

namespace bakery {

// A product baked in an oven. Its authored fields are read-only; the per-player star
// level and price offset live in the saved game under keys built from its hash name.
class BakedItem : public SlotItem {
public:
    enum class Categories : int32_t {
        Undefined = 0, // in the recipe queries: every category
        Cake = 1,
        Cookie = 2,
        Muffin = 3,
        Cupcake = 4,
        Donut = 5,
        Bread = 6,
        Pies = 7,
        Specialty = 8,
    };
    static const char* ToString(Categories category);

    static constexpr int32_t MAX_UPGRADE_STEPS = 3;
    static constexpr const char* RECIPE_LEVEL_PREFIX = "PlayerRecipeLevel_";
    static constexpr const char* PRICE_OFFSET_PREFIX = "PlayerPriceOffset_";

    std::string itemNameShort;
    Categories category = Categories::Undefined;
    // Authored seconds; an oven really takes BakeTime().
    int32_t bakeTime = 300;
    int32_t makesQuantity = 1;
    // Authored price of a whole batch by star level.
    Money sellPrice1Star;
    Money sellPrice2Star;
    Money sellPrice3Star;
    Recipe MainRecipe;
    Recipe Star2_RecipeExtras;
    Recipe Star3_RecipeExtras;

    int32_t BakeTime() const;
    // Saved star level: 0 locked, 1..3 stars. A damaged save may hold more; the rules
    // treat that as 3 except where the recipe count adds up stored levels.
    int32_t howManyStars() const;
    bool isRecipeUnlocked() const { return howManyStars() > 0; }

    Recipe GetFullRecipe() const;
    Money getIngredientCost() const;
    Money getPriceWithMarkup(bool each) const;
    // 0 for a product whose ingredients cost nothing.
    float getEstimatedProfitPercent(bool multiplyBy100) const;
    int32_t getExperience() const;

    float GetPriceOffset(float defaultPrice) const;
    void SetPriceOffset(float val) const;
    void IncreaseOffset() const;
    void DecreaseOffset() const;
    void ClearOffset() const;

    std::string RecipeLevelKey() const { return RECIPE_LEVEL_PREFIX + hashName; }
    std::string PriceOffsetKey() const { return PRICE_OFFSET_PREFIX + hashName; }

    // Over the scene catalog's products in authored order.
    static int32_t NumberOfRecipes(Categories category, bool unlockedOnly, bool includeUpgradeSteps);
    static const BakedItem* GetNextRecipeUpgrade(Categories category);
};

template <>
struct EnumNames<BakedItem::Categories> {
    using Categories = BakedItem::Categories;
    static constexpr std::pair<const char*, Categories> members[] = {
        {"Undefined", Categories::Undefined}, {"Cake", Categories::Cake},       {"Cookie", Categories::Cookie},
        {"Muffin", Categories::Muffin},       {"Cupcake", Categories::Cupcake}, {"Donut", Categories::Donut},
        {"Bread", Categories::Bread},         {"Pies", Categories::Pies},       {"Specialty", Categories::Specialty},
    };
};

} // namespace bakery
