/*
 * Stores an upgrade's unlocked state as 1 or 0 in the preferences; a missing key reads as locked.
 */
#include "catalog/Upgrade.h"

#include "core/GamePrefs.h"
#include "platform/storage/PreferenceStore.h"

namespace bakery {

bool Upgrade::isUnlocked() const { return GamePrefs().GetInt(UpgradeKey(hashName), 0) == 1; }

void Upgrade::Unlock(bool unlock) const { GamePrefs().SetInt(UpgradeKey(hashName), unlock ? 1 : 0); }

// Checks direct prerequisites only; an empty list passes and null entries are ignored.
bool Upgrade::hasPrerequisites() const {
    for (const Upgrade* u : prerequisiteUpgrades)
        if (u && !u->isUnlocked()) return false;
    return true;
}

} // namespace bakery
