#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/CatalogObject.h"
#include "core/Money.h"

namespace bakery {

inline std::string UpgradeKey(const std::string& hashName) { return "PlayerUpgrade" + hashName; }

// A bakery upgrade as authored. Bought exactly when "PlayerUpgrade" + hashName is 1;
// buying and the effects live with the upgrade browser and the objects it enables.
class Upgrade : public CatalogObject {
public:
    bool isUnlocked() const;
    // Writes the bought state to the saved game; the catalog object itself never changes.
    void Unlock(bool unlock) const;
    // Every prerequisite is bought (true without any).
    bool hasPrerequisites() const;

    std::string upgradeName;
    std::string upgradeDesc;
    std::string icon;
    Money basePrice;
    int32_t minLevel = 1;
    // Upgrades that must be bought first: as authored, and resolved by the catalog.
    std::vector<std::string> prerequisiteHashNames;
    std::vector<const Upgrade*> prerequisiteUpgrades;
};

} // namespace bakery
