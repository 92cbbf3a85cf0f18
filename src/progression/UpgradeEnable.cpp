/*
 * Matches scene objects to the unlock state of their upgrades and refreshes the scroll view
 * afterwards if a switch was made.
 */
#include "progression/UpgradeEnable.h"

#include "catalog/Catalog.h"
#include "catalog/Upgrade.h"
#include "platform/system/Log.h"
#include "ui/ScrollHelpers.h"

namespace bakery {

bool UpgradeEnable::Wanted(const EnablePair& pair) {
    const Catalog* catalog = Catalog::SharedInstance();
    const Upgrade* upgrade = catalog ? catalog->FindFromHash<Upgrade>(pair.necessaryUpgrade) : nullptr;
    if (!upgrade) Log::Warning("Unknown upgrade \"" + pair.necessaryUpgrade + "\" in an upgrade enabler");
    const bool unlocked = upgrade && upgrade->isUnlocked();
    // An unknown upgrade counts as not unlocked, so a plain pair hides its object and a reversed
    // pair shows it.
    return pair.reverse ? !unlocked : unlocked;
}

void UpgradeEnable::OnEnable() {
    bool changed = false;
    for (const EnablePair& pair : pairs) {
        GameObject* object = pair.enableObject.Get();
        if (!object) continue;
        const bool wanted = Wanted(pair);
        // Objects already in the right state leave changed alone, so no needless scroll refresh is
        // scheduled.
        if (object->ActiveSelf() == wanted) continue;
        object->SetActive(wanted);
        changed = true;
    }
    // The scroll keeper measures what is shown, so it waits for the layout to settle.
    if (changed && scrollDefault.Get())
        Invoke(SCROLL_REFRESH_DELAY, [this] {
            // Looked up again because the scroll may be gone after the delay.
            if (ScrollDefault* s = scrollDefault.Get()) s->Refresh();
        });
}

} // namespace bakery
