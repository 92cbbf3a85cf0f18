/*
 * Turns the catalog's lists of owned objects into lookups by name. Awake loads the asset text into
 * the lists through CatalogReader; BuildMaps then filters each list, fills its map and resolves
 * the names by which objects refer to one another. The maps and the resolved vectors hold plain
 * pointers to objects the lists own, so an object must stay in its list once BuildMaps has run.
 * Resolving asks FindFromHash, which reads the maps, so all four lists have to be indexed first.
 */
#include "catalog/Catalog.h"

#include <set>

#include "catalog/CatalogReader.h"
#include "platform/content/AssetStore.h"
#include "platform/system/Log.h"
#include "platform/scene/SharedInstance.h"

namespace bakery {

namespace {

// Moves each valid entry into `map`; `taken` holds the names used by earlier lists.
template <typename T>
void Index(std::vector<std::unique_ptr<T>>& list, Catalog::Map<T>& map, const char* listName,
           std::map<std::string, std::string, std::less<>>& taken) {
    map.clear();
    // Survivors move to a second vector instead of being erased in place, so `i` stays the
    // position in the list as it came in and the logged index is that position.
    std::vector<std::unique_ptr<T>> kept;
    for (size_t i = 0; i < list.size(); ++i) {
        auto& entry = list[i];
        const std::string where = std::string(listName) + "[" + std::to_string(i) + "]";
        if (!entry) {
            Log::Error("Catalog: " + where + " is empty; left out");
            continue;
        }
        if (entry->hashName.empty()) {
            Log::Error("Catalog: " + where + " has an empty hash name; left out");
            continue;
        }
        if (auto it = taken.find(entry->hashName); it != taken.end()) {
            Log::Error("Catalog: " + where + " repeats the hash name '" + entry->hashName + "' of " + it->second +
                       "; left out");
            continue;
        }
        taken.emplace(entry->hashName, where);
        // Must come before the move below, which leaves `entry` null. The object itself does not
        // move, so the stored address stays good.
        map.emplace(entry->hashName, entry.get());
        kept.push_back(std::move(entry));
    }
    list = std::move(kept);
}

} // namespace

Catalog* Catalog::SharedInstance() {
    static bakery::SharedInstance<Catalog> shared;
    return shared.Get();
}

void Catalog::Awake() {
    if (!catalogAsset.empty()) {
        if (auto text = AssetStore::Current().Read(catalogAsset)) LoadFromText(*text, catalogAsset);
        else Log::Error("Catalog: asset '" + catalogAsset + "' not found; the catalog is empty");
    }
    // Runs even when no asset is named or the read failed, so lists filled by code get their maps
    // too.
    BuildMaps();
}

bool Catalog::LoadFromText(std::string_view text, std::string_view source) {
    return CatalogReader::Read(text, source, *this);
}

void Catalog::BuildMaps() {
    std::map<std::string, std::string, std::less<>> taken;
    Index(_bakedItems, BakedItems, "bakedItems", taken);
    Index(_snackItems, SnackItems, "snackItems", taken);
    Index(_ingredientItems, IngredientItems, "ingredientItems", taken);
    Index(_upgrades, Upgrades, "upgrades", taken);

    // An unknown ingredient only lowers the cost (the cost rule skips it), so the product
    // stays; the authors hear about it once, here.
    for (const auto& item : _bakedItems)
        for (const Recipe* recipe : {&item->MainRecipe, &item->Star2_RecipeExtras, &item->Star3_RecipeExtras})
            for (const RecipeStep& step : recipe->recipeSteps)
                if (!FindFromHash<IngredientItem>(step.ingredientHashName))
                    Log::Error("Catalog: recipe of '" + item->hashName + "' names unknown ingredient '" +
                               step.ingredientHashName + "'");

    bakedItemsUnlockedAtStart.clear();
    for (const std::string& name : startRecipeHashNames) {
        if (const BakedItem* item = FindFromHash<BakedItem>(name)) bakedItemsUnlockedAtStart.push_back(item);
        else Log::Error("Catalog: start recipe '" + name + "' is not a baked item of the catalog; left out");
    }
    for (const auto& upgrade : _upgrades) {
        upgrade->prerequisiteUpgrades.clear();
        for (const std::string& name : upgrade->prerequisiteHashNames) {
            // Null also when the name belongs to another kind of object: a product's name listed
            // here is logged as an unknown upgrade.
            if (const Upgrade* needed = FindFromHash<Upgrade>(name)) upgrade->prerequisiteUpgrades.push_back(needed);
            else
                Log::Error("Catalog: upgrade '" + upgrade->hashName + "' needs unknown upgrade '" + name +
                           "'; left out");
        }
    }
}

} // namespace bakery
