#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/BakedItem.h"
#include "catalog/IngredientItem.h"
#include "catalog/SnackItem.h"
#include "catalog/Upgrade.h"
#include "platform/scene/Component.h"

namespace bakery {

// The scene's registry of authored catalog objects, loaded from a data asset when the
// object is created and found again by hash name. It owns every catalog object; see
// CatalogObject.h for how long the pointers it hands out stay valid.
class Catalog : public Component {
public:
    template <typename T>
    using Map = std::map<std::string, const T*, std::less<>>;

    // Asset read in Awake (format: content/data/README.md). Empty: the lists are filled
    // by code before Awake.
    std::string catalogAsset = "data/catalog.json";

    std::vector<std::unique_ptr<BakedItem>> _bakedItems;
    std::vector<std::unique_ptr<SnackItem>> _snackItems;
    std::vector<std::unique_ptr<IngredientItem>> _ingredientItems;
    std::vector<std::unique_ptr<Upgrade>> _upgrades;

    Map<BakedItem> BakedItems;
    Map<SnackItem> SnackItems;
    Map<IngredientItem> IngredientItems;
    Map<Upgrade> Upgrades;

    // The recipes a new game starts with, at one star: as authored, and resolved.
    std::vector<std::string> startRecipeHashNames;
    std::vector<const BakedItem*> bakedItemsUnlockedAtStart;

    // The first catalog of the scene; a later one does not replace it.
    static Catalog* SharedInstance();

    void Awake() override;

    // Fills the lists from catalog JSON. A damaged file or entry is logged with
    // `source` and the entry named; what can be read is kept. False when nothing could.
    bool LoadFromText(std::string_view text, std::string_view source);
    // Builds the four maps from the lists. Entries that would break the catalog's
    // invariants (empty or repeated hash name) are logged and taken out of their list;
    // recipes naming unknown ingredients are logged and kept. Then resolves the start
    // recipes and the upgrades' prerequisites by name, leaving out (logged) unknown ones.
    void BuildMaps();

    // The object of that hash name when it is a T (or derives from it), else none. The
    // maps are asked in the order products, snacks, ingredients, upgrades; as BuildMaps
    // keeps names unique across all four, the first map holding the name is the only one.
    template <typename T>
    const T* FindFromHash(std::string_view hash) const {
        if (auto it = BakedItems.find(hash); it != BakedItems.end()) return dynamic_cast<const T*>(it->second);
        if (auto it = SnackItems.find(hash); it != SnackItems.end()) return dynamic_cast<const T*>(it->second);
        if (auto it = IngredientItems.find(hash); it != IngredientItems.end())
            return dynamic_cast<const T*>(it->second);
        if (auto it = Upgrades.find(hash); it != Upgrades.end()) return dynamic_cast<const T*>(it->second);
        return nullptr;
    }
};

} // namespace bakery
